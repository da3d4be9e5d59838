# Writes the desktop entry into share/applications with Exec set to the installed program.
# Run by the install, with KEYFLOW_DESKTOP_TEMPLATE and KEYFLOW_DESKTOP_FILE set before it.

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

set(_out "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${KEYFLOW_DESKTOP_FILE}")
configure_file("${KEYFLOW_DESKTOP_TEMPLATE}" "${_out}" @ONLY)
message(STATUS "Installing: ${_out}")
