# What makes a build cheaper without changing what it builds or what the tests check.

# The linker: mold, else lld, else the compiler's own. Every program links the runner's archives
# with their debug information, which the default linker takes seconds over each time.
find_program(BW_MOLD mold)
find_program(BW_LLD ld.lld)
if(BW_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(BW_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# A CI build is one cold build followed by one test run, so it keeps only what that run uses:
# - debug information as line tables (-g1): a crash's backtrace still names files and lines;
# - the test programs' own code unoptimised: the runner and game libraries the tests exercise stay
#   at the build type's level, and the test bodies, mostly assertion macros, cost a third as much;
# - precompiled headers, one for the libraries and one that every test program shares.
# ccache keeps working with it, but the precompiled header names its build folder, so a cache
# shared between checkouts hits less often: developers' builds leave it off.
option(BW_CI "Build as CI does: line tables only, test code unoptimised, precompiled headers" OFF)

# Headers nearly every library file or test file parses; a header here must not depend on a macro
# its includer defines first.
set(BW_PCH_STANDARD <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <memory> <string>
    <string_view> <vector>)
set(BW_PCH_RUNNER
    ${CMAKE_SOURCE_DIR}/runner/value/memory/runtime_error.h
    ${CMAKE_SOURCE_DIR}/runner/value/heap/rvalue_copy.h
    ${CMAKE_SOURCE_DIR}/runner/value/memory/runtime_hooks.h
    ${CMAKE_SOURCE_DIR}/runner/value/objects/function_registry.h)

if(BW_CI)
  add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
  if(BW_CCACHE)
    # ccache hashes the precompiled header itself (-fpch-preprocess) rather than refusing it.
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${BW_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    add_compile_options(-fpch-preprocess)
  endif()
endif()

# The target that owns a precompiled header shared by others; REUSE_FROM needs the same flags on
# both, so it takes the same libraries and options as the targets that reuse it.
function(bw_pch_owner name)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(WRITE ${source} "")
  add_library(${name} OBJECT ${source})
  bw_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# A runner or game library, or a program that only the tests start (cmake/programs.cmake):
# compiled with the libraries' shared precompiled header. In a CI build they are compiled at -O1,
# which takes about half the compile time of -O2: the tests spend their time in the C library and
# the software renderer, not in the libraries' own code. Developers' builds, the benchmarks and the
# game as shipped keep the build type's level.
function(bw_library_options target)
  if(BW_CI)
    target_compile_options(${target} PRIVATE -O1)
    target_precompile_headers(${target} REUSE_FROM bw_library_pch)
  endif()
endfunction()

# A test program: its own code unoptimised and the test programs' shared precompiled header. Its
# unity batches are twice the libraries' size: each batch compiles once the inline functions and
# templates its tests share, which at -O0 is most of a test file's compile time (about a fifth less
# for the game's tests), and a test program's files need no batch of their own to keep two cores busy.
function(bw_test_options target)
  if(BW_CI)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 24)
    target_compile_options(${target} PRIVATE -O0)
    if(NOT target STREQUAL bw_test_pch AND TARGET bw_test_pch)
      target_precompile_headers(${target} REUSE_FROM bw_test_pch)
    endif()
  endif()
endfunction()

# Test files whose own code is the loop: the collector's marking stress test checks every slice of
# thousands against a model graph it walks itself, and unoptimised that walk took a minute of a CI
# run where the collector under test took a second. They are compiled at the libraries' level in
# a CI build as well; what they check is the same at any level.
set(BW_OPTIMISED_TEST_SOURCES runner/value/objects/gc_marking_stress_test.cpp)

if(BW_CI)
  foreach(source ${BW_OPTIMISED_TEST_SOURCES})
    # A file with options of its own leaves its unity batch; the test programs' precompiled
    # header, made at -O0, does not fit it.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${source} PROPERTIES COMPILE_OPTIONS -O1
      SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  endforeach()
  bw_pch_owner(bw_library_pch bw_deps)
  target_compile_options(bw_library_pch PRIVATE -O1)
  target_precompile_headers(bw_library_pch PRIVATE ${BW_PCH_STANDARD} ${BW_PCH_RUNNER})
  if(BW_TESTS)
    bw_pch_owner(bw_test_pch bw_testsupport bw_game GTest::gtest)
    bw_test_options(bw_test_pch)
    target_precompile_headers(bw_test_pch PRIVATE <gtest/gtest.h> ${BW_PCH_STANDARD} ${BW_PCH_RUNNER})
  endif()
endif()

# How the long test programs run (bw_add_test): the end-to-end tests, which start the real
# programs, and the game's tests take minutes where every other program takes seconds, so parallel
# ctest starts them first (COST) rather than leaving one to run alone at the end. Both also run as
# shards of whole suites side by side: each end-to-end test starts its own processes in folders of
# its own, and each game test world puts the process-wide random generator back as it found it, so
# no suite's results depend on the suites another shard runs.
function(bw_test_schedule name shards cost)
  set(count 1)
  set(first 0)
  if(name STREQUAL "tests")
    # Six: with four, suites dealt round were left with one shard holding the census, the populated
    # floors, the variants, the installed game, the end signals and the first minutes' walk, the
    # longest entry of the run by half a minute.
    set(count 6)
    set(first 100)
  elseif(name STREQUAL "game")
    # The game's tests, one program: four shards of well under a minute each, which fill in beside
    # the longer entries.
    set(count 4)
    set(first 50)
  endif()
  set(${shards} ${count} PARENT_SCOPE)
  set(${cost} ${first} PARENT_SCOPE)
endfunction()
