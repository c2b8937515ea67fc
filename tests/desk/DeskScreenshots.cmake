# tarvik-desk draws its windows without a display: the main window with the sample project and
# the project-information dialog, each a PNG of a window's size.
file(REMOVE_RECURSE ${OUTPUT})
execute_process(
  COMMAND ${DESK} --screenshots ${OUTPUT}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tarvik-desk ended with ${status}\n${out}\n${err}")
endif()
foreach(window TDeskWindow TProjectInfoDialog)
  set(picture ${OUTPUT}/${window}.png)
  if(NOT EXISTS ${picture})
    message(FATAL_ERROR "${picture} was not drawn\n${out}\n${err}")
  endif()
  file(SIZE ${picture} size)
  if(size LESS 10000)
    message(FATAL_ERROR "${picture} is too small (${size} bytes) to show the window")
  endif()
endforeach()
if(err MATCHES "tarvik-desk:")
  message(FATAL_ERROR "the plug-in reported errors while the windows were drawn:\n${err}")
endif()
