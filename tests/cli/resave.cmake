# tessaly-cli resave: a drawing rewritten at its own version or another, over itself
# too; images travel through the private scratch folder, which is removed.
include("${CMAKE_CURRENT_LIST_DIR}/scripts/clitest.cmake")

run_cli(0 info source.jww)
set(source_info "${OUT}")

run_cli(0 resave source.jww again.jww)
expect_equal("${OUT}" "source.jww: saved as again.jww (version 7.00)\n" "resave line")
# Every slot of the source is named and valid, so the rewrite is the same file.
expect_same_file("${WORK_DIR}/again.jww" "${FIXTURES}/source.jww")
run_cli(0 info again.jww)
string(REPLACE "source.jww:" "again.jww:" expected "${source_info}")
expect_equal("${OUT}" "${expected}" "info of the rewritten drawing (with its image)")
expect_no_scratch_left()

run_cli(0 resave source.jww v420.jww --version 4.20)
expect_equal("${OUT}" "source.jww: saved as v420.jww (version 4.20)\n" "resave line")
run_cli(0 info v420.jww --json)
expect_json("${OUT}" 420 version)
expect_json("${OUT}" 0 images)  # no image section before 7.00
expect_json("${OUT}" 5 entityCount)

# OUT may be IN.
run_cli(0 slots dest.jww)
set(dest_slots "${OUT}")
run_cli(0 resave dest.jww dest.jww)
run_cli(0 slots dest.jww)
expect_equal("${OUT}" "${dest_slots}" "slots after a rewrite over itself")

# Versions that cannot be written are refused before anything is read.
foreach(bad 2.19 abc)
  run_cli(2 resave source.jww bad.jww --version "${bad}")
  expect_match("${ERR}" "^tessaly-cli: --version" "version ${bad}")
  expect_missing("${WORK_DIR}/bad.jww")
endforeach()

run_cli(1 resave missing.jww out.jww)
expect_equal("${ERR}" "tessaly-cli: missing.jww: cannot open: No such file or directory\n"
             "missing input")
expect_missing("${WORK_DIR}/out.jww")
run_cli(1 resave source.jww no-such-folder/out.jww)
expect_equal("${ERR}" "tessaly-cli: no-such-folder/out.jww: cannot create: \
No such file or directory\n" "missing folder")
run_cli(1 resave truncated.jww out.jww)
expect_match("${ERR}" "^tessaly-cli: truncated.jww: unexpected end of file at offset 0x"
             "truncated input")
expect_missing("${WORK_DIR}/out.jww")
expect_no_scratch_left()
run_cli(2 resave source.jww)
