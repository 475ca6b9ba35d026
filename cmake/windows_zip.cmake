# The Windows zip: `cmake --build build-windows --target zip` puts urna.exe and scelta.exe,
# stripped, with the Italian LEGGIMI.txt, the guide (HTML with its pictures, and as text), the
# licence and the notices of the runtime linked into them, in one folder of
# build-windows/urna-scelta-VERSION-windows.zip. The text files have Windows line ends, and
# the Italian ones a UTF-8 byte-order mark, without which Notepad and `type` may take their
# accents for another code page.
set(zip_top ${CMAKE_BINARY_DIR}/zip)
set(zip_stage ${zip_top}/urna-scelta)
set(zip_file ${CMAKE_BINARY_DIR}/urna-scelta-${PROJECT_VERSION}-windows.zip)

# windows_text(SOURCE DESTINATION): the text with @VARIABLES@ replaced, CRLF line ends and
# the byte-order mark.
function(windows_text source destination)
  file(READ ${source} text)
  string(CONFIGURE "${text}" text @ONLY)
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 bom)
  file(WRITE ${destination} "${bom}${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

windows_text(${CMAKE_SOURCE_DIR}/docs/LEGGIMI.txt ${zip_stage}/LEGGIMI.txt)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${zip_stage}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

# The notices of what -static puts into each .exe that is not ours, the GCC runtime (libstdc++,
# libgcc) and mingw-w64's C runtime and threads: the copyright file of each Debian package that
# holds one of those libraries, once each, in licenze/. Without one the zip is not made.
set(runtime_libraries libstdc++.a libgcc.a libgcc_eh.a libwinpthread.a libmingw32.a
                      libmingwex.a libmsvcrt.a)
find_program(DPKG_QUERY dpkg-query)
set(notices_missing "")
set(notice_hashes "")
file(REMOVE_RECURSE ${zip_stage}/licenze)
foreach(library ${runtime_libraries})
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(package "")
  if(DPKG_QUERY AND IS_ABSOLUTE "${path}" AND EXISTS "${path}")
    file(REAL_PATH "${path}" path)
    execute_process(COMMAND ${DPKG_QUERY} -S ${path} OUTPUT_VARIABLE owner ERROR_QUIET
                    RESULT_VARIABLE status)
    if(status EQUAL 0)
      string(REGEX REPLACE ":.*" "" package "${owner}")
    endif()
  endif()
  set(notice /usr/share/doc/${package}/copyright)
  if(package STREQUAL "" OR NOT EXISTS ${notice})
    set(notices_missing "no licence notice found for ${library} (${path}), which the programs \
link: the zip is made on Debian, with the compiler's packages installed")
    continue()
  endif()
  file(SHA256 ${notice} hash)
  if(NOT hash IN_LIST notice_hashes)
    list(APPEND notice_hashes ${hash})
    file(READ ${notice} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${zip_stage}/licenze/${package}.txt "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${notice})
  endif()
endforeach()
if(notices_missing)
  message(STATUS "${notices_missing}")
  set(notice_commands COMMAND ${CMAKE_COMMAND} -E echo "${notices_missing}"
                      COMMAND ${CMAKE_COMMAND} -E false)
else()
  set(notice_commands "")
endif()

# The guide: in HTML with its pictures, in a folder of its own, and as plain text. Without
# cmark-gfm the target guida fails, and the zip with it.
set(guide_commands "")
if(NOT guide_missing)
  set(guide_text ${CMAKE_BINARY_DIR}/guida.txt)
  add_custom_command(OUTPUT ${guide_text}
                     COMMAND ${CMAKE_COMMAND} -DCMARK_GFM=${CMARK_GFM}
                             -DSOURCE=${CMAKE_SOURCE_DIR}/docs/guida.md -DOUTPUT=${guide_text}
                             -P ${CMAKE_CURRENT_LIST_DIR}/guida_text.cmake
                     DEPENDS ${CMAKE_SOURCE_DIR}/docs/guida.md
                             ${CMAKE_CURRENT_LIST_DIR}/guida_text.cmake
                     COMMENT "Making the guide in plain text"
                     VERBATIM)
  add_custom_target(guida_text DEPENDS ${guide_text})
  set(guide_commands COMMAND ${CMAKE_COMMAND} -E copy ${guide_text} ${zip_stage}/guida.txt
                     COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_stage}/guida
                     COMMAND ${CMAKE_COMMAND} -E copy_directory ${guide_dir} ${zip_stage}/guida)
endif()

add_custom_target(zip
  ${notice_commands}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:urna> $<TARGET_FILE:scelta> ${zip_stage}
  COMMAND ${CMAKE_STRIP} ${zip_stage}/urna.exe ${zip_stage}/scelta.exe
  ${guide_commands}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip urna-scelta
  WORKING_DIRECTORY ${zip_top}
  COMMENT "Making ${zip_file}"
  VERBATIM)
add_dependencies(zip urna scelta guida)
if(TARGET guida_text)
  add_dependencies(zip guida_text)
endif()
