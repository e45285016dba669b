# A player's copy of the game: `cmake --install build --prefix DIR` fills DIR with everything the
# program reads, beside it: the program, its data file and audio group files, the floor plans and
# room templates in data/, and the native library the data file's process-execution package
# loads (the chess engine's link). The program finds its data file beside itself and the data
# file's folder holds the rest, so the folder runs from any working directory, wherever it lies.

install(TARGETS brasswick RUNTIME DESTINATION .)
install(TARGETS bw_process_execute LIBRARY DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/data.win ${CMAKE_BINARY_DIR}/audiogroup1.dat ${CMAKE_BINARY_DIR}/audiogroup2.dat
        DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/data/data_d ${CMAKE_BINARY_DIR}/data/data_r DESTINATION data)
# The end-to-end test of the player's copy runs this build's own install step.
if(TARGET test_tests)
  target_compile_definitions(test_tests PRIVATE BW_CMAKE_COMMAND="${CMAKE_COMMAND}")
endif()
