# Writes the desktop entry into share/applications with Exec set to the installed program.
# Run by the install, with KEYFLOW_DESKTOP_TEMPLATE, KEYFLOW_DESKTOP_FILE and KEYFLOW_DESKTOP_DRAFT (a
# folder of the build) set before it.

set(_program "${CMAKE_INSTALL_PREFIX}/bin/keyflow")
# Quoted as an Exec argument ("\", "\"", "`" and "$" escaped), then as a string value ("\" doubled),
# and "%" doubled so that it is no field code.
string(REPLACE "\\" "\\\\" _arg "${_program}")
string(REPLACE "\"" "\\\"" _arg "${_arg}")
string(REPLACE "`" "\\`" _arg "${_arg}")
string(REPLACE "$" "\\$" _arg "${_arg}")
string(REPLACE "\\" "\\\\" _arg "${_arg}")
string(REPLACE "%" "%%" _arg "${_arg}")
set(KEYFLOW_DESKTOP_EXEC "\"${_arg}\"")

# Written in the build first and installed from there, so that it has the rights of every installed file
# (0644, its folder 0755) whatever the umask, and is listed among the files the install delivered.
set(_draft "${KEYFLOW_DESKTOP_DRAFT}/${KEYFLOW_DESKTOP_FILE}")
configure_file("${KEYFLOW_DESKTOP_TEMPLATE}" "${_draft}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${_draft}")
