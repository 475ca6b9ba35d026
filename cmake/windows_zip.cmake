# The Windows zip: `cmake --build build-windows --target zip` puts urna.exe and scelta.exe,
# stripped, with the Italian LEGGIMI.txt and the licence (Windows line ends) in one folder of
# build-windows/urna-scelta-VERSION-windows.zip.
set(zip_top ${CMAKE_BINARY_DIR}/zip)
set(zip_stage ${zip_top}/urna-scelta)
set(zip_file ${CMAKE_BINARY_DIR}/urna-scelta-${PROJECT_VERSION}-windows.zip)
configure_file(${CMAKE_SOURCE_DIR}/docs/LEGGIMI.txt ${zip_stage}/LEGGIMI.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${zip_stage}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

add_custom_target(zip
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:urna> $<TARGET_FILE:scelta> ${zip_stage}
  COMMAND ${CMAKE_STRIP} ${zip_stage}/urna.exe ${zip_stage}/scelta.exe
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip urna-scelta
  WORKING_DIRECTORY ${zip_top}
  COMMENT "Making ${zip_file}"
  VERBATIM)
add_dependencies(zip urna scelta)
