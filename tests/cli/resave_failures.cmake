# tessaly-cli resave: what cannot be read or written fails with one line and status
# 1 and leaves no file; a version that cannot be written is a usage error.
include("${CMAKE_CURRENT_LIST_DIR}/scripts/clitest.cmake")

# Versions that cannot be written are refused before anything is read.
foreach(bad 2.19 abc 7.01 701 800 2147483647 21474836.47)
  run_cli(2 resave source.jww bad.jww --version "${bad}")
  expect_match("${ERR}" "^tessaly-cli: --version" "version ${bad}")
  expect_missing("${WORK_DIR}/bad.jww")
endforeach()

run_cli(2 resave source.jww bad.jww --version 2147483647)
expect_equal("${ERR}" "tessaly-cli: --version: 2147483647 is not a version from 2.20 to 7.00 \
(such as 420 or 4.20)\n" "version beyond 7.00")
# The oldest and the newest version the writer knows are accepted.
run_cli(0 resave source.jww v220.jww --version 2.20)
run_cli(0 resave source.jww v700.jww --version 700)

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

# A damaged drawing is never written over: onto itself the resave fails and the file
# stays as it was; to another file it is written, with a warning.
file(READ "${WORK_DIR}/damaged.jww" damaged_before HEX)
run_cli(1 resave damaged.jww damaged.jww)
expect_match("${ERR}" "^tessaly-cli: damaged.jww: reading stopped at offset 0x[0-9a-f]+ of \
0x[0-9a-f]+ bytes: " "resave over a damaged drawing")
expect_equal("${OUT}" "" "no success line")
file(READ "${WORK_DIR}/damaged.jww" damaged_after HEX)
expect_equal("${damaged_after}" "${damaged_before}" "the damaged drawing is untouched")
run_cli(1 resave damaged.jww ./damaged.jww --version 6.00)
expect_equal("${damaged_after}" "${damaged_before}" "also under another path")
run_cli(0 resave damaged.jww copy.jww)
expect_match("${ERR}" "^tessaly-cli: damaged.jww: warning: reading stopped at offset 0x" "warning")
expect_equal("${OUT}" "damaged.jww: saved as copy.jww (version 4.20)\n" "saved elsewhere")
run_cli(0 info copy.jww --json)
expect_json("${OUT}" 0 unreadBytes)
expect_no_scratch_left()
