# tessaly-cli resave: what cannot be read or written fails with one line and status
# 1 and leaves no file; a version that cannot be written is a usage error.
include("${CMAKE_CURRENT_LIST_DIR}/scripts/clitest.cmake")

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
