# Run by `cmake --install` (and CPack's install) before the menu entry is
# copied: writes ENTRY as the source entry SOURCE with its Exec line naming
# the launcher this install puts in LAUNCHER_DIR. Under /usr (the .deb) the
# launcher is /usr/games/quorvix, which Debian puts on a player's PATH, and
# is named; under any other prefix it is named by its full path, as no PATH
# is sure to hold it (root's lacks /usr/local/games).
file(READ "${SOURCE}" text)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(exec quorvix)
else()
  set(exec "${CMAKE_INSTALL_PREFIX}/${LAUNCHER_DIR}/quorvix")
  string(REPLACE "%" "%%" exec "${exec}")
  if(exec MATCHES "[^A-Za-z0-9/._+%-]")
    # A path with reserved characters goes in double quotes, with \ " ` $
    # escaped by a backslash, and every backslash doubled again as the
    # entry's string values want.
    string(REGEX REPLACE "([\\\"`$])" "\\\\\\1" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
endif()
# A plain replacement: a regular expression's would take the backslashes.
string(REGEX MATCH "\nExec=[^\n]*" line "${text}")
if(NOT line)
  message(FATAL_ERROR "${SOURCE} has no Exec line")
endif()
string(REPLACE "${line}" "\nExec=${exec}" text "${text}")
file(WRITE "${ENTRY}" "${text}")
