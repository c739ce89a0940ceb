# Shared build rules: warnings, sanitizers, and the helpers every module uses.

option(OV_WERROR "Treat warnings in our own code as errors" OFF)
if(DEFINED ENV{CI} AND "$ENV{CI}" STREQUAL "true")
  set(OV_WERROR ON)
endif()
option(OV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(OV_FUZZ "Build libFuzzer targets (needs clang)" OFF)
option(OV_BENCH "Build benchmarks" ON)

if(OV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Under fuzzing every library carries coverage, so the fuzzers see into the code they drive.
if(OV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(OV_WARNINGS -Wall -Wextra)
if(OV_WERROR)
  list(APPEND OV_WARNINGS -Werror)
endif()

# ov_warnings(target): our own code gets the strict warning set.
function(ov_warnings target)
  target_compile_options(${target} PRIVATE ${OV_WARNINGS})
endfunction()

# ov_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose public include root is the repository root, so code
# includes "platform/base/windef.h" and the like.
function(ov_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  ov_warnings(${name})
endfunction()

# ov_test(name SOURCES ... [DEPS ...] [LABELS ...])
# One GoogleTest executable, registered with CTest test by test.
function(ov_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} ov_testing_main)
  ov_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${A_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# ov_fuzzer(name SOURCES ... [DEPS ...]): a libFuzzer target, built only with OV_FUZZ.
function(ov_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT OV_FUZZ)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()

# ov_benchmark(name SOURCES ... [DEPS ...]): a Google Benchmark program under bench/.
function(ov_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT OV_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  ov_warnings(${name})
endfunction()

# ov_add_subfolders(): adds every immediate subfolder that has a CMakeLists.txt,
# so an area's modules join the build without editing a shared file.
function(ov_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
