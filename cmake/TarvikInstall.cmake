# How an installation is laid out, in the Linux conventions: programs on the path, each plug-in
# library with the files that lie beside it in a library folder of its own package, the
# read-only files of its host folder under the package's data folder with the names they have
# below the host folder, and menu entries with their icons in the shared folders. The programs
# find all of these relative to their own place (platform/HostLayout.h), so an installed tree
# works below any prefix. Each program, library or data set is installed by one call below.
include(GNUInstallDirs)

# The package of the earlier build: the folder below the library, data and per-user data
# folders that holds its files, apart from the main build's "tarvik". The programs name the same
# folders (installPackage in platform/HostLayout.h).
set(TARVIK_EARLY_PACKAGE tarvik-early)

# The same folders as compile definitions, for the code that finds an installation and its tests.
set(TARVIK_INSTALL_DEFINITIONS
  TARVIK_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
  TARVIK_INSTALL_LIBDIR="${CMAKE_INSTALL_LIBDIR}"
  TARVIK_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}"
  TARVIK_INSTALL_DATAROOTDIR="${CMAKE_INSTALL_DATAROOTDIR}")

# Host programs, on the path.
function(tarvik_install_programs)
  install(TARGETS ${ARGN} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# A plug-in library in <libdir>/<PACKAGE>/, with FILES (its database) beside it.
function(tarvik_install_plugin target)
  cmake_parse_arguments(ARG "" "PACKAGE" "FILES" ${ARGN})
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/${ARG_PACKAGE})
  install(FILES ${ARG_FILES} DESTINATION ${CMAKE_INSTALL_LIBDIR}/${ARG_PACKAGE})
endfunction()

# Read-only files of a staged host FOLDER, given relative to it, installed with the same names
# below <datadir>/<PACKAGE>/. DIRECTORIES are installed whole: only build steps write there.
function(tarvik_install_host_data)
  cmake_parse_arguments(ARG "" "PACKAGE;FOLDER" "FILES;DIRECTORIES" ${ARGN})
  set(destination ${CMAKE_INSTALL_DATADIR}/${ARG_PACKAGE})
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(below ${file} DIRECTORY)
    install(FILES ${ARG_FOLDER}/${file} DESTINATION ${destination}/${below})
  endforeach()
  foreach(folder IN LISTS ARG_DIRECTORIES)
    get_filename_component(below ${folder} DIRECTORY)
    install(DIRECTORY ${ARG_FOLDER}/${folder} DESTINATION ${destination}/${below})
  endforeach()
endfunction()

# A desktop program's menu entry and its icon (an .svg, or a bitmap of ICON_SIZE pixels square),
# where desktops look for them.
function(tarvik_install_desktop_entry)
  cmake_parse_arguments(ARG "" "DESKTOP_FILE;ICON;ICON_SIZE" "" ${ARGN})
  install(FILES ${ARG_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  if(ARG_ICON MATCHES "\\.svg$")
    set(size scalable)
  else()
    set(size ${ARG_ICON_SIZE}x${ARG_ICON_SIZE})
  endif()
  install(FILES ${ARG_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endfunction()
