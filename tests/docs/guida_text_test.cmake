# Run by ctest: renders SOURCE with CONVERTER into OUTPUT, 40 columns wide, and compares it with
# EXPECTED, which holds the text with plain line feeds and no byte-order mark (the CR LF line
# ends are checked on the zip's guida.txt by .ci/windows.sh).
cmake_minimum_required(VERSION 3.20)
if(NOT CMARK_GFM OR NOT EXISTS "${CMARK_GFM}")
  message("no cmark-gfm to render the guide (Debian package cmark-gfm)")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DCMARK_GFM=${CMARK_GFM} -DSOURCE=${SOURCE}
                        -DOUTPUT=${OUTPUT} -DWIDTH=40 -P ${CONVERTER}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the converter failed on ${SOURCE}")
endif()
file(READ ${OUTPUT} text)
string(ASCII 239 187 191 bom)
string(FIND "${text}" "${bom}" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "${OUTPUT} does not start with a UTF-8 byte-order mark")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "${bom}" "" text "${text}")
file(READ ${EXPECTED} expected)
if(NOT text STREQUAL expected)
  message(FATAL_ERROR "${OUTPUT} is not ${EXPECTED}")
endif()
