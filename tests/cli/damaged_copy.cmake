# tessaly-cli copy onto a damaged destination: refused with where reading stopped,
# status 1, no backup, the destination untouched; a damaged source still gives its
# slots.
include("${CMAKE_CURRENT_LIST_DIR}/scripts/clitest.cmake")

file(READ "${WORK_DIR}/damaged.jww" before HEX)
run_cli(1 copy source.jww damaged.jww --colors 17)
expect_match("${ERR}" "^tessaly-cli: damaged.jww: reading stopped at offset 0x[0-9a-f]+ of \
0x[0-9a-f]+ bytes: " "copy onto a damaged drawing")
set(real_copy_error "${ERR}")
# The dry run says what the copy would do: the same refusal, the same status.
run_cli(1 copy source.jww damaged.jww --colors 17 --dry-run)
expect_equal("${ERR}" "${real_copy_error}" "a dry run onto a damaged drawing")
expect_match("${OUT}" "^1 drawing: 0 would change, 0 already match, 1 failed\n" "a dry run onto a damaged drawing counts it as failed")
file(READ "${WORK_DIR}/damaged.jww" after HEX)
expect_equal("${after}" "${before}" "the damaged destination is untouched")
expect_missing("${WORK_DIR}/damaged.BAK")

run_cli(0 copy damaged.jww dest.jww --colors 17)
expect_match("${OUT}" "^dest.jww: copied colors 17, line types none; backup dest.BAK\n1 drawing: 1 changed" "a damaged source")
expect_no_scratch_left()
