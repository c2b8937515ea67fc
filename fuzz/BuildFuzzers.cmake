# Configures and builds the fuzz targets with clang. Script arguments: SOURCE_DIR (the
# repository), BINARY_DIR, CXX (clang++), QT6_DIR.
foreach(step configure build)
  if(step STREQUAL "configure")
    set(command ${CMAKE_COMMAND} -S ${SOURCE_DIR}/fuzz/standalone -B ${BINARY_DIR}
                -DCMAKE_CXX_COMPILER=${CXX} -DTARVIK_SOURCE_DIR=${SOURCE_DIR})
    if(QT6_DIR)
      list(APPEND command -DQt6_DIR=${QT6_DIR})
    endif()
  else()
    set(command ${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel 2)
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Building the fuzz targets failed at the ${step} step (${result})")
  endif()
endforeach()
