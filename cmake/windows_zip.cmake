# The Windows zip: `cmake --build build-windows --target zip` puts urna.exe and scelta.exe,
# stripped, with the Italian LEGGIMI.txt, the guide (HTML with its pictures, and as text) and
# the licence in one folder of build-windows/urna-scelta-VERSION-windows.zip. The text files
# have Windows line ends, and the Italian ones a UTF-8 byte-order mark, without which Notepad
# and `type` may take their accents for another code page.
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

set(guide_commands "")
if(TARGET guida)
  windows_text(${CMAKE_SOURCE_DIR}/docs/guida.md ${zip_stage}/guida.txt)
  # The HTML guide and its pictures, in a folder of their own.
  set(guide_commands COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_stage}/guida
                     COMMAND ${CMAKE_COMMAND} -E copy_directory ${guide_dir} ${zip_stage}/guida)
else()
  message(STATUS "No cmark-gfm: the Windows zip goes without the guide")
endif()

add_custom_target(zip
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:urna> $<TARGET_FILE:scelta> ${zip_stage}
  COMMAND ${CMAKE_STRIP} ${zip_stage}/urna.exe ${zip_stage}/scelta.exe
  ${guide_commands}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip urna-scelta
  WORKING_DIRECTORY ${zip_top}
  COMMENT "Making ${zip_file}"
  VERBATIM)
add_dependencies(zip urna scelta)
if(TARGET guida)
  add_dependencies(zip guida)
endif()
