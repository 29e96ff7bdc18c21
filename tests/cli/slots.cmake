# tessaly-cli slots: the 240 colour and 16 line-type rows as the window lists them,
# as text and as JSON.
include("${CMAKE_CURRENT_LIST_DIR}/scripts/clitest.cmake")

run_cli(0 slots source.jww)
string(REGEX MATCHALL "\n" ends "${OUT}")
list(LENGTH ends n)
expect_equal("${n}" 256 "one line per slot")
# Slot 17 is used by a line of the drawing, slot 18 by the definition placed twice,
# slot 20 by a line although its name reads N=0(0).
foreach(row
    "color 17\t赤：RGB=(255,0,0)　N=1(0)\n"
    "color 18\t青：RGB=(0,0,255)　N=0(2)\n"
    "color 19\tColor_19：RGB=(0,0,0)　N=0(0)\n"
    "color 20\tN=0(0)：RGB=(0,255,0)　N=1(0)\n"
    "color 256\tColor_256：RGB=(0,0,0)　N=0(0)\n"
    "linetype 17\t点線：(1.00,0.50)　N=1(0)\n"
    "linetype 18\t一点鎖線：(2.00,1.00,0.50,1.00)　N=0(2)\n"
    "linetype 32\tLType_32：(1.00,1.00)　N=0(0)\n")
  expect_contains("${OUT}" "${row}" "slots")
endforeach()
expect_match("${OUT}" "^color 17\t" "first row")
expect_match("${OUT}" "\nlinetype 17\t[^\n]*\n" "line types after colours")

run_cli(0 slots source.jww --json)
expect_json_keys("${OUT}" "colors;lineTypes")
string(JSON n LENGTH "${OUT}" colors)
expect_equal("${n}" 240 "colour entries")
string(JSON n LENGTH "${OUT}" lineTypes)
expect_equal("${n}" 16 "line-type entries")
expect_json_keys("${OUT}" "slot;name;screenColor;screenWidth;printColor;printWidth;\
printPointRadius;counters;n;m;row" colors 0)
expect_json_keys("${OUT}" "slot;name;pattern;dotsPerUnit;pitch;printPitch;segmentCount;\
segments;counters;n;m;row" lineTypes 0)
expect_json("${OUT}" 17 colors 0 slot)
expect_json("${OUT}" "赤" colors 0 name)
expect_json("${OUT}" 255 colors 0 screenColor)
expect_json("${OUT}" 1 colors 0 n)
expect_json("${OUT}" 0 colors 0 m)
expect_json("${OUT}" "赤：RGB=(255,0,0)　N=1(0)" colors 0 row)
string(JSON n LENGTH "${OUT}" colors 0 counters)
expect_equal("${n}" 31 "counters")
expect_json("${OUT}" 1 colors 0 counters 0)    # the line in the drawing itself
expect_json("${OUT}" 2 colors 1 counters 8)    # the line of the definition, placed twice
expect_json("${OUT}" 256 colors 239 slot)
expect_json("${OUT}" 18 lineTypes 1 slot)
expect_json("${OUT}" "一点鎖線" lineTypes 1 name)
expect_json("${OUT}" 4 lineTypes 1 segmentCount)
string(JSON n LENGTH "${OUT}" lineTypes 1 segments)
expect_equal("${n}" 10 "all ten segments")
expect_json("${OUT}" 0.5 lineTypes 1 segments 2)
expect_json("${OUT}" 2 lineTypes 1 m)
expect_json("${OUT}" 32 lineTypes 15 slot)

run_cli(1 slots missing.jww)
expect_equal("${ERR}" "tessaly-cli: missing.jww: cannot open: No such file or directory\n"
             "missing file")
expect_equal("${OUT}" "" "no rows for a missing file")
run_cli(0 slots source.jww dest.jww)
expect_match("${OUT}" "^source.jww:\ncolor 17\t[^\n]*\n(.*\n)?dest.jww:\ncolor 17\t" "several files")
