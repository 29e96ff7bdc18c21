# tessaly-cli --help describes every command; a command line that cannot run gives
# status 2 and one error line.
include("${CMAKE_CURRENT_LIST_DIR}/scripts/clitest.cmake")

run_cli(0 --help)
foreach(synopsis "info FILE... [--json] [--jobs N]" "slots FILE... [--json]"
        "resave IN OUT [--version V]"
        "copy SRC DST... [-r] [--colors SLOTS] [--linetypes SLOTS] [--no-backup] [--dry-run]"
        "audit STANDARD PATH... [-r]" "export-slots FILE [-o SHEET]"
        "Exit status: 0" "tessaly-cli: FILE: what happened")
  expect_contains("${OUT}" "${synopsis}" "--help")
endforeach()
# What the copy does with its destinations and backups, and the versions resave takes.
foreach(rule "is processed\n      once" "would replace SRC" "is left unchanged and fails (status 1)"
        "from 2.20 to 7.00")
  expect_contains("${OUT}" "${rule}" "--help")
endforeach()

run_cli(0 copy --help)
foreach(option "--colors SLOTS" "--linetypes SLOTS" --no-backup --dry-run SRC DST)
  expect_contains("${OUT}" "${option}" "copy --help")
endforeach()

run_cli(2)
expect_match("${ERR}" "^tessaly-cli: [^\n]+\n$" "no command")
expect_equal("${OUT}" "" "no command: output")
run_cli(2 frobnicate source.jww)
expect_match("${ERR}" "^tessaly-cli: [^\n]+\n$" "unknown command")
