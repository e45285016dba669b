# The index from each name a game routine calls to where it is defined (tools/routine_index): a
# tags file for editors and a page for readers, written into the build folder by every build.
# The table program prints the built-in table as the runner fills it and the game's scripts as
# they register; its line tables place each routine.
add_executable(builtin_table tools/routine_index/builtin_table_main.cpp)
bw_link_game(builtin_table)
target_link_libraries(builtin_table PRIVATE ${CMAKE_DL_LIBS})
bw_warnings(builtin_table)

find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  set(BW_ROUTINE_INDEX ${CMAKE_BINARY_DIR}/routine_index)
  file(GLOB_RECURSE BW_ROUTINE_INDEX_GAME CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h)
  add_custom_command(OUTPUT ${BW_ROUTINE_INDEX}/tags ${BW_ROUTINE_INDEX}/routines.md ${BW_ROUTINE_INDEX}/routines.tsv
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BW_ROUTINE_INDEX}
    COMMAND builtin_table ${BW_ROUTINE_INDEX}/builtins.tsv
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/routine_index/routine_index.py
      --root ${CMAKE_SOURCE_DIR} --table ${BW_ROUTINE_INDEX}/builtins.tsv --program $<TARGET_FILE:builtin_table>
      --out ${BW_ROUTINE_INDEX}
    DEPENDS builtin_table ${CMAKE_SOURCE_DIR}/tools/routine_index/routine_index.py ${BW_ROUTINE_INDEX_GAME}
    COMMENT "Writing the index of the names game routines call")
  add_custom_target(routine_index ALL DEPENDS ${BW_ROUTINE_INDEX}/tags ${BW_ROUTINE_INDEX}/routines.md
    ${BW_ROUTINE_INDEX}/routines.tsv)
endif()

if(BW_TESTS AND Python3_FOUND)
  # The index on small trees, and the one this build wrote: every built-in the game calls at a file
  # and line that exist.
  add_test(NAME routine_index COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/routine_index/routine_index_test.py)
  set_tests_properties(routine_index PROPERTIES ENVIRONMENT "BW_BUILD_DIR=${CMAKE_BINARY_DIR}")
endif()
