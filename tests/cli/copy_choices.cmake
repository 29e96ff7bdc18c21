# tessaly-cli copy: the slot choices (seen through --dry-run) and the refusals.
include("${CMAKE_CURRENT_LIST_DIR}/scripts/clitest.cmake")

# The source differs from dest.jww in colour slots 17, 18 and 20 (20 is used but its
# name reads N=0(0), so "used" leaves it out) and in line-type slot 17 (slot 18 holds
# the same line type, named in the other string form).
foreach(case
    "--colors;all|colors 17-18,20, line types none"
    "--colors;used|colors 17-18, line types none"
    "--colors;19-21|colors 20, line types none"
    "--colors;17,256|colors 17, line types none"
    "--colors;none;--linetypes;all|colors none, line types 17"
    "--linetypes;used|colors none, line types 17"
    "--linetypes;18|colors none, line types none"
    "--colors;18;--linetypes;17-18|colors 18, line types 17")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts expected)
  run_cli(0 copy source.jww dest.jww ${parts} --dry-run)
  expect_equal("${OUT}" "dest.jww: would change ${expected}\n" "dry run with ${parts}")
endforeach()
expect_same_file("${WORK_DIR}/dest.jww" "${FIXTURES}/dest.jww")
expect_missing("${WORK_DIR}/dest.BAK")

# Refusals: nothing chosen, slots out of range, a destination that is the source
# (by name, by another path, through a link): status 2, nothing written.
file(CREATE_LINK "${WORK_DIR}/source.jww" "${WORK_DIR}/hard.jww")
file(CREATE_LINK source.jww "${WORK_DIR}/soft.jww" SYMBOLIC)
foreach(case
    "dest.jww|no slot chosen"
    "dest.jww;--colors;none;--linetypes;none|no slot chosen"
    "dest.jww;--colors;16|--colors: slot 16 is out of range (17 to 256)"
    "dest.jww;--colors;17,257|--colors: slot 257 is out of range (17 to 256)"
    "dest.jww;--linetypes;17-33|--linetypes: slot 33 is out of range (17 to 32)"
    "dest.jww;--colors;20-17|--colors: the range \"20-17\" runs backwards"
    "dest.jww;source.jww;--colors;all|source.jww: is the same file as the source"
    "dest.jww;./source.jww;--colors;all|./source.jww: is the same file as the source"
    "dest.jww;hard.jww;--colors;all|hard.jww: is the same file as the source"
    "soft.jww;--colors;all|soft.jww: is the same file as the source")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts expected)
  run_cli(2 copy source.jww ${parts})
  expect_match("${ERR}" "^tessaly-cli: " "refusal of ${parts}")
  expect_contains("${ERR}" "${expected}" "refusal of ${parts}")
  expect_equal("${OUT}" "" "output of a refusal")
endforeach()
expect_same_file("${WORK_DIR}/dest.jww" "${FIXTURES}/dest.jww")
expect_missing("${WORK_DIR}/dest.BAK")
run_cli(2 copy source.jww)
