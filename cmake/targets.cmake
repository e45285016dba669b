# Helpers that turn the folder layout into targets. Sources are found by glob, so adding a file
# to a folder needs no edit here; CONFIGURE_DEPENDS makes the build notice new files.

# Our code builds without a warning; CI's build (BW_CI) makes any new one an error, so that it
# fails the run where it appears.
function(bw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(BW_CI)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Collects a folder's library sources: every .cpp that is not a test, benchmark, fuzzer or entry.
function(bw_folder_sources out)
  set(result)
  foreach(folder ${ARGN})
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER files EXCLUDE REGEX "(_test|_bench|_fuzz|/main|_main)\\.cpp$")
    list(APPEND result ${files})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(bw_library name)
  bw_folder_sources(sources ${ARGN})
  if(NOT sources)
    # A library whose folders are still empty: keep the target so dependents link.
    set(empty ${CMAKE_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "")
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
  bw_warnings(${name})
  bw_library_options(${name})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${BW_UNITY} UNITY_BUILD_BATCH_SIZE 12)
endfunction()

# The runner's objects, one object library per folder (per layer of a layered folder), named
# bw_<folder>_objects: a unity batch never spans two folders, so the floor check can tell from an
# object which folder it was compiled from.
function(bw_folder_objects out folder)
  bw_folder_sources(sources ${folder})
  string(REPLACE "/" "_" name "bw_${folder}_objects")
  if(NOT sources)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  add_library(${name} OBJECT ${sources})
  target_link_libraries(${name} PUBLIC bw_platform)
  bw_warnings(${name})
  bw_library_options(${name})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${BW_UNITY} UNITY_BUILD_BATCH_SIZE 12)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# A floor's library: the objects of its folders, standing on the libraries of the floors below
# (BELOW), which it links PUBLIC and nothing else.
function(bw_floor_library name)
  cmake_parse_arguments(arg "" "" "FOLDERS;BELOW" ${ARGN})
  set(objects)
  foreach(folder ${arg_FOLDERS})
    bw_folder_objects(target ${folder})
    if(target)
      list(APPEND objects $<TARGET_OBJECTS:${target}>)
    endif()
  endforeach()
  add_library(${name} STATIC ${objects})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_link_libraries(${name} PUBLIC ${arg_BELOW})
endfunction()

