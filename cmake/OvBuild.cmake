# Shared build rules: warnings, sanitizers, and the helpers every module uses.

option(OV_WERROR "Treat warnings in our own code as errors" OFF)
if(DEFINED ENV{CI} AND "$ENV{CI}" STREQUAL "true")
  set(OV_WERROR ON)
endif()
option(OV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(OV_FUZZ "Build libFuzzer targets (needs clang)" OFF)
option(OV_BENCH "Build benchmarks" ON)

option(OV_TSAN "Build with ThreadSanitizer (not with OV_SANITIZE)" OFF)

if(OV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Sanitized programs are only ever run from the build tree: linking them at a fixed address
  # drops the dynamic relocations, about a quarter of each test program's size.
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
endif()
if(OV_TSAN)
  if(OV_SANITIZE)
    message(FATAL_ERROR "OV_TSAN and OV_SANITIZE cannot be on together")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Test programs link what they test statically; compressed debug sections keep each build
# tree a few gigabytes smaller.
add_link_options(-Wl,--compress-debug-sections=zlib)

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

# The include root that everything but the layer sees: the repository's folders
# as they are, except platform/, of which only the modules' public headers show
# (links to them; src/, tests/ and fuzz/ are left out). So system code, tools
# and tests include "platform/base/windef.h" and "core/data/Rin.h" alike, and
# cannot reach a module's internals. Remade at each configure; a header added
# or removed under platform/ configures again.
set(OV_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)
function(ov_stage_include_root)
  # Links are removed, never followed: they point into the source tree.
  if(IS_DIRECTORY ${OV_INCLUDE_ROOT})
    file(GLOB staged LIST_DIRECTORIES true ${OV_INCLUDE_ROOT}/*)
    foreach(entry IN LISTS staged)
      if(IS_SYMLINK ${entry})
        file(REMOVE ${entry})
      endif()
    endforeach()
    file(REMOVE_RECURSE ${OV_INCLUDE_ROOT}/platform)
  endif()
  file(MAKE_DIRECTORY ${OV_INCLUDE_ROOT})
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/*)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${entry} AND NOT entry MATCHES "^(platform|build|\\..*)$")
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${OV_INCLUDE_ROOT}/${entry} SYMBOLIC)
    endif()
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/platform/*.h)
  foreach(header IN LISTS headers)
    if(NOT header MATCHES "/(src|tests|fuzz)/")
      get_filename_component(folder ${OV_INCLUDE_ROOT}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${OV_INCLUDE_ROOT}/${header} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# ov_layer_internals(target): a target of the layer (defined under platform/)
# also sees the repository root, so its sources and tests reach src/ files.
function(ov_layer_internals target)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/platform/" at)
  if(at EQUAL 0)
    target_include_directories(${target} PRIVATE ${OV_INCLUDE_ROOT} ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# ov_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose public include root is OV_INCLUDE_ROOT. Host libraries
# go in PRIVATE_DEPS: their headers stay with the module.
function(ov_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${OV_INCLUDE_ROOT})
  ov_layer_internals(${name})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  ov_warnings(${name})
endfunction()

# ov_test(name SOURCES ... [DEPS ...] [LABELS ...] [COST seconds] [PROPERTIES ...])
# One GoogleTest executable, registered with CTest test by test. COST: about
# how long its longest test takes, so that a run without timings of its own
# (a clean clone) starts the long ones first. PROPERTIES: further test
# properties for every test of it (a fixture built once per run, say).
function(ov_test name)
  cmake_parse_arguments(A "" "COST" "SOURCES;DEPS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} ov_testing_main)
  ov_layer_internals(${name})
  ov_warnings(${name})
  set(properties)
  if(A_LABELS)
    list(APPEND properties LABELS "${A_LABELS}")
  endif()
  if(A_COST)
    list(APPEND properties COST ${A_COST})
  endif()
  list(APPEND properties ${A_PROPERTIES})
  include(GoogleTest)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    # Value names only: a value printed as bytes would make a new test name every build.
    NO_PRETTY_VALUES
    PROPERTIES ${properties}
    DISCOVERY_TIMEOUT 60)
endfunction()

# ov_fuzzer(name SOURCES ... [DEPS ...] [SEEDS folder]
#           [SEEDER target | sources... | script.sh [SEEDER_DEPS ...] [SEEDER_ARGS ...]
#            [SEEDER_NEEDS ...]])
# A libFuzzer target, built only with OV_FUZZ. Its seeds are made at build time
# in <name>_seeds beside it, where the fuzz run finds them: the files of SEEDS
# (hand-written inputs in the source folder), and what SEEDER writes when run
# as `SEEDER <seed folder> SEEDER_ARGS...` (a program of ours that writes the
# format with the project's own writers; sources are built into seed_<name>,
# linked with SEEDER_DEPS; a script runs with bash). SEEDER_NEEDS: targets and files it reads.
function(ov_fuzzer name)
  cmake_parse_arguments(A "" "SEEDS" "SOURCES;DEPS;SEEDER;SEEDER_DEPS;SEEDER_ARGS;SEEDER_NEEDS"
                        ${ARGN})
  if(NOT OV_FUZZ)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  ov_layer_internals(${name})
  if(NOT A_SEEDS AND NOT A_SEEDER)
    return()
  endif()
  set(seeds ${CMAKE_CURRENT_BINARY_DIR}/${name}_seeds)
  set(commands COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds}
               COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds})
  set(inputs)
  if(A_SEEDS)
    file(GLOB hand CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_SEEDS}/*)
    list(APPEND inputs ${hand})
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_directory
         ${CMAKE_CURRENT_SOURCE_DIR}/${A_SEEDS} ${seeds})
  endif()
  if(A_SEEDER)
    list(GET A_SEEDER 0 seeder)
    if(seeder MATCHES "\\.sh$")
      set(seeder ${CMAKE_CURRENT_SOURCE_DIR}/${seeder})
      list(APPEND inputs ${seeder})
      set(seeder bash ${seeder})
    else()
      if(NOT TARGET ${seeder})
        set(seeder seed_${name})
        add_executable(${seeder} ${A_SEEDER})
        target_link_libraries(${seeder} PRIVATE ${A_SEEDER_DEPS})
        ov_layer_internals(${seeder})
      endif()
      list(APPEND inputs ${seeder})
    endif()
    list(APPEND commands COMMAND ${seeder} ${seeds} ${A_SEEDER_ARGS})
  endif()
  add_custom_command(OUTPUT ${seeds}.stamp ${commands}
    COMMAND ${CMAKE_COMMAND} -E touch ${seeds}.stamp
    DEPENDS ${inputs} ${A_SEEDER_NEEDS}
    COMMENT "Seeds for ${name}" VERBATIM)
  add_custom_target(seeds_${name} DEPENDS ${seeds}.stamp)
  add_dependencies(${name} seeds_${name})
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
# so an area's modules join the build without editing a shared file (a new one
# configures again). A subfolder with C or C++ sources but no CMakeLists.txt is
# an error; one with data only (texts, a corpus) is left alone.
function(ov_add_subfolders)
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    set(folder ${CMAKE_CURRENT_SOURCE_DIR}/${child})
    if(NOT IS_DIRECTORY ${folder})
      continue()
    endif()
    if(EXISTS ${folder}/CMakeLists.txt)
      add_subdirectory(${child})
    else()
      file(GLOB_RECURSE code ${folder}/*.cpp ${folder}/*.h ${folder}/*.c)
      if(code)
        message(FATAL_ERROR "${folder} holds sources but no CMakeLists.txt")
      endif()
    endif()
  endforeach()
endfunction()

# ov_plugin_host(target): a test program that loads the family's library
# files (plug-ins, the transfer library) and offers them what they bind at
# load time: the layer, the settings library and the manager's records.
function(ov_plugin_host target)
  set(offered ${ARGN} pl_net pl_shell pl_ras pl_aol pl_profile ov_netvcmn ov_netvora_records pl_afxwin pl_afx pl_user
    pl_fs pl_kernel pl_base pl_dll)
  set(whole "LINKER:--whole-archive")
  foreach(lib IN LISTS offered)
    list(APPEND whole "$<TARGET_FILE:${lib}>")
  endforeach()
  list(APPEND whole "LINKER:--no-whole-archive")
  target_link_options(${target} PRIVATE ${whole})
  # Link options name the archives' files only: build them first.
  add_dependencies(${target} ${offered})
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()
