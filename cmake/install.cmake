# A player's install: `cmake --install build --prefix DIR` lays DIR out as Linux programs are:
#   bin/brasswick                         the program, stripped
#   bin/.debug/brasswick.debug            its debug information, for the build types that have
#                                         it (Debug, RelWithDebInfo); gdb finds it there by the
#                                         program's debug link
#   share/brasswick/                      the data file, its audio groups, the floor plans and
#                                         room templates in data/, and the native library the
#                                         data file's process-execution package loads from
#                                         beside it (the chess engine's link)
#   share/applications/, share/metainfo/  the desktop entry and the AppStream metainfo
#   share/icons/hicolor/128x128/apps/     the icon, drawn by the data build from the game's art
#   share/man/man6/brasswick.6            the manual page
# The program finds its data file beside itself (a build folder) or under ../share/brasswick/
# (runner/main/default_game_file.h), so the prefix runs from any working folder, wherever it lies.

include(GNUInstallDirs)
set(BW_APP_ID example.brasswick.brasswick)
set(BW_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/brasswick)

install(TARGETS brasswick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(CMAKE_BUILD_TYPE MATCHES "^(Debug|RelWithDebInfo)$")
  set(BW_KEEP_DEBUG ON)
else()
  set(BW_KEEP_DEBUG OFF)
endif()
# The program is most of its size in debug information (over 200 MB in a RelWithDebInfo build):
# the installed copy is stripped, its debug information kept apart when the build type has it.
install(CODE "
  set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/brasswick\")
  if(\"${BW_KEEP_DEBUG}\" STREQUAL \"ON\")
    set(debug_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/.debug\")
    file(MAKE_DIRECTORY \"\${debug_dir}\")
    message(STATUS \"Keeping the debug information: \${debug_dir}/brasswick.debug\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"\${program}\" \"\${debug_dir}/brasswick.debug\"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-debug --strip-unneeded
                            \"--add-gnu-debuglink=\${debug_dir}/brasswick.debug\" \"\${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  else()
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${program}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()
")

install(TARGETS bw_process_execute LIBRARY DESTINATION ${BW_INSTALL_DATA})
install(CODE "
  execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${BW_INSTALL_DATA}/libbw_process_execute.so\"
                  COMMAND_ERROR_IS_FATAL ANY)
")
install(FILES ${CMAKE_BINARY_DIR}/data.win ${CMAKE_BINARY_DIR}/audiogroup1.dat ${CMAKE_BINARY_DIR}/audiogroup2.dat
        DESTINATION ${BW_INSTALL_DATA})
install(FILES ${CMAKE_BINARY_DIR}/data/data_d ${CMAKE_BINARY_DIR}/data/data_r DESTINATION ${BW_INSTALL_DATA}/data)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${BW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${BW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/art/brasswick.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
        RENAME ${BW_APP_ID}.png)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/brasswick.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The end-to-end test of the player's copy runs this build's own install step.
if(TARGET test_tests)
  target_compile_definitions(test_tests PRIVATE BW_CMAKE_COMMAND="${CMAKE_COMMAND}")
endif()