# A program per floor's library that links every object of it against the floors below alone: the
# build fails when one of the library's objects uses a name only a higher floor defines.
function(bw_floor_link_check)
  set(main ${CMAKE_BINARY_DIR}/bw_floor_link_check_main.cpp)
  file(WRITE ${main} "int main() { return 0; }\n")
  foreach(library ${ARGN})
    add_executable(bw_floor_link_check_${library} ${main})
    target_link_libraries(bw_floor_link_check_${library} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()
endfunction()

# The CTest entry of a test program, or, for a program that runs much longer than the others, one
# entry per shard of its test suites, named NAME-IofN (bw_test_schedule): whole suites, so that a
# suite's set-up runs in one process only (tests/support/suite_shard.h).
function(bw_add_test name program)
  bw_test_schedule(${name} shards cost)
  set(env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;BW_BUILD_DIR=${CMAKE_BINARY_DIR}")
  if(shards LESS 2)
    add_test(NAME ${name} COMMAND ${program} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES COST ${cost} ENVIRONMENT "${env}")
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test ${name}-${number}of${shards})
    add_test(NAME ${test} COMMAND ${program} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${test} PROPERTIES COST ${cost}
      ENVIRONMENT "${env};BW_SUITE_SHARDS=${shards};BW_SUITE_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# One test program per folder; a folder split into sub-folders (ARGN) gets one program for all of
# them, named for the folder.
function(bw_test_program folder)
  set(tests)
  foreach(part ${folder} ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${part}/*_test.cpp)
    # The tests that break an invariant run in the checked program (cmake/invariants.cmake).
    list(FILTER found EXCLUDE REGEX "${BW_INVARIANT_TESTS_REGEX}")
    list(APPEND tests ${found})
  endforeach()
  if(NOT tests)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${folder}")
  add_executable(${name} ${tests} ${CMAKE_SOURCE_DIR}/tests/support/main.cpp)
  target_link_libraries(${name} PRIVATE bw_testsupport bw_game GTest::gtest)
  bw_warnings(${name})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${BW_UNITY} UNITY_BUILD_BATCH_SIZE 12)
  bw_test_options(${name})
  bw_add_test(${folder} ${name})
endfunction()

# The game's routines enter the routine table from static registrations in their own files, which
# nothing else refers to: programs that run game code take every object of the game library.
function(bw_link_game target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,bw_game>")
endfunction()

# The game's source folders at any depth: game/ itself and every folder below it except
# game/programs (program entries) and game/data (the data file's sources).
function(bw_game_folders out)
  file(GLOB_RECURSE dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*)
  set(result game)
  foreach(dir ${dirs})
    if(IS_DIRECTORY ${dir})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
      if(NOT rel MATCHES "^game/(programs|data)(/|$)")
        list(APPEND result ${rel})
      endif()
    endif()
  endforeach()
  list(SORT result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# One test program for the whole game layer (every game folder's *_test.cpp, at any depth).
function(bw_game_test_program)
  bw_game_folders(folders)
  set(tests)
  foreach(folder ${folders})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*_test.cpp)
    list(APPEND tests ${found})
  endforeach()
  if(NOT tests)
    return()
  endif()
  add_executable(game_tests ${tests} ${CMAKE_SOURCE_DIR}/tests/support/main.cpp)
  target_link_libraries(game_tests PRIVATE bw_testsupport GTest::gtest)
  bw_link_game(game_tests)
  bw_warnings(game_tests)
  set_target_properties(game_tests PROPERTIES UNITY_BUILD ${BW_UNITY} UNITY_BUILD_BATCH_SIZE 12)
  bw_test_options(game_tests)
  bw_add_test(game game_tests)
endfunction()

function(bw_bench_program)
  file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  # bench/programs holds whole runner programs that benchmarks start, not benchmarks.
  list(FILTER benches EXCLUDE REGEX "/bench/programs/")
  if(NOT benches)
    return()
  endif()
  add_executable(bw_bench ${benches})
  # Lua 5.4 is the peer of the container benchmarks (its tables, through the C interface).
  pkg_check_modules(BW_BENCH_LUA REQUIRED IMPORTED_TARGET lua5.4)
  bw_link_game(bw_bench)
  # Test support: the dungeon benchmark times floor builds in a variant of the game's data file.
  target_link_libraries(bw_bench PRIVATE bw_datawin bw_testsupport benchmark::benchmark benchmark::benchmark_main
    PkgConfig::BW_BENCH_LUA)
  bw_warnings(bw_bench)
  add_executable(brasswick_bunnymark ${CMAKE_SOURCE_DIR}/bench/programs/bunnymark_main.cpp)
  target_link_libraries(brasswick_bunnymark PRIVATE bw_runner)
  bw_warnings(brasswick_bunnymark)
  add_dependencies(bw_bench brasswick_bunnymark)
  # The start-up benchmark preloads it into the programs it starts, to end each at its first frame.
  add_library(bw_first_frame_exit MODULE ${CMAKE_SOURCE_DIR}/bench/programs/first_frame_exit.cpp)
  target_link_libraries(bw_first_frame_exit PRIVATE ${CMAKE_DL_LIBS})
  set_target_properties(bw_first_frame_exit PROPERTIES PREFIX "lib")
  add_dependencies(bw_bench bw_first_frame_exit brasswick brasswick_sample sample_data game_data)
  # tools/start_up_timeline.py preloads it beside the one above, to mark the start-up's SDL calls.
  add_library(bw_start_up_marks MODULE ${CMAKE_SOURCE_DIR}/bench/programs/start_up_marks.cpp)
  target_link_libraries(bw_start_up_marks PRIVATE ${CMAKE_DL_LIBS})
  set_target_properties(bw_start_up_marks PROPERTIES PREFIX "lib")
  add_dependencies(bw_bench bw_start_up_marks)
endfunction()

# libFuzzer targets: every *_fuzz.cpp becomes its own program (configure with CXX=clang++).
function(bw_fuzz_targets)
  file(GLOB_RECURSE fuzzers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/runner/*_fuzz.cpp
       ${CMAKE_SOURCE_DIR}/tools/*_fuzz.cpp ${CMAKE_SOURCE_DIR}/game/*_fuzz.cpp)
  foreach(src ${fuzzers})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src} ${CMAKE_SOURCE_DIR}/tests/fuzz/sanitizer_options.cpp)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
    # The game's fuzzers run its routines, so every routine's registration is linked in; they load
    # the routine table in process through the data-file writer, which the writer's own fuzzers
    # exercise.
    if(src MATCHES "/game/")
      bw_link_game(${name})
    else()
      target_link_libraries(${name} PRIVATE bw_game)
    endif()
    if(src MATCHES "/tools/" OR src MATCHES "/game/")
      target_link_libraries(${name} PRIVATE bw_datawin)
    endif()
  endforeach()
endfunction()
