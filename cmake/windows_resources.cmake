# The Windows resource of each program: its icon, drawn at build time from the desktop
# entry's SVG at 16, 32, 48 and 256 pixels (rsvg-convert, icotool), and its version
# information (product, the version of project(), an Italian description, the licence).
enable_language(RC)
set(resource_dir ${CMAKE_BINARY_DIR}/resources)
find_program(RSVG_CONVERT rsvg-convert)
find_program(ICOTOOL icotool)
set(with_icons TRUE)
if(NOT RSVG_CONVERT OR NOT ICOTOOL)
  message(WARNING "No rsvg-convert or icotool (librsvg2-bin, icoutils): the programs are "
                  "built without their icons")
  set(with_icons FALSE)
endif()
# The copyright line of the licence, so that the two never disagree.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)

# windows_icon(PROGRAM): resources/PROGRAM.ico from packaging/PROGRAM.svg, made before the
# program's resource is compiled.
function(windows_icon program)
  set(svg ${PROJECT_SOURCE_DIR}/packaging/${program}.svg)
  set(icon ${resource_dir}/${program}.ico)
  set(pngs "")
  foreach(size 16 32 48 256)
    set(png ${resource_dir}/${program}-${size}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
                       DEPENDS ${svg}
                       VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  # The largest size kept as PNG inside the icon, as Windows reads it, the others as bitmaps.
  list(POP_BACK pngs largest)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${ICOTOOL} -c -o ${icon} ${pngs} --raw=${largest}
                     DEPENDS ${pngs} ${largest}
                     COMMENT "Making the icon of ${program}.exe"
                     VERBATIM)
  add_custom_target(${program}_icon DEPENDS ${icon})
  set_source_files_properties(${resource_dir}/${program}.rc TARGET_DIRECTORY ${program}
                              PROPERTIES OBJECT_DEPENDS ${icon})
  add_dependencies(${program} ${program}_icon)
endfunction()

set(description_urna "urna: tutti i campioni di una popolazione, con le loro medie e varianze")
set(description_scelta "scelta: la migliore tra più alternative con esiti incerti")
foreach(program urna scelta)
  set(description ${description_${program}})
  set(icon_line "")
  if(with_icons)
    windows_icon(${program})
    set(icon_line "1 ICON \"${resource_dir}/${program}.ico\"")
  endif()
  set(resource ${resource_dir}/${program}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/programma.rc.in ${resource} @ONLY)
  target_sources(${program} PRIVATE ${resource})
endforeach()
