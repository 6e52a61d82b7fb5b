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

# Where the include trees of the platform modules live, and the module list.
set(VELMORA_MODULE_HEADERS ${CMAKE_BINARY_DIR}/ModuleHeaders)
set(VELMORA_MODULE_LIST ${CMAKE_BINARY_DIR}/Modules.txt)
file(WRITE ${VELMORA_MODULE_LIST} "")

# velmora_platform_library(Core SOURCES ... DEPENDS ... PRIVATE ...): the
# static library PlatformCore, whose headers are included as "Core/String.h".
# Its dependents see only its public headers: an include tree in the build
# folder links every header of Platform/Core except those below a Private/
# folder (a new header appears at the next build, the glob is checked then).
# The module's own sources see its real folder. DEPENDS are the public
# dependencies; the layering check reads them from the module list.
function(velmora_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE" ${ARGN})
  set(module_dir ${CMAKE_SOURCE_DIR}/Platform/${name})
  set(public_root ${VELMORA_MODULE_HEADERS}/Public/${name})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${module_dir} ${module_dir}/*.h)
  list(FILTER headers EXCLUDE REGEX "(^|/)Private/")
  file(REMOVE_RECURSE ${public_root})
  foreach(header ${headers})
    get_filename_component(header_dir ${public_root}/${name}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${header_dir})
    file(CREATE_LINK ${module_dir}/${header} ${public_root}/${name}/${header} SYMBOLIC)
  endforeach()

  add_library(Platform${name} STATIC ${ARG_SOURCES})
  target_include_directories(Platform${name} PUBLIC ${public_root})
  velmora_private_headers(Platform${name} ${name})
  target_link_libraries(Platform${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE})
  velmora_declare_module(${name} Platform/${name} ${ARG_DEPENDS} ${ARG_PRIVATE})
endfunction()

# velmora_private_headers(Target Module): Target's sources see the whole folder
# of Platform/Module, Private/ included, ahead of its public headers. For the
# module itself and for the few tests of a module's private classes.
function(velmora_private_headers target name)
  set(private_root ${VELMORA_MODULE_HEADERS}/Private/${name})
  file(MAKE_DIRECTORY ${private_root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/Platform/${name} ${private_root}/${name} SYMBOLIC)
  target_include_directories(${target} BEFORE PRIVATE ${private_root})
endfunction()

# velmora_declare_module(Name Folder Libraries...): one line of the module
# list that the layering check reads: the module, its source folder and the
# platform modules it may include (other libraries are left out).
function(velmora_declare_module name folder)
  set(modules "")
  foreach(item ${ARGN})
    if(item MATCHES "^Platform(.+)$")
      list(APPEND modules ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(JOIN modules " " modules)
  file(APPEND ${VELMORA_MODULE_LIST} "${name}\t${folder}\t${modules}\n")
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
