# The browser version's static site and its archive, in the WebAssembly build:
#   cmake --build build-web --target site   the site in build-web/site (web/build.sh does it)
#   cmake --build build-web --target zip    build-web/urna-scelta-VERSION-web.zip
# The terminal widget comes from web/node_modules (npm ci in web/); the icons are drawn from
# the desktop icons by rsvg-convert (librsvg2-bin). The user guide (the target guida, which
# fails without cmark-gfm) goes into both, and so do the licences.
# WEB_ASYNCIFY_PROGRAMS: the folder of the programs built for a page without shared memory
# (WEB_ASYNCIFY), which go into the site's folder asincrono/.
find_program(RSVG_CONVERT rsvg-convert)
set(WEB_ASYNCIFY_PROGRAMS "" CACHE PATH "The programs built with WEB_ASYNCIFY, for the site")
set(web_site ${CMAKE_BINARY_DIR}/site)
set(web_zip_top ${CMAKE_BINARY_DIR}/web-zip)
set(web_zip_name urna-scelta-${PROJECT_VERSION}-web)
set(web_zip_file ${CMAKE_BINARY_DIR}/${web_zip_name}.zip)

add_custom_target(site
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DPROGRAMS=$<TARGET_FILE_DIR:urna>
          -DSITE=${web_site} -DVERSION=${PROJECT_VERSION} -DRSVG_CONVERT=${RSVG_CONVERT}
          -DGUIDE=${CMAKE_BINARY_DIR}/doc/guida.html
          -DASYNCIFY_PROGRAMS=${WEB_ASYNCIFY_PROGRAMS}
          -P ${CMAKE_CURRENT_LIST_DIR}/make_site.cmake
  COMMENT "Making the site in ${web_site}"
  VERBATIM)
add_dependencies(site urna scelta)

configure_file(${CMAKE_CURRENT_LIST_DIR}/LEGGIMI.txt ${CMAKE_BINARY_DIR}/web-LEGGIMI.txt @ONLY
               NEWLINE_STYLE CRLF)
file(MAKE_DIRECTORY ${web_zip_top})
add_custom_target(zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_zip_top}/${web_zip_name} ${web_zip_file}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${web_site} ${web_zip_top}/${web_zip_name}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/web-LEGGIMI.txt
          ${web_zip_top}/${web_zip_name}/LEGGIMI.txt
  COMMAND ${CMAKE_COMMAND} -E tar cf ${web_zip_file} --format=zip ${web_zip_name}
  WORKING_DIRECTORY ${web_zip_top}
  COMMENT "Making ${web_zip_file}"
  VERBATIM)
add_dependencies(zip site)
add_dependencies(site guida)
