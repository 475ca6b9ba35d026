# The WebAssembly build of both programs (configured with emcmake): the flags every object and
# program needs, so that the programs run in the page's worker and the suite under node.
#   emcmake cmake -S . -B build-web && cmake --build build-web   (web/build.sh does it all)

# The programs as a page without shared memory runs them (WEB_ASYNCIFY=ON, a build of its own:
# web/build.sh makes it in build-web-asyncify): their worker cannot block, so a read or a write
# that has to wait unwinds the program's stack and winds it up again when the page answers
# (Asyncify). Asyncify cannot unwind through WebAssembly's own exceptions: this build throws
# them through JavaScript, which costs a little at every call that may throw.
option(WEB_ASYNCIFY "Build the programs for a page without shared memory (Asyncify)" OFF)

# The suite's `throw InputEnded` needs exceptions, which Emscripten leaves off; WebAssembly's
# own exception handling costs nothing until something is thrown. Every object needs it,
# GoogleTest's too (whose options are its own), so it goes into the compiler's flags.
if(WEB_ASYNCIFY)
  set(web_exceptions -fexceptions)
else()
  set(web_exceptions -fwasm-exceptions)
endif()
string(APPEND CMAKE_CXX_FLAGS " ${web_exceptions}")
# The memory starts small (a 1 MiB stack instead of 5, 4 MiB in all) and grows only as a
# case needs: WebAssembly memory never shrinks, so what a program reaches stays the tab's
# until the program is started again.
add_link_options(${web_exceptions} -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB
                 -sINITIAL_MEMORY=4MB -sTOTAL_STACK=1MB -sEXIT_RUNTIME=1)

# The programs are factories that the page's worker and the node runner start with a host
# of their own (web/worker.js, web/run.mjs), each named create and the program's name with a
# capital (createUrna(options)), as the worker calls it.
function(web_program target)
  string(SUBSTRING ${target} 0 1 initial)
  string(TOUPPER ${initial} initial)
  string(SUBSTRING ${target} 1 -1 rest)
  target_link_options(${target} PRIVATE -sMODULARIZE=1 -sEXPORT_NAME=create${initial}${rest}
                      -sENVIRONMENT=web,worker,node -sEXPORTED_RUNTIME_METHODS=ENV)
  # The host's read and write (common/console/terminal_web.cpp) are the calls that may wait; the
  # adapter (web/asyncify.js) lets them answer with a promise.
  if(WEB_ASYNCIFY)
    target_link_options(${target} PRIVATE -sASYNCIFY=1 -sASYNCIFY_IMPORTS=[webRead,webWrite]
                        -sASYNCIFY_STACK_SIZE=65536 --pre-js=${CMAKE_SOURCE_DIR}/web/asyncify.js)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/asyncify.js)
  endif()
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
