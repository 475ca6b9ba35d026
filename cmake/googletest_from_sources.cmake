# GoogleTest for a Windows or WebAssembly build made on Linux: no package holds it built for
# those, so it is built here from the sources that the system's GoogleTest package ships.
set(googletest_sources /usr/src/googletest
    CACHE PATH "GoogleTest's sources, built for a cross build")
if(NOT EXISTS ${googletest_sources}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are not in ${googletest_sources}: install libgtest-dev")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${googletest_sources} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set(GTest_FOUND TRUE)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)  # listed when ctest runs, under wine
