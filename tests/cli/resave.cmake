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
