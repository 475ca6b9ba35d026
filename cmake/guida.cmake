# The users' guide in HTML: `cmake --build build --target guida` turns docs/guida.md into
# build/doc/guida.html (cmark-gfm, for the tables) with the pictures it shows beside it; the
# build fails when a picture it names is missing. The Windows zip, the Debian package and the
# web archive carry it, and cannot be made without it: without cmark-gfm the programs and the
# tests build, while the target guida, and so every package, fails with guide_missing, which
# names the package to install.
find_program(CMARK_GFM cmark-gfm)
set(guide_dir ${CMAKE_BINARY_DIR}/doc)
if(NOT CMARK_GFM OR NOT EXISTS "${CMARK_GFM}")
  set(guide_missing "cmark-gfm not found (${CMARK_GFM}): install the Debian package cmark-gfm, \
which makes the guide in HTML that the Debian package, the Windows zip and the web archive carry")
  message(STATUS "${guide_missing}")
  add_custom_target(guida COMMAND ${CMAKE_COMMAND} -E echo "${guide_missing}"
                    COMMAND ${CMAKE_COMMAND} -E false
                    VERBATIM)
  return()
endif()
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
