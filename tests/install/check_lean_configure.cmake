# Configures the source tree as a packager without test libraries or Qt would:
# tests off, and Qt, GoogleTest and Google Benchmark made unfindable. The
# command line must still be a target and the window must be left out.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G ${GENERATOR}
    -DBUILD_TESTING=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configure without Qt and test libraries failed:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target help
  RESULT_VARIABLE result OUTPUT_VARIABLE targets ERROR_VARIABLE targets)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing the targets failed:\n${targets}")
endif()
if(NOT targets MATCHES "(^|\n)quenlit-cli:")
  message(FATAL_ERROR "quenlit-cli is not a target:\n${targets}")
endif()
if(targets MATCHES "(^|\n)quenlit:")
  message(FATAL_ERROR "the window is a target without Qt:\n${targets}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
