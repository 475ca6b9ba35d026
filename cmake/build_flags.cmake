# The compiler's flags of every target of ours, each list written once: the warnings (errors
# with -DWERROR=ON) and the arithmetic's rounding, and the sanitizers (-DSANITIZE=ON, FUZZ=ON).
# Code that is not ours, such as GoogleTest built from its sources, keeps the flags of its own.

# Every rounding step is pinned by the arithmetic rules: no contraction into fused
# multiply-adds, and never any fast-math, in each compiler's own spelling.
add_library(our_warnings INTERFACE)
if(MSVC)
  target_compile_options(our_warnings INTERFACE /W4 /fp:precise $<$<BOOL:${WERROR}>:/WX>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(our_warnings INTERFACE /clang:-ffp-contract=off)
  endif()
else()
  target_compile_options(our_warnings INTERFACE -Wall -Wextra -Wpedantic -ffp-contract=off
                         -fno-fast-math $<$<BOOL:${WERROR}>:-Werror>)
endif()

# AddressSanitizer and UndefinedBehaviorSanitizer, compiled and linked in; the fuzz build has
# them too, with the fuzzer's coverage everywhere (its driver is linked into the targets alone).
add_library(our_sanitizers INTERFACE)
if(SANITIZE OR FUZZ)
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                 -fno-omit-frame-pointer)
  target_compile_options(our_sanitizers INTERFACE ${sanitizers}
                         $<$<BOOL:${FUZZ}>:-fsanitize=fuzzer-no-link>)
  target_link_options(our_sanitizers INTERFACE ${sanitizers})
endif()

# use_our_flags(DIRECTORY): both lists on every target that compiles or links code, in
# DIRECTORY and in those below it that are of our source tree. It is called once all targets
# are there, so that no target of ours can go without them: results depend on the rounding.
function(use_our_flags directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE our_warnings our_sanitizers)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${subdirectory}" NORMALIZE ours)
    if(ours)
      use_our_flags(${subdirectory})
    endif()
  endforeach()
endfunction()

# The fuzzer's tracing of comparisons steers it through the code under test; where it would
# only take time, fuzz builds leave it out with this flag.
set(no_cmp_tracing -fno-sanitize-coverage=trace-cmp)

# hot_loops(FILE ...): the sources of the current folder whose loops run over thousands of
# samples, pixels, digits or rows, where the tracing of their counters would take most of a
# fuzz build's time; their branches are still covered edge by edge. Each folder names its own.
function(hot_loops)
  if(FUZZ)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS ${no_cmp_tracing})
  endif()
endfunction()
