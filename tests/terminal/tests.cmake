# The terminal's pure parts join the unit tests; the real terminal is checked by running the built game
# under tmux.
target_link_libraries(problemas_tests PRIVATE problemas_platform_terminal problemas_platform_audio)

# How a process ended, as its parent sees it: the tmux tests start the game under it.
add_executable(wait_status ${CMAKE_CURRENT_LIST_DIR}/wait_status.cpp)
target_link_libraries(wait_status PRIVATE problemas_warnings)

# With sound, the game's last click is judged from the disk driver's capture.
if(TARGET audio_last_sound)
  set(last_sound_tool $<TARGET_FILE:audio_last_sound>)
else()
  set(last_sound_tool "")
endif()
add_test(NAME terminal_under_tmux
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/play_in_tmux.sh $<TARGET_FILE:problemas> $<TARGET_FILE:wait_status>
                 ${last_sound_tool})
set_tests_properties(terminal_under_tmux PROPERTIES TIMEOUT 300)

# The whole game, title to final screen, through the built binary: about a minute and a half of real time.
add_test(NAME whole_game_under_tmux
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/whole_game_in_tmux.sh $<TARGET_FILE:problemas> $<TARGET_FILE:wait_status>)
set_tests_properties(whole_game_under_tmux PROPERTIES TIMEOUT 300)

# The game in English (--language en) under tmux: the opening, the menu and Cavalos solved, every screen
# awaited by the catalogue's English and free of the original's Portuguese.
add_test(NAME english_game_under_tmux
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/english_game_in_tmux.sh $<TARGET_FILE:problemas> $<TARGET_FILE:wait_status>
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(english_game_under_tmux PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

# Terminals that cannot show the screen, and one without colours, on pseudo-terminals of the test's own.
find_program(TIC_PROGRAM tic REQUIRED)
set(limited_terminfo ${CMAKE_CURRENT_BINARY_DIR}/limited_terminfo)
add_custom_command(OUTPUT ${limited_terminfo}/n/no-size
                   COMMAND ${TIC_PROGRAM} -o ${limited_terminfo} ${CMAKE_CURRENT_LIST_DIR}/limited_terminals.ti
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/limited_terminals.ti)
add_executable(refused_terminals ${CMAKE_CURRENT_LIST_DIR}/refused_terminals.cpp ${limited_terminfo}/n/no-size)
target_link_libraries(refused_terminals PRIVATE GTest::gtest problemas_warnings)
add_test(NAME refused_terminals COMMAND refused_terminals $<TARGET_FILE:problemas> ${limited_terminfo})
set_tests_properties(refused_terminals PROPERTIES TIMEOUT 120)

# The terminal closed under the game, with and without the kernel's SIGHUP, on pseudo-terminals of the
# test's own.
add_executable(lost_terminal ${CMAKE_CURRENT_LIST_DIR}/lost_terminal.cpp)
target_link_libraries(lost_terminal PRIVATE GTest::gtest problemas_warnings)
add_test(NAME lost_terminal COMMAND lost_terminal $<TARGET_FILE:problemas>)
set_tests_properties(lost_terminal PROPERTIES TIMEOUT 300)

# --screen-reader: the program's own lines under tmux, plain and enough to play by.
add_test(NAME screen_reader_under_tmux
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/screen_reader_in_tmux.sh $<TARGET_FILE:problemas> $<TARGET_FILE:wait_status>)
set_tests_properties(screen_reader_under_tmux PROPERTIES TIMEOUT 300)

# F1 and F2 in a problem, drawn and with --screen-reader.
add_test(NAME problem_keys_under_tmux
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/problem_keys_in_tmux.sh $<TARGET_FILE:problemas> $<TARGET_FILE:wait_status>)
set_tests_properties(problem_keys_under_tmux PROPERTIES TIMEOUT 300)
