# Puts the browser version's static site together (cmake -P, from the target site of
# web/site.cmake): the page, the worker, the programs, the terminal widget, the icons, the
# manifest, the headers files for hosts that read them, the guide, the licences (licenze.html:
# the project's and that of each package of web/package.json's dependencies, whose files the
# site ships), and the service worker with the version, a digest and the list of every file
# it keeps.
# -DSOURCE= -DPROGRAMS= -DSITE= -DVERSION= -DRSVG_CONVERT= -DGUIDE=.../guida.html
# [-DASYNCIFY_PROGRAMS=folder of the programs for a page without shared memory]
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
# The results view: its framework, the programs' panels and its look, whatever their number.
file(GLOB view_files ${web}/risultati*.js ${web}/risultati*.css)
file(COPY ${view_files} DESTINATION ${SITE})
file(COPY ${xterm}/lib/xterm.js ${xterm}/css/xterm.css DESTINATION ${SITE}/xterm)
# The programs for a page without shared memory, in a folder of their own.
if(ASYNCIFY_PROGRAMS)
  file(COPY ${ASYNCIFY_PROGRAMS}/urna.js ${ASYNCIFY_PROGRAMS}/urna.wasm ${ASYNCIFY_PROGRAMS}/scelta.js
            ${ASYNCIFY_PROGRAMS}/scelta.wasm DESTINATION ${SITE}/asincrono)
endif()

foreach(program urna scelta)
  foreach(size 192 512)
    execute_process(COMMAND ${RSVG_CONVERT} --width=${size} --height=${size}
                            --output=${SITE}/icone/${program}-${size}.png
                            ${SOURCE}/packaging/${program}.svg
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "rsvg-convert could not draw ${program}.svg at ${size} pixels")
    endif()
  endforeach()
endforeach()

# The guide and its pictures, as they lie beside it, in a folder of their own (the page links
# guida/guida.html, as the Windows zip and the package hold it).
get_filename_component(guide_dir ${GUIDE} DIRECTORY)
file(GLOB_RECURSE pictures RELATIVE ${guide_dir} ${guide_dir}/*.png ${guide_dir}/*.jpg
     ${guide_dir}/*.jpeg ${guide_dir}/*.gif ${guide_dir}/*.svg ${guide_dir}/*.webp)
file(COPY ${GUIDE} DESTINATION ${SITE}/guida)
foreach(picture ${pictures})
  get_filename_component(folder ${picture} DIRECTORY)
  file(COPY ${guide_dir}/${picture} DESTINATION ${SITE}/guida/${folder})
endforeach()

# licenze.html: each licence's text as it is written, under the name of what it covers.
function(licence_section title file variable)
  file(READ ${file} text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${variable} "${${variable}}<h2>${title}</h2>\n<pre>${text}</pre>\n" PARENT_SCOPE)
endfunction()
set(licences "")
licence_section("urna e scelta ${VERSION}" ${SOURCE}/LICENSE licences)
file(READ ${web}/package.json manifest)
string(JSON dependency_count LENGTH "${manifest}" dependencies)
math(EXPR last_dependency "${dependency_count} - 1")
foreach(index RANGE ${last_dependency})
  string(JSON package MEMBER "${manifest}" dependencies ${index})
  set(package_dir ${web}/node_modules/${package})
  file(READ ${package_dir}/package.json package_manifest)
  string(JSON package_version GET "${package_manifest}" version)
  file(GLOB notice LIST_DIRECTORIES false ${package_dir}/LICEN[CS]E* ${package_dir}/COPYING*)
  if(NOT notice)
    message(FATAL_ERROR "${package_dir} has no licence file for licenze.html")
  endif()
  list(GET notice 0 notice)
  licence_section("${package} ${package_version}" ${notice} licences)
endforeach()
file(WRITE ${SITE}/licenze.html "<!DOCTYPE html>
<html lang=\"it\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>Licenze di urna e scelta</title>
<style>
body { max-width: 48em; margin: 0 auto; padding: 1em; font-family: sans-serif; line-height: 1.5; }
pre { white-space: pre-wrap; background: #f4f4f4; padding: 0.5em; }
</style>
</head>
<body>
<h1>Licenze</h1>
<p>Le licenze del programma e dei componenti di altri autori che questo sito contiene
(il terminale della pagina). <a href=\"index.html\">Torna alla pagina</a>.</p>
${licences}</body>
</html>
")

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
  # double what a first visit fetches, and the programs run without it. So are the programs
  # for a page without shared memory, which an isolated page never loads. They still count in
  # the digest, so that a new guide replaces the one kept.
  if(NOT file MATCHES "^(guida|asincrono)/")
    string(APPEND listed ", '${file}'")
  endif()
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING ${digest} 0 12 SITE_DIGEST)
set(SITE_VERSION ${VERSION})
set(SITE_FILES ${listed})
configure_file(${web}/sw.js ${SITE}/sw.js @ONLY)
