# Run by `cmake --install` before it copies anything: notes each folder the
# install is about to make (those of FOLDERS under the prefix that are not
# there yet, and their missing parents) in FOLDER_LIST, deepest first, so the
# removal takes away exactly the folders the install made and leaves the
# system's own (/usr/local/games, /usr/local/share/man, ...) alone. Folders
# an earlier install from this build folder made and that are still there
# stay in the list: installing again over the first install keeps them.
set(made "")
if(EXISTS "${FOLDER_LIST}")
  file(STRINGS "${FOLDER_LIST}" earlier)
  foreach(folder IN LISTS earlier)
    if(IS_DIRECTORY "${folder}")
      list(APPEND made "${folder}")
    endif()
  endforeach()
endif()
foreach(relative IN LISTS FOLDERS)
  set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${relative}")
  while(NOT EXISTS "${folder}")
    list(APPEND made "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
# Deepest first: a folder comes before its parent (rmdir takes them in order).
list(SORT made ORDER DESCENDING)
list(JOIN made "\n" text)
if(text)
  string(APPEND text "\n")
endif()
file(WRITE "${FOLDER_LIST}" "${text}")
