# What each layer may include. The game's sources see the repository only
# through folders made here, one per library under the build folder, holding
# links to the headers that library offers under their usual paths
# ("yarn/yarn.h", "dir_ovir/world/field.h"). SDL, the media layer's own
# headers, tests/ and tools/ are not on a game source's include path, so a
# stray #include fails in the build; tests/layers checks that it does.
# Tools and tests add the repository root themselves: they may see more.

# quorvix_public_headers(TARGET PATH...): TARGET's users see PATH (files, or
# whole folders, relative to the repository root) and nothing else of the
# repository. Returns the folder in QUORVIX_PUBLIC_DIR.
function(quorvix_public_headers target)
  set(dir ${PROJECT_BINARY_DIR}/interface/${target})
  file(REMOVE_RECURSE ${dir})  # a header taken off the list goes too
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "quorvix_public_headers(${target}): no ${path}")
    endif()
    get_filename_component(folder ${dir}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${dir}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} INTERFACE ${dir})
  set(QUORVIX_PUBLIC_DIR ${dir} PARENT_SCOPE)
endfunction()
