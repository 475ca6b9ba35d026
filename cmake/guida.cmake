# The users' guide in HTML: `cmake --build build --target guida` turns docs/guida.md into
# build/doc/guida.html (cmark-gfm, for the tables) with the pictures it shows beside it; the
# build fails when a picture it names is missing. The Windows zip, the Debian package and the
# web archive carry it.
find_program(CMARK_GFM cmark-gfm)
if(NOT CMARK_GFM)
  message(STATUS "cmark-gfm not found (Debian package cmark-gfm): no HTML guide")
  return()
endif()
set(guide_dir ${CMAKE_BINARY_DIR}/doc)
file(GLOB guide_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.png)
add_custom_command(OUTPUT ${guide_dir}/guida.html
                   COMMAND ${CMAKE_COMMAND} -DCMARK_GFM=${CMARK_GFM}
                           -DSOURCE=${CMAKE_SOURCE_DIR}/docs/guida.md -DOUTPUT_DIR=${guide_dir}
                           -P ${CMAKE_CURRENT_LIST_DIR}/guida_html.cmake
                   DEPENDS ${CMAKE_SOURCE_DIR}/docs/guida.md ${guide_pictures}
                           ${CMAKE_CURRENT_LIST_DIR}/guida_html.cmake
                   COMMENT "Making the HTML guide"
                   VERBATIM)
add_custom_target(guida ALL DEPENDS ${guide_dir}/guida.html)
