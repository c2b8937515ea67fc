# Runs tarvik-desk on an X server of its own: it opens the sample project, writes the report of
# every item into OUTPUT and ends; each report must be there and finished.
file(REMOVE_RECURSE ${OUTPUT})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${DESK} ${PROJECT} --reports ${OUTPUT}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 100)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tarvik-desk ended with ${status}\n${out}\n${err}")
endif()
file(GLOB reports ${OUTPUT}/*.rtf)
list(LENGTH reports count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "expected the 4 reports of the sample project, found ${count}: ${reports}\n${err}")
endif()
foreach(report ${reports})
  file(READ ${report} head LIMIT 5 HEX)
  if(NOT head STREQUAL "7b5c727466") # {\rtf
    message(FATAL_ERROR "${report} is no rich text file")
  endif()
endforeach()
