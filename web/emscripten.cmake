# The WebAssembly build of both programs (configured with emcmake): the flags every object and
# program needs, so that the programs run in the page's worker and the suite under node.
#   emcmake cmake -S . -B build-web && cmake --build build-web   (web/build.sh does it all)

# The suite's `throw InputEnded` needs exceptions, which Emscripten leaves off; WebAssembly's
# own exception handling costs nothing until something is thrown. Every object needs it,
# GoogleTest's too (whose options are its own), so it goes into the compiler's flags.
string(APPEND CMAKE_CXX_FLAGS " -fwasm-exceptions")
# The memory starts small (a 1 MiB stack instead of 5, 4 MiB in all) and grows only as a
# case needs: WebAssembly memory never shrinks, so what a program reaches stays the tab's
# until the program is started again.
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB
                 -sINITIAL_MEMORY=4MB -sTOTAL_STACK=1MB -sEXIT_RUNTIME=1)

# The programs are factories that the page's worker and the node runner start with a host
# of their own (web/worker.js, web/run.mjs): createUrna(options), createScelta(options).
function(web_program target factory)
  target_link_options(${target} PRIVATE -sMODULARIZE=1 -sEXPORT_NAME=${factory}
                      -sENVIRONMENT=web,worker,node -sEXPORTED_RUNTIME_METHODS=ENV)
endfunction()

# GoogleTest is built from its sources (cmake/googletest_from_sources.cmake), without threads.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)

# Emscripten's linker runs tools that load acorn from Debian's node folder, which a node not
# built by Debian does not search by itself.
if(EXISTS /usr/share/nodejs/acorn AND NOT DEFINED ENV{NODE_PATH})
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# Test programs run under node as it is: emcmake's default adds a flag that node 16 and later
# refuse (--experimental-wasm-threads).
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE_EXECUTABLE})
