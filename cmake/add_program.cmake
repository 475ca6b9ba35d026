# add_program(NAME SOURCES ... [LINKS ...]): one of the two programs, built as a library
# NAME_lib of its whole dialogue (SOURCES, linked with LINKS), so that the tests drive it
# in-process, and a thin executable NAME from the folder's main.cpp (in the browser build, a
# factory named after it: web/emscripten.cmake).
function(add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "SOURCES;LINKS")
  add_library(${name}_lib STATIC ${program_SOURCES})
  target_link_libraries(${name}_lib PUBLIC ${program_LINKS})

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_lib)
  if(EMSCRIPTEN)
    web_program(${name})
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()
