# The invariants' test program. BW_ASSERT checks only in a checked build (Debug, and the sanitizer
# and fuzzing builds at any build type: runner/value/memory/invariant.h); the build CI runs
# (RelWithDebInfo) compiles the checks out. So that every run of the tests still breaks each
# invariant and sees it stop the program, each runner file that asserts one is compiled a second
# time with the checks on, and the program that holds the invariants' tests (every
# *_invariants_test.cpp, and invariant_test.cpp) links those checked copies ahead of the runner's
# libraries. A linker takes a member out of an archive only for a name nothing before it defined,
# so the unchecked copies stay out; for that each asserting file is kept out of its folder's unity
# batch, whose member would hold its neighbours' names too (bw_asserting_sources_alone, in every
# build).
#
# The asserting files are found when the build is configured: a file that asserts for the first
# time is checked once CMake runs again (a new file anywhere, or `cmake build`).

# The runner's library files with a BW_ASSERT.
function(bw_asserting_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/runner/*.cpp)
  list(FILTER sources EXCLUDE REGEX "(_test|_bench|_fuzz|/main|_main)\\.cpp$")
  set(result)
  foreach(source ${sources})
    file(STRINGS ${source} asserts REGEX "BW_ASSERT\\(" LIMIT_COUNT 1)
    if(asserts)
      list(APPEND result ${source})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every build keeps the asserting files out of their unity batches, not only one with the
# invariants' program: the batches are then the same whether the tests are built or not, so a
# helper name two neighbours of a batch share breaks the build CI runs as it would break the
# player's (`./dev run` builds without the tests).
function(bw_asserting_sources_alone)
  bw_asserting_sources(checked)
  if(checked)
    set_source_files_properties(${checked} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# The test files that break an invariant on purpose: they belong to this program alone.
set(BW_INVARIANT_TESTS_REGEX "invariants?_test\\.cpp$")

function(bw_invariants_program)
  bw_asserting_sources(checked)
  if(NOT checked)
    return()
  endif()
  # Not named as a floor's objects: the floor and name checks read the libraries' objects alone.
  # No precompiled header: the shared ones are made without the checks. No unity batches: files of
  # different folders would share one.
  add_library(bw_checked_copies OBJECT ${checked})
  target_link_libraries(bw_checked_copies PUBLIC bw_platform)
  target_compile_definitions(bw_checked_copies PRIVATE BW_CHECKS)
  bw_warnings(bw_checked_copies)
  if(BW_CI)
    target_compile_options(bw_checked_copies PRIVATE -O1)
  endif()

  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/runner/*_test.cpp)
  list(FILTER tests INCLUDE REGEX "${BW_INVARIANT_TESTS_REGEX}")
  add_executable(test_invariants ${tests} ${CMAKE_SOURCE_DIR}/tests/support/main.cpp
    $<TARGET_OBJECTS:bw_checked_copies>)
  target_compile_definitions(test_invariants PRIVATE BW_CHECKS)
  target_link_libraries(test_invariants PRIVATE bw_testsupport bw_game GTest::gtest)
  bw_warnings(test_invariants)
  if(BW_CI)
    target_compile_options(test_invariants PRIVATE -O0)
  endif()
  bw_add_test(invariants test_invariants)
endfunction()
