# The library is marked to stay loaded until the process ends, whatever else pins it today.
execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
if(NOT dynamic MATCHES "FLAGS_1[^\n]*NODELETE")
  message(FATAL_ERROR "${LIBRARY} is not marked nodelete: dlclose could unload it")
endif()
