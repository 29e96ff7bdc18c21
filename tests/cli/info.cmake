# tessaly-cli info: one line or one JSON object per file; failures on the error
# output with the file name; exit status 1 when a file failed.
include("${CMAKE_CURRENT_LIST_DIR}/scripts/clitest.cmake")

run_cli(0 info source.jww)
expect_equal("${OUT}" "source.jww: version 7.00 (unicode), 5 objects (lines 2, arcs 0, \
points 0, texts 1, dimensions 0, solids 0, block inserts 2), 1 block definitions (1 used; \
lines 1, arcs 0, points 0, texts 0, dimensions 0, solids 0, block inserts 0), \
2 block tree nodes, 1 images\n" "info line")
expect_equal("${ERR}" "" "errors")
expect_no_scratch_left()

run_cli(0 info source.jww --json)
expect_json_keys("${OUT}" "file;version;stringForm;entityCount;entities;blockDefinitions;\
usedBlockDefinitions;blockDefinitionEntities;blockTreeNodes;images;unreadBytes")
set(list_keys "lines;arcs;points;texts;dimensions;solids;blockInserts")
expect_json_keys("${OUT}" "${list_keys}" entities)
expect_json_keys("${OUT}" "${list_keys}" blockDefinitionEntities)
expect_json("${OUT}" "source.jww" file)
expect_json("${OUT}" 700 version)
expect_json("${OUT}" unicode stringForm)
expect_json("${OUT}" 5 entityCount)
expect_json("${OUT}" 2 entities lines)
expect_json("${OUT}" 1 entities texts)
expect_json("${OUT}" 2 entities blockInserts)
expect_json("${OUT}" 1 blockDefinitions)
expect_json("${OUT}" 1 usedBlockDefinitions)
expect_json("${OUT}" 1 blockDefinitionEntities lines)
expect_json("${OUT}" 0 blockDefinitionEntities blockInserts)
expect_json("${OUT}" 2 blockTreeNodes)
expect_json("${OUT}" 1 images)
expect_json("${OUT}" 0 unreadBytes)

# A damaged drawing loads, and says how much of it was not read and from where: the
# line (61 bytes: its new-class tag and body) and the final count (2) after the two
# empty counts.
run_cli(0 info damaged.jww --json)
expect_json("${OUT}" 63 unreadBytes)
expect_json("${OUT}" 0 entityCount)
run_cli(0 info damaged.jww)
expect_match("${OUT}" "^damaged.jww: version 4.20 [^\n]*, 0 images, damaged \\(63 unread bytes: \
reading stopped at offset 0x[0-9a-f]+ of 0x[0-9a-f]+ bytes: [^\n]*\\)\n$" "damaged line")
run_cli(0 info dest.jww)
expect_match("${OUT}" "0 images\n$" "a whole drawing's line has no damage word")

# Several files: an array, in the order given.
run_cli(0 info source.jww dest.jww old.jww --json)
string(JSON n LENGTH "${OUT}")
expect_equal("${n}" 3 "array length")
expect_json("${OUT}" "dest.jww" 1 file)
expect_json("${OUT}" 420 1 version)
expect_json("${OUT}" shift-jis 1 stringForm)
expect_json("${OUT}" 0 1 images)
expect_json("${OUT}" 410 2 version)

# A missing, a cut and a too old file among good ones: each reported, the others
# still described, status 1.
run_cli(1 info missing.jww source.jww truncated.jww v219.jww dest.jww)
string(REGEX MATCHALL "\n" lines "${OUT}")  # the lines hold ";", so count line ends
list(LENGTH lines n)
expect_equal("${n}" 2 "lines for the two readable files")
expect_match("${OUT}" "^source.jww: version 7.00 [^\n]*\ndest.jww: version 4.20 " "good files")
string(REGEX MATCHALL "[^\n]+" errors "${ERR}")
list(LENGTH errors n)
expect_equal("${n}" 3 "one error line per failed file")
list(GET errors 0 missing)
expect_equal("${missing}" "tessaly-cli: missing.jww: cannot open: No such file or directory" "missing file")
list(GET errors 1 truncated)
expect_match("${truncated}"
  "^tessaly-cli: truncated.jww: unexpected end of file at offset 0x[0-9a-f]+ while reading [a-z]"
  "truncated file")
list(GET errors 2 old)
expect_equal("${old}" "tessaly-cli: v219.jww: version 2.19 is below 2.20" "version 2.19")
expect_no_scratch_left()

# JSON for failed files: nothing for one, an empty array for several.
run_cli(1 info missing.jww --json)
expect_equal("${OUT}" "" "one failed file")
run_cli(1 info missing.jww truncated.jww --json)
expect_equal("${OUT}" "[]\n" "several failed files")

# Usage errors.
run_cli(2 info)
expect_match("${ERR}" "^tessaly-cli: " "no file")
run_cli(2 info source.jww --bogus)
