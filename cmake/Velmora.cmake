# Shared build rules: warnings, sanitizers, ccache, and helpers for the
# platform libraries, tests and benchmarks.

option(VELMORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

find_program(VELMORA_CCACHE ccache)
if(VELMORA_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VELMORA_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${VELMORA_CCACHE})
endif()

option(VELMORA_WERROR "Treat compiler warnings as errors" OFF)

add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(VELMORA_WERROR)
  add_compile_options(-Werror)
endif()
if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/VelmoraSettings.cmake OPTIONAL)

# A sanitizer compile of a source heavy with Asio and Beast takes up to about
# 4 GB: whatever the job count, such compiles run at most one per 5 GB of the
# memory free at configure time (Ninja).
cmake_host_system_information(RESULT velmora_free_mib QUERY AVAILABLE_PHYSICAL_MEMORY)
math(EXPR velmora_heavy_jobs "${velmora_free_mib} / 5120")
if(velmora_heavy_jobs LESS 1)
  set(velmora_heavy_jobs 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS velmora_heavy=${velmora_heavy_jobs})

# velmora_heavy_compile(Target): the target's sources compile in that pool.
function(velmora_heavy_compile target)
  set_property(TARGET ${target} PROPERTY JOB_POOL_COMPILE velmora_heavy)
endfunction()

function(velmora_add_if_present dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# velmora_platform_library(Core SOURCES ... DEPENDS ...): the static library
# PlatformCore; headers are included as "Core/String.h" from Platform/.
function(velmora_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE" ${ARGN})
  add_library(Platform${name} STATIC ${ARG_SOURCES})
  target_include_directories(Platform${name} PUBLIC ${CMAKE_SOURCE_DIR}/Platform)
  target_link_libraries(Platform${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE})
endfunction()

# velmora_test(Name SOURCES ... LIBS ...): one GoogleTest program whose tests
# ctest runs one by one.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_LIBS MATCHES "PlatformAutomationMain")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VELMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# velmora_benchmark(Name SOURCES ... LIBS ...)
function(velmora_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# velmora_client_test(Name SOURCES ...): a test that runs the built client
# program against the built local server (both paths given to it), with the
# end-to-end and server test support.
function(velmora_client_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  find_package(nlohmann_json 3 REQUIRED)
  set(test_support ${CMAKE_SOURCE_DIR}/Tests/Support)
  set(end_to_end_support ${CMAKE_SOURCE_DIR}/Tests/EndToEnd/Support)
  velmora_test(${name}
    SOURCES ${ARG_SOURCES} ${end_to_end_support}/ClientRun.cpp ${test_support}/ChildProcess.cpp ${test_support}/ServerProcess.cpp
    LIBS VelmoraTestClient nlohmann_json::nlohmann_json Threads::Threads)
  velmora_link_module(${name})
  target_include_directories(${name} PRIVATE ${end_to_end_support} ${test_support} ${CMAKE_SOURCE_DIR}/Tests/TestServer)
  target_compile_definitions(${name} PRIVATE
    VELMORA_CLIENT_PROGRAM="$<TARGET_FILE:Velmora>"
    VELMORA_TEST_SERVER="$<TARGET_FILE:VelmoraTestServer>"
    BOOST_BEAST_USE_STD_STRING_VIEW
    BOOST_ASIO_NO_DEPRECATED)
  add_dependencies(${name} Velmora VelmoraTestServer)
endfunction()
