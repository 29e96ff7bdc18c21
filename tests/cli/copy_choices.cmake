# tessaly-cli copy as a program: a dry run writes nothing, a refusal exits with 2.
# (The whole table of slot choices and refusals runs in cli_tests.)
include("${CMAKE_CURRENT_LIST_DIR}/scripts/clitest.cmake")

run_cli(0 copy source.jww dest.jww --colors used --linetypes all --dry-run)
expect_match("${OUT}" "^dest.jww: would change colors 17-18, line types 17\n  color 17 " "dry run")
expect_same_file("${WORK_DIR}/dest.jww" "${FIXTURES}/dest.jww")
expect_missing("${WORK_DIR}/dest.BAK")

file(CREATE_LINK "${WORK_DIR}/source.jww" "${WORK_DIR}/hard.jww")
run_cli(2 copy source.jww dest.jww hard.jww --colors all)
expect_equal("${ERR}" "tessaly-cli: hard.jww: is the same file as the source source.jww\n"
             "same file")
run_cli(2 copy source.jww dest.jww)
expect_equal("${ERR}" "tessaly-cli: no slot chosen: give --colors or --linetypes \
(all, used or numbers)\n" "nothing chosen")
run_cli(2 copy source.jww)
expect_same_file("${WORK_DIR}/dest.jww" "${FIXTURES}/dest.jww")
expect_missing("${WORK_DIR}/dest.BAK")
expect_no_scratch_left()
