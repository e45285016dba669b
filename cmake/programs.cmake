# Programs that are the runner linked with a compiled routine table other than the game's: the
# sample game, and the end-to-end test games whose data files the tests write. The end-to-end
# test program runs them, so it depends on them.

add_executable(brasswick_sample tools/datawin/sample/sample_main.cpp
               tools/datawin/sample/sample_routines.cpp)
target_link_libraries(brasswick_sample PRIVATE bw_runner)
bw_warnings(brasswick_sample)

add_executable(brasswick_timegame tests/programs/time_game_main.cpp)
target_link_libraries(brasswick_timegame PRIVATE bw_runner)
bw_warnings(brasswick_timegame)

add_executable(brasswick_startupgame tests/programs/startup_game_main.cpp)
target_link_libraries(brasswick_startupgame PRIVATE bw_runner)
bw_warnings(brasswick_startupgame)

add_executable(brasswick_eventgame tests/programs/event_game_main.cpp)
target_link_libraries(brasswick_eventgame PRIVATE bw_runner)
bw_warnings(brasswick_eventgame)

add_executable(brasswick_roomgame tests/programs/room_game_main.cpp)
target_link_libraries(brasswick_roomgame PRIVATE bw_runner)
bw_warnings(brasswick_roomgame)

add_executable(brasswick_soundgame tests/programs/sound_game_main.cpp)
target_link_libraries(brasswick_soundgame PRIVATE bw_runner)
bw_warnings(brasswick_soundgame)

add_executable(brasswick_drawgame tests/programs/draw_game_main.cpp)
target_link_libraries(brasswick_drawgame PRIVATE bw_runner)
bw_warnings(brasswick_drawgame)

# A game that makes and stores structs every frame, for the long collector runs of
# tests/scripts/gc_soak.sh.
add_executable(brasswick_gcsoakgame tests/programs/gc_soak_game_main.cpp)
target_link_libraries(brasswick_gcsoakgame PRIVATE bw_runner)
bw_warnings(brasswick_gcsoakgame)

if(TARGET test_tests)
  add_dependencies(test_tests brasswick brasswick_sample brasswick_timegame brasswick_startupgame
                   brasswick_eventgame brasswick_roomgame brasswick_soundgame brasswick_drawgame
                   sample_data)
endif()

# The game with its start-up object's Post-Draw event wrapped to print what start-up built.
add_executable(brasswick_gameprobe tests/programs/game_probe_main.cpp)
bw_link_game(brasswick_gameprobe)
bw_warnings(brasswick_gameprobe)
if(TARGET game_tests)
  add_dependencies(game_tests brasswick_gameprobe)
endif()

# The game started in the dungeon room, with probes that print its controllers and save a frame.
add_executable(brasswick_dungeonprobe tests/programs/dungeon_probe_main.cpp tests/programs/probe_items_scenario.cpp
  tests/programs/probe_combat_scenario.cpp tests/programs/probe_world_scenario.cpp)
bw_link_game(brasswick_dungeonprobe)
target_sources(brasswick_dungeonprobe PRIVATE tests/programs/probe_final_boss_scenario.cpp)
# Its populated floors' scenario (-populated).
target_sources(brasswick_dungeonprobe PRIVATE tests/programs/probe_populated_scenario.cpp)
# The census scenario: what the floors of a run make, and what the hand-placed pass can make.
target_sources(brasswick_dungeonprobe PRIVATE tests/programs/probe_census_scenario.cpp)
# The gallery scenario: the large room given a gallery template (or a shipped room watched by its
# template's name), and what the object pass placed.
target_sources(brasswick_dungeonprobe PRIVATE tests/programs/probe_gallery_scenario.cpp)
# The game's process-execution package: variants of the data file written elsewhere find its
# library already loaded with the probe.
target_link_libraries(brasswick_dungeonprobe PRIVATE bw_process_execute)
# The species scenario: a few enemies of one species, named on the command line, beside the hero.
target_sources(brasswick_dungeonprobe PRIVATE tests/programs/probe_species_scenario.cpp)
# The picture for looking at the generated art (-art).
target_sources(brasswick_dungeonprobe PRIVATE tests/programs/probe_art_scenario.cpp)
# The boss fights of the boss floors, beaten by the probe's hits.
target_sources(brasswick_dungeonprobe PRIVATE tests/programs/probe_boss_scenario.cpp)
bw_warnings(brasswick_dungeonprobe)
if(TARGET test_tests)
  add_dependencies(test_tests brasswick_dungeonprobe)
endif()

# The game from start-up to the dungeon room on played-back keys, with a probe that prints the
# verbs the input library reports each step and destroys its controller once.
add_executable(brasswick_inputprobe tests/programs/input_probe_main.cpp)
bw_link_game(brasswick_inputprobe)
bw_warnings(brasswick_inputprobe)
if(TARGET test_tests)
  add_dependencies(test_tests brasswick_inputprobe)
endif()

# The game on played-back keys and mouse, with a probe that rebinds "sword" through the input
# library's binding scan and prints the verb and the pointer in the three coordinate spaces.
add_executable(brasswick_inputlibraryprobe tests/programs/input_library_probe_main.cpp)
bw_link_game(brasswick_inputlibraryprobe)
bw_warnings(brasswick_inputlibraryprobe)
if(TARGET test_tests)
  add_dependencies(test_tests brasswick_inputlibraryprobe)
endif()

# The game on played-back keys and scripted pads, with a probe that prints player 0's gamepad, the
# verbs and, once it is opened, the gamepad tester.
add_executable(brasswick_gamepadprobe tests/programs/gamepad_probe_main.cpp)
bw_link_game(brasswick_gamepadprobe)
bw_warnings(brasswick_gamepadprobe)
if(TARGET test_tests)
  add_dependencies(test_tests brasswick_gamepadprobe)
endif()

# The game with a probe that saves its users in a loop (for the test that kills it there) or reads
# the Users file back and says what it holds.
add_executable(brasswick_usersaveprobe tests/programs/user_save_probe_main.cpp)
bw_link_game(brasswick_usersaveprobe)
bw_warnings(brasswick_usersaveprobe)
if(TARGET test_tests)
  add_dependencies(test_tests brasswick_usersaveprobe)
endif()

# The game from start-up through the title, the user menu and the name entry into the dungeon
# room on played-back keys, with a probe that prints the rooms and menus it passes, opens the save
# screen and saves a frame.
add_executable(brasswick_frontendprobe tests/programs/frontend_probe_main.cpp)
bw_link_game(brasswick_frontendprobe)
bw_warnings(brasswick_frontendprobe)
if(TARGET test_tests)
  add_dependencies(test_tests brasswick_frontendprobe)
endif()

# Every program above but the sample game is started by tests alone: a CI build compiles them as
# it compiles the libraries, with their precompiled header (cmake/build_time.cmake).
foreach(program brasswick_timegame brasswick_startupgame brasswick_eventgame brasswick_roomgame
    brasswick_soundgame brasswick_drawgame brasswick_gcsoakgame brasswick_gameprobe
    brasswick_dungeonprobe brasswick_inputprobe brasswick_inputlibraryprobe brasswick_gamepadprobe
    brasswick_usersaveprobe brasswick_frontendprobe)
  bw_library_options(${program})
endforeach()
