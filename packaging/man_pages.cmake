# Run by `cmake --install`: writes the manual pages for the prefix being
# installed to (they name the data folder), compressed as Debian wants them
# (gzip -9n: no name, no time), and installs them.
# roff's minus sign, so that the folder reads and copies as typed.
string(REPLACE "-" "\\-" BRAX_INSTALLED_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${BRAX_DATA_DIR}")
# A folder of its own for each destination, so that installs running at the
# same time (the tests make several) never share a file.
string(SHA1 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(work "${BRAX_MAN_WORK}/${destination}")
foreach(page brax.6 brax-script.1)
  string(REGEX REPLACE ".*\\." "" section "${page}")
  configure_file("${BRAX_MAN_SOURCE}/${page}.in" "${work}/${page}" @ONLY)
  execute_process(COMMAND "${BRAX_GZIP}" -9nf "${work}/${page}" COMMAND_ERROR_IS_FATAL ANY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${BRAX_MAN_DIR}/man${section}" TYPE FILE
       FILES "${work}/${page}.gz")
endforeach()
file(REMOVE_RECURSE "${work}")
