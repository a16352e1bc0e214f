# Builds TARGET in BUILD_DIR and passes only when that build fails with
# EXPECTED in its output: a wall that held, not a build broken by something
# else. Run by ctest: cmake -DBUILD_DIR=.. -DTARGET=.. -DEXPECTED=.. -P this.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, but the build must refuse it:\n${output}")
endif()
string(FIND "${output}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed to build, but not with \"${EXPECTED}\":\n${output}")
endif()
message(STATUS "${TARGET} refused as it must be: ${EXPECTED}")
