# tessaly-cli: output that cannot be written (a full disk) fails with status 1 and a
# message on the error output, instead of ending as a success.
include("${CMAKE_CURRENT_LIST_DIR}/scripts/clitest.cmake")

if(EXISTS /dev/full)
  foreach(command "slots;dest.jww" "info;dest.jww" "--help")
    execute_process(COMMAND "${CLI}" ${command} WORKING_DIRECTORY "${WORK_DIR}"
                    OUTPUT_FILE /dev/full ERROR_VARIABLE err RESULT_VARIABLE got)
    expect_equal("${got}" "1" "${command} > /dev/full: status")
    expect_equal("${err}" "tessaly-cli: cannot write the output (standard output): the listing is incomplete\n"
                 "${command} > /dev/full: message")
  endforeach()
endif()

# A FIFO named as a drawing is refused at once instead of waiting for a writer.
execute_process(COMMAND mkfifo "${WORK_DIR}/pipe.jww" RESULT_VARIABLE made)
if(made EQUAL 0)
  execute_process(COMMAND "${CLI}" info pipe.jww WORKING_DIRECTORY "${WORK_DIR}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE got TIMEOUT 20)
  expect_equal("${got}" "1" "info on a FIFO: status")
  expect_equal("${err}" "tessaly-cli: pipe.jww: cannot open: not a regular file\n" "info on a FIFO")
endif()
