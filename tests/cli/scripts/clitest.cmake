# Shared by the command-line cases (tests/cli/*.cmake): a fresh work folder holding
# the fixture drawings, a run of the real program that checks its exit status, and
# checks on its output.
if(NOT CLI OR NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "run with -DCLI=<tessaly-cli> -DSOURCE_DIR=<project> -DWORK_DIR=<folder>")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/tmp")
file(GLOB fixture_files "${SOURCE_DIR}/tests/fixtures/cli/*.jww")
file(COPY ${fixture_files} DESTINATION "${WORK_DIR}")
set(FIXTURES "${SOURCE_DIR}/tests/fixtures/cli")

# The program makes its scratch folders here, where the cases can see them go.
set(ENV{TMPDIR} "${WORK_DIR}/tmp")

# run_cli(<expected status> <arguments>...): runs tessaly-cli in WORK_DIR; OUT and ERR
# receive its output.
function(run_cli status)
  execute_process(
    COMMAND "${CLI}" ${ARGN}
    WORKING_DIRECTORY "${WORK_DIR}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE got)
  if(NOT "${got}" STREQUAL "${status}")
    message(FATAL_ERROR "tessaly-cli ${ARGN}\nexit status ${got}, expected ${status}\n"
                        "output:\n${out}\nerrors:\n${err}")
  endif()
  set(OUT "${out}" PARENT_SCOPE)
  set(ERR "${err}" PARENT_SCOPE)
endfunction()

function(expect_equal actual expected what)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}:\n  got:      [${actual}]\n  expected: [${expected}]")
  endif()
endfunction()

function(expect_match text regex what)
  if(NOT "${text}" MATCHES "${regex}")
    message(FATAL_ERROR "${what}: [${text}] does not match ${regex}")
  endif()
endfunction()

function(expect_contains text needle what)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: [${needle}] not found in:\n${text}")
  endif()
endfunction()

# expect_json_keys(<json> <key list> <path>...): the object at the path has exactly
# these members (in any order: CMake lists them sorted).
function(expect_json_keys json expected)
  set(keys "")
  string(JSON n LENGTH "${json}" ${ARGN})
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON key MEMBER "${json}" ${ARGN} ${i})
      list(APPEND keys "${key}")
    endforeach()
  endif()
  list(SORT keys)
  list(SORT expected)
  expect_equal("${keys}" "${expected}" "members of ${ARGN}")
endfunction()

# expect_json(<json> <expected value> <path>...)
function(expect_json json expected)
  string(JSON value GET "${json}" ${ARGN})
  expect_equal("${value}" "${expected}" "JSON ${ARGN}")
endfunction()

function(expect_same_file a b)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${a}" "${b}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${a} differs from ${b}")
  endif()
endfunction()

function(expect_exists path)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "missing: ${path}")
  endif()
endfunction()

function(expect_missing path)
  if(EXISTS "${path}")
    message(FATAL_ERROR "should not exist: ${path}")
  endif()
endfunction()

# Every private scratch folder has been removed.
function(expect_no_scratch_left)
  file(GLOB left "${WORK_DIR}/tmp/*")
  expect_equal("${left}" "" "scratch folders left behind")
endfunction()
