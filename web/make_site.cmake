# Puts the browser version's static site together (cmake -P, from the target site of
# web/site.cmake) as web/site-files.txt lists it: the page, the worker, the programs, the
# terminal widget, the icons, the manifest, the guide, the licences (licenze.html: the
# project's and that of each package of web/package.json's dependencies, whose files the site
# ships), the headers files for hosts that read them (from web/isolation-headers.txt), and the
# service worker with the version, a digest and the lists of the files it keeps.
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

# The guide and its pictures, as they lie beside it, in the folder `folder` (the page links
# guida/guida.html, as the Windows zip and the package hold it).
function(copy_guide folder)
  get_filename_component(guide_dir ${GUIDE} DIRECTORY)
  file(GLOB_RECURSE pictures RELATIVE ${guide_dir} ${guide_dir}/*.png ${guide_dir}/*.jpg
       ${guide_dir}/*.jpeg ${guide_dir}/*.gif ${guide_dir}/*.svg ${guide_dir}/*.webp)
  file(COPY ${GUIDE} DESTINATION ${SITE}/${folder})
  foreach(picture ${pictures})
    get_filename_component(subfolder ${picture} DIRECTORY)
    file(COPY ${guide_dir}/${picture} DESTINATION ${SITE}/${folder}/${subfolder})
  endforeach()
endfunction()

# An icon, .../NAME-SIZE.png, drawn from the desktop icon packaging/NAME.svg.
function(draw_icon file)
  if(NOT file MATCHES "([^/]+)-([0-9]+)\\.png$")
    message(FATAL_ERROR "web/site-files.txt: ${file} is not named NAME-SIZE.png, as an icon drawn")
  endif()
  set(program ${CMAKE_MATCH_1})
  set(size ${CMAKE_MATCH_2})
  get_filename_component(folder ${SITE}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${SITE}/${file}
                          ${SOURCE}/packaging/${program}.svg
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rsvg-convert could not draw ${program}.svg at ${size} pixels")
  endif()
endfunction()

# A file as it is, at its path in the site.
function(copy_into_site source file)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing, for the site's ${file}")
  endif()
  configure_file(${source} ${SITE}/${file} COPYONLY)
endfunction()

# The site's files, each from where web/site-files.txt says; site_visit, site_read, ... hold
# each group's paths, and expected every path the site holds (the programs for a page without
# shared memory when they are built).
file(STRINGS ${web}/site-files.txt lines REGEX "^[^#]")
set(expected "")
foreach(group visit read worker server archive)
  set(site_${group} "")
endforeach()
foreach(line ${lines})
  if(NOT line MATCHES "^(visit|read|worker|server|archive) +([^ ]+) +([^ ]+)$")
    message(FATAL_ERROR "web/site-files.txt: not a line of a group, a path and an origin: ${line}")
  endif()
  set(group ${CMAKE_MATCH_1})
  set(file ${CMAKE_MATCH_2})
  set(from ${CMAKE_MATCH_3})
  list(APPEND site_${group} ${file})
  if(NOT group STREQUAL archive AND NOT (from MATCHES "^asyncify/" AND NOT ASYNCIFY_PROGRAMS))
    list(APPEND expected ${file})
  endif()
  if(group STREQUAL archive)
    # Put into the archive by the target zip.
  elseif(from MATCHES "^web/(.+)")
    copy_into_site(${web}/${CMAKE_MATCH_1} ${file})
  elseif(from MATCHES "^programs/(.+)")
    copy_into_site(${PROGRAMS}/${CMAKE_MATCH_1} ${file})
  elseif(from MATCHES "^asyncify/(.+)")
    if(ASYNCIFY_PROGRAMS)
      copy_into_site(${ASYNCIFY_PROGRAMS}/${CMAKE_MATCH_1} ${file})
    endif()
  elseif(from STREQUAL guide)
    copy_guide(${file})
  elseif(from STREQUAL drawn)
    draw_icon(${file})
  elseif(NOT from STREQUAL written)
    message(FATAL_ERROR "web/site-files.txt: ${file} comes from ${from}, which this script does not know")
  endif()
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

# The isolation headers (web/isolation-headers.txt) as each host reads them: a _headers file
# (Netlify, Cloudflare Pages), an .htaccess (Apache), and the service worker's table of them.
file(STRINGS ${web}/isolation-headers.txt header_lines REGEX "^[^#]")
set(headers_file "# Per gli host che leggono un file _headers (Netlify, Cloudflare Pages): la pagina parte subito,
# con la memoria condivisa che i programmi usano, senza passare dal suo service worker.
/*
")
set(htaccess "# Per Apache (molti spazi web di scuole e di provider): gli header di isolamento con cui la
# pagina parte subito, e i tipi dei file che Apache potrebbe non conoscere.
<IfModule mod_headers.c>
")
set(SITE_ISOLATION "{\n")
foreach(line ${header_lines})
  if(NOT line MATCHES "^([A-Za-z-]+): ([^\"']+)$")
    message(FATAL_ERROR "web/isolation-headers.txt: not a header as NAME: VALUE: ${line}")
  endif()
  string(APPEND headers_file "  ${CMAKE_MATCH_1}: ${CMAKE_MATCH_2}\n")
  string(APPEND htaccess "  Header always set ${CMAKE_MATCH_1} \"${CMAKE_MATCH_2}\"\n")
  string(APPEND SITE_ISOLATION "  '${CMAKE_MATCH_1}': '${CMAKE_MATCH_2}',\n")
endforeach()
string(APPEND htaccess "</IfModule>
AddType application/wasm .wasm
AddType application/manifest+json .webmanifest
")
string(APPEND SITE_ISOLATION "}")
file(WRITE ${SITE}/_headers "${headers_file}")
file(WRITE ${SITE}/.htaccess "${htaccess}")

# The service worker keeps the files of the first visit at its installation, its folder's
# address first, and those read later (the guide, the programs for a page without shared
# memory) as they are read, by their folders. The digest is of every file the page may ask
# for, these included, so that a rebuilt site (a new guide) is taken again even under the same
# version; not of the headers files, which only the server reads.
list(SORT site_visit)
set(SITE_FILES "'./'")
foreach(file ${site_visit})
  string(APPEND SITE_FILES ", '${file}'")
endforeach()
set(read_folders "")
foreach(file ${site_read})
  if(NOT file MATCHES "^([^/]+/)")
    message(FATAL_ERROR "web/site-files.txt: ${file}, read when asked, lies in no folder of such files")
  endif()
  list(APPEND read_folders "'${CMAKE_MATCH_1}'")
endforeach()
list(REMOVE_DUPLICATES read_folders)
string(REPLACE ";" ", " SITE_KEPT_AS_READ "${read_folders}")
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files ${site_server})
list(SORT files)
set(contents "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING ${digest} 0 12 SITE_DIGEST)
set(SITE_VERSION ${VERSION})
configure_file(${web}/sw.js ${SITE}/sw.js @ONLY)

# The site holds what web/site-files.txt lists, and nothing else (a folder of the list, its
# files).
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
foreach(file ${files})
  set(listed FALSE)
  foreach(entry ${expected})
    if(file STREQUAL entry OR (entry MATCHES "/$" AND file MATCHES "^${entry}"))
      set(listed TRUE)
    endif()
  endforeach()
  if(NOT listed)
    message(FATAL_ERROR "the site holds ${file}, which web/site-files.txt does not list")
  endif()
endforeach()
foreach(entry ${expected})
  if(NOT EXISTS ${SITE}/${entry})
    message(FATAL_ERROR "the site lacks ${entry}, which web/site-files.txt lists")
  endif()
endforeach()
