# Puts the browser version's static site together (cmake -P, from the target site of
# web/site.cmake): the page, the worker, the programs, the terminal widget, the icons, the
# manifest, the headers files for hosts that read them, the guide when there is one, and the
# service worker with the version, a digest and the list of every file it keeps.
# -DSOURCE= -DPROGRAMS= -DSITE= -DVERSION= -DRSVG_CONVERT= [-DGUIDE=.../guida.html]
cmake_minimum_required(VERSION 3.20)

set(web ${SOURCE}/web)
set(xterm ${web}/node_modules/@xterm/xterm)
if(NOT EXISTS ${xterm}/lib/xterm.js)
  message(FATAL_ERROR "${xterm} is missing: run npm ci in web/ (web/build.sh does)")
endif()
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (it draws the icons)")
endif()

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/xterm ${SITE}/icone)
file(COPY ${web}/index.html ${web}/style.css ${web}/page.js ${web}/output.js ${web}/swipe.js ${web}/tty.js ${web}/channel.js
          ${web}/worker.js ${web}/isolation.js ${web}/keypad.js ${web}/layout.js ${web}/save.js ${web}/manifest.webmanifest ${web}/_headers
          ${web}/.htaccess
          ${PROGRAMS}/urna.js ${PROGRAMS}/urna.wasm ${PROGRAMS}/scelta.js ${PROGRAMS}/scelta.wasm
     DESTINATION ${SITE})
file(COPY ${xterm}/lib/xterm.js ${xterm}/css/xterm.css DESTINATION ${SITE}/xterm)

foreach(program urna scelta)
  foreach(size 192 512)
    execute_process(COMMAND ${RSVG_CONVERT} --width=${size} --height=${size}
                            --output=${SITE}/icone/${program}-${size}.png
                            ${SOURCE}/cmake/${program}.svg
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "rsvg-convert could not draw ${program}.svg at ${size} pixels")
    endif()
  endforeach()
endforeach()

# The guide and its pictures, as they lie beside it, in a folder of their own (the page links
# guida/guida.html, as the Windows zip and the package hold it).
if(GUIDE)
  get_filename_component(guide_dir ${GUIDE} DIRECTORY)
  file(GLOB_RECURSE pictures RELATIVE ${guide_dir} ${guide_dir}/*.png ${guide_dir}/*.jpg
       ${guide_dir}/*.jpeg ${guide_dir}/*.gif ${guide_dir}/*.svg ${guide_dir}/*.webp)
  file(COPY ${GUIDE} DESTINATION ${SITE}/guida)
  foreach(picture ${pictures})
    get_filename_component(folder ${picture} DIRECTORY)
    file(COPY ${guide_dir}/${picture} DESTINATION ${SITE}/guida/${folder})
  endforeach()
endif()

# Every file the page may ask for, its folder's address first; not the headers files, which
# only the server reads. The digest changes with any file, so that a rebuilt site is taken
# again even under the same version.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files _headers .htaccess)
list(SORT files)
set(listed "'./'")
set(contents "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
  # The guide is kept as it is read, not at the first visit: its pictures would more than
  # double what a first visit fetches, and the programs run without it. It still counts in the
  # digest, so that a new guide replaces the one kept.
  if(NOT file MATCHES "^guida/")
    string(APPEND listed ", '${file}'")
  endif()
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING ${digest} 0 12 SITE_DIGEST)
set(SITE_VERSION ${VERSION})
set(SITE_FILES ${listed})
configure_file(${web}/sw.js ${SITE}/sw.js @ONLY)
