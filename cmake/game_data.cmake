# The game's data file: datawin writes it from the manifest in game/data, numbering code entries
# by the game's routine table (which bw_game_routines lists), beside the program as data.win,
# with the audio group files next to it.

add_executable(bw_game_routines game/programs/routine_names_main.cpp)
bw_link_game(bw_game_routines)
bw_warnings(bw_game_routines)

file(GLOB BW_GAME_DATA_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/data/*.json
     ${CMAKE_SOURCE_DIR}/game/data/shaders/*)
set(BW_GAME_ROUTINE_LIST ${CMAKE_BINARY_DIR}/game_routines.txt)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data.win ${CMAKE_BINARY_DIR}/audiogroup1.dat
                          ${CMAKE_BINARY_DIR}/audiogroup2.dat ${BW_GAME_ROUTINE_LIST}
  COMMAND bw_game_routines ${BW_GAME_ROUTINE_LIST}
  COMMAND datawin build ${CMAKE_SOURCE_DIR}/game/data/game.json ${CMAKE_BINARY_DIR}/data.win
          -routines ${BW_GAME_ROUTINE_LIST} -art ${CMAKE_BINARY_DIR}/art
  DEPENDS bw_game_routines datawin ${BW_GAME_DATA_INPUTS}
  COMMENT "Writing the game data file"
  VERBATIM)
# The floor plans and room templates the game reads beside its data file, written by the
# generator from its short sources.
add_executable(dungeondata tools/dungeondata/dungeondata_main.cpp)
target_link_libraries(dungeondata PRIVATE bw_deps)
bw_warnings(dungeondata)
set(BW_DUNGEON_SOURCES ${CMAKE_SOURCE_DIR}/tools/dungeondata/plans.json ${CMAKE_SOURCE_DIR}/tools/dungeondata/rooms.json)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/data_d ${CMAKE_BINARY_DIR}/data/data_r
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
  COMMAND dungeondata ${BW_DUNGEON_SOURCES} ${CMAKE_BINARY_DIR}/data
  DEPENDS dungeondata ${BW_DUNGEON_SOURCES}
  COMMENT "Writing the floor plans and room templates"
  VERBATIM)
add_custom_target(game_data ALL DEPENDS ${CMAKE_BINARY_DIR}/data.win ${CMAKE_BINARY_DIR}/data/data_d)
# The data file's process-execution package loads this library from beside it; the game's tests
# reach its test-only program switch directly.
add_dependencies(game_data bw_process_execute)
if(TARGET game_tests)
  target_link_libraries(game_tests PRIVATE bw_process_execute)
endif()
# The game's tests and the end-to-end tests read the file.
foreach(t game_tests test_tests)
  if(TARGET ${t})
    add_dependencies(${t} game_data)
  endif()
endforeach()
# Test support builds variants of the game's manifest, which it finds in the source tree; the
# end-to-end tests read their reference dumps there.
if(TARGET bw_testsupport)
  target_compile_definitions(bw_testsupport PRIVATE BW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
foreach(t game_tests test_tests)
  if(TARGET ${t})
    target_compile_definitions(${t} PRIVATE BW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
endforeach()
