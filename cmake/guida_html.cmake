# Run by the guida target: cmake -DCMARK_GFM=... -DSOURCE=docs/guida.md -DOUTPUT_DIR=... -P this.
# Writes OUTPUT_DIR/guida.html, a whole page around cmark-gfm's HTML, and copies beside it every
# picture the guide shows; a picture that is not beside the Markdown stops the build.
execute_process(COMMAND ${CMARK_GFM} --to html --extension table ${SOURCE} OUTPUT_VARIABLE body
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark-gfm failed on ${SOURCE}")
endif()
get_filename_component(source_dir ${SOURCE} DIRECTORY)
file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
string(REGEX MATCHALL "<img src=\"[^\"]*\"" images "${body}")
foreach(image ${images})
  string(REGEX REPLACE "^<img src=\"([^\"]*)\"$" "\\1" picture "${image}")
  if(picture MATCHES "^[a-z]+:" OR picture MATCHES "/")
    message(FATAL_ERROR "the guide's picture ${picture} is not a file beside it")
  endif()
  if(NOT EXISTS ${source_dir}/${picture})
    message(FATAL_ERROR "the guide shows ${picture}, which is not in ${source_dir}")
  endif()
  file(COPY ${source_dir}/${picture} DESTINATION ${OUTPUT_DIR})
endforeach()
file(WRITE ${OUTPUT_DIR}/guida.html "<!DOCTYPE html>
<html lang=\"it\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>Guida a urna e scelta</title>
<style>
body { max-width: 48em; margin: 0 auto; padding: 1em; font-family: sans-serif; line-height: 1.5; }
img { max-width: 100%; height: auto; }
img[src*=\"phone\"] { max-width: 20em; }
pre { overflow-x: auto; background: #f4f4f4; padding: 0.5em; }
code { background: #f4f4f4; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 0.2em 0.5em; }
</style>
</head>
<body>
${body}</body>
</html>
")
