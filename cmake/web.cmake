# The browser build, made with Emscripten by scripts/web.sh: the same game and
# media layer code over SDL2 and SDL2_mixer built to WebAssembly
# (scripts/web/libs.sh installs them under QUORVIX_WEB_LIBS).
#   quorvix.js + .wasm         the game, a module for the page (createQuorvix)
#   quorvix-replay.js + .wasm  the replay tool for node, on the real file system
set(QUORVIX_WEB ON)
set(QUORVIX_WEB_LIBS "" CACHE PATH "Prefix of the SDL2 and SDL2_mixer WebAssembly libraries")
list(PREPEND CMAKE_FIND_ROOT_PATH ${QUORVIX_WEB_LIBS})
find_package(SDL2 REQUIRED CONFIG PATHS ${QUORVIX_WEB_LIBS}/lib/cmake/SDL2 NO_DEFAULT_PATH)
find_package(SDL2_mixer REQUIRED CONFIG PATHS ${QUORVIX_WEB_LIBS}/lib/cmake/SDL2_mixer NO_DEFAULT_PATH)

# The game's failures are C++ exceptions, caught in main. The page's build
# needs ASYNCIFY, which works only with Emscripten's JS exceptions; node runs
# WebAssembly's own exceptions, which cost nothing until one is thrown.
set(QUORVIX_WEB_EXCEPTIONS "js" CACHE STRING "C++ exceptions: js (Emscripten's) or wasm")
if(QUORVIX_WEB_EXCEPTIONS STREQUAL "wasm")
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
else()
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()
# SDL2's audio back end calls two helpers of the JS runtime that nothing else
# pulls in; their names start with a dollar sign, so they are read from a file.
add_link_options(-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web_js_deps.json)

add_subdirectory(yarn)
add_subdirectory(dir_ovir)
add_subdirectory(tools/replay)

add_executable(quorvix front/web_entry.cpp)
target_link_libraries(quorvix PRIVATE quorvix_game quorvix_replay)
set_target_properties(quorvix PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR} SUFFIX ".js")
# ASYNCIFY lets the blocking frame loop sleep in the browser; the page makes
# the module (createQuorvix), fills its file system before main and hears the
# run's end through onExit.
target_link_options(quorvix PRIVATE
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_NAME=createQuorvix
  -sEXIT_RUNTIME=1
  -sASYNCIFY=1
  -sASYNCIFY_IMPORTS=[yarn_wait_step]
  -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=[_main,_quorvix_request_quit]
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]
)

# The facts the page shares with the game (its size, its keys, the files of
# the data archive), printed from the game's headers by a small program run
# under node: page-facts.js, which scripts/web.sh turns into quorvix-build.js.
add_executable(quorvix-page-facts front/page_facts.cpp)
target_link_libraries(quorvix-page-facts PRIVATE quorvix_game)
set_target_properties(quorvix-page-facts PROPERTIES SUFFIX ".js")
target_link_options(quorvix-page-facts PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
# (Emscripten's own node command line carries a flag that today's node refuses.)
find_program(QUORVIX_NODE NAMES node nodejs REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/page-facts.js
  COMMAND ${QUORVIX_NODE} $<TARGET_FILE:quorvix-page-facts> > page-facts.js
  DEPENDS quorvix-page-facts
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
add_custom_target(page-facts DEPENDS ${PROJECT_BINARY_DIR}/page-facts.js)

# The node tool: the same options and files as the native quorvix-replay, in
# the working folder (NODERAWFS). Node has no gamepads and no Web Audio; the
# pre-js gives SDL empty stand-ins, as the desktop's dummy drivers are.
set_target_properties(quorvix-replay PROPERTIES SUFFIX ".js")
target_link_options(quorvix-replay PRIVATE
  -sENVIRONMENT=node
  -sNODERAWFS=1
  -sWASM_ASYNC_COMPILATION=0
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  --pre-js ${PROJECT_SOURCE_DIR}/tools/replay/node_pre.js
)
set_property(TARGET quorvix-replay APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/tools/replay/node_pre.js)
