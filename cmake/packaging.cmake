# What `cmake --install` puts beside the two programs (manual pages, documents, desktop
# entries) and the Debian package that CPack makes from the same install rules.
set(package_name urna-scelta)
set(doc_dir share/doc/${package_name})
set(generated ${CMAKE_BINARY_DIR}/packaging)

# The changelog's latest entry and project() must name the same version.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^${package_name} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with version ${PROJECT_VERSION}: "
                      "add an entry for it")
endif()

# Manual pages and the changelog are installed compressed, as Debian wants them: gzip -9n
# leaves out the time and the name, so the same sources give the same bytes.
find_program(GZIP gzip REQUIRED)
set(compressed "")
foreach(page urna scelta)
  configure_file(${CMAKE_SOURCE_DIR}/docs/${page}.1.in ${generated}/${page}.1 @ONLY)
  list(APPEND compressed ${page}.1)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${generated}/changelog COPYONLY)
list(APPEND compressed changelog)
set(compressed_files "")
foreach(file ${compressed})
  add_custom_command(OUTPUT ${generated}/${file}.gz
                     COMMAND ${GZIP} -9nkf ${file}
                     DEPENDS ${generated}/${file}
                     WORKING_DIRECTORY ${generated}
                     COMMENT "Compressing ${file}")
  list(APPEND compressed_files ${generated}/${file}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed_files})

install(FILES ${generated}/urna.1.gz ${generated}/scelta.1.gz DESTINATION share/man/man1)
install(FILES LICENSE ${generated}/changelog.gz DESTINATION ${doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})
# The users' guide: guida/guida.html with its pictures. Without cmark-gfm there is none, and
# an installation (the package's included) stops, saying what to install.
set(installed_guide guida/guida.html)
if(guide_missing)
  install(CODE "message(FATAL_ERROR [[${guide_missing}]])")
else()
  install(DIRECTORY ${guide_dir}/ DESTINATION ${doc_dir}/guida)
endif()
# The README as installed: its link to the guide's source leads to the guide in HTML, and
# every other file it links (its pictures) is installed where the link expects it.
file(READ ${CMAKE_SOURCE_DIR}/README.md readme)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
string(REPLACE "](docs/guida.md)" "](${installed_guide})" readme "${readme}")
file(WRITE ${generated}/README.md "${readme}")
install(FILES ${generated}/README.md DESTINATION ${doc_dir})
# A list element may not hold the bracket of a Markdown link: the links are marked otherwise.
string(REPLACE "](" " link=(" marked "${readme}")
string(REGEX MATCHALL "link=\\([^)]+\\)|(src|href)=\"[^\"]+\"" readme_links "${marked}")
foreach(link ${readme_links})
  string(REGEX REPLACE "^link=\\(|^(src|href)=\"|[)\"]$|#.*" "" target "${link}")
  if(target STREQUAL "" OR target MATCHES "^[a-z]+:" OR target STREQUAL installed_guide)
    continue()
  endif()
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${target} AND EXISTS ${CMAKE_SOURCE_DIR}/${target})
    get_filename_component(folder ${target} DIRECTORY)
    install(FILES ${target} DESTINATION ${doc_dir}/${folder})
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/urna.desktop ${PROJECT_SOURCE_DIR}/packaging/scelta.desktop
        DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/urna.svg ${PROJECT_SOURCE_DIR}/packaging/scelta.svg
        DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_PROGRAM ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "programmi per un corso di statistica: campionamento e decisioni")
# The synopsis is the summary above; this is the extended description after it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Due programmi interattivi in italiano, guidati da un menu numerato.
.
urna prende una popolazione di N numeri distinti e una dimensione n dei
campioni, enumera tutti i campioni con e senza ripetizione, ne mostra medie,
varianze e tabelle di frequenza e disegna la distribuzione delle medie
campionarie, in una finestra o nel terminale.
.
scelta prende eventi con le loro probabilità e alternative con un valore per
ogni evento, e indica l'alternativa migliore secondo tre criteri.")
set(URNA_MAINTAINER "Laboratorio di statistica <urna-scelta@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${URNA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends comes from the libraries the binaries need; the window of urna is optional.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libsdl2-2.0-0)
include(CPack)
