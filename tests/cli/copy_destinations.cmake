# tessaly-cli copy: several destinations of which some fail, backups, and the slots
# that arrive.
include("${CMAKE_CURRENT_LIST_DIR}/scripts/clitest.cmake")

# Several destinations: a good one, one below 4.20, a missing one, another good one.
file(COPY_FILE "${FIXTURES}/dest.jww" "${WORK_DIR}/second.jww")
run_cli(1 copy source.jww dest.jww old.jww missing.jww second.jww --colors used --linetypes 17)
expect_equal("${OUT}" "dest.jww: copied colors 17-18, line types 17; backup dest.BAK
second.jww: copied colors 17-18, line types 17; backup second.BAK
3 drawings: 2 changed, 0 already matched (untouched), 1 failed
  failed: old.jww: このJWW図面ファイルのバージョンは 4.20未満ですので指定出来ません\n" "copy lines")
expect_equal("${ERR}" "tessaly-cli: missing.jww: no such file or folder
tessaly-cli: old.jww: このJWW図面ファイルのバージョンは 4.20未満ですので指定出来ません\n" "copy errors")
expect_same_file("${WORK_DIR}/dest.BAK" "${FIXTURES}/dest.jww")
expect_same_file("${WORK_DIR}/second.BAK" "${FIXTURES}/dest.jww")
expect_same_file("${WORK_DIR}/old.jww" "${FIXTURES}/old.jww")
expect_missing("${WORK_DIR}/old.BAK")
expect_missing("${WORK_DIR}/missing.jww")
expect_no_scratch_left()

# The chosen slots arrived whole; the others and the drawing's version stayed.
run_cli(0 slots second.jww)
foreach(row
    "color 17\t赤：RGB=(255,0,0)　N=1(0)\n"
    "color 18\t青：RGB=(0,0,255)　N=0(0)\n"
    "color 20\tColor_20：RGB=(0,0,0)　N=0(0)\n"
    "linetype 17\t点線：(1.00,0.50)　N=0(0)\n"
    "linetype 18\t一点鎖線：(2.00,1.00,0.50,1.00)　N=0(0)\n")
  expect_contains("${OUT}" "${row}" "slots of a destination")
endforeach()
run_cli(0 slots second.jww --json)
expect_json("${OUT}" 255 colors 0 printColor)
run_cli(0 info second.jww --json)
expect_json("${OUT}" 420 version)
expect_json("${OUT}" shift-jis stringForm)
expect_json("${OUT}" 1 entities lines)

# Nothing left to change; then a copy without backup.
run_cli(0 copy source.jww dest.jww --colors used --linetypes 17 --dry-run)
expect_equal("${OUT}" "dest.jww: already matches\n1 drawing: 0 would change, 1 already match, 0 failed\n" "after the copy")
file(COPY_FILE "${FIXTURES}/dest.jww" "${WORK_DIR}/third.jww")
run_cli(0 copy source.jww third.jww --colors 20 --no-backup)
expect_equal("${OUT}" "third.jww: copied colors 20, line types none; no backup
1 drawing: 1 changed, 0 already matched (untouched), 0 failed\n" "no backup")
expect_missing("${WORK_DIR}/third.BAK")
run_cli(0 slots third.jww)
expect_contains("${OUT}" "color 20\tN=0(0)：RGB=(0,255,0)　N=0(0)\n" "slot 20 copied")
expect_contains("${OUT}" "color 17\told：RGB=(86,52,18)　N=1(0)\n" "slot 17 kept")

run_cli(2 copy source.jww)
