# The terminal's pure parts join the unit tests; the real terminal is checked by running the built game
# under tmux.
target_link_libraries(problemas_tests PRIVATE problemas_platform_terminal problemas_platform_audio)

add_test(NAME terminal_under_tmux
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/play_in_tmux.sh $<TARGET_FILE:problemas>)
set_tests_properties(terminal_under_tmux PROPERTIES TIMEOUT 300)

# The whole game, title to final screen, through the built binary: about a minute and a half of real time.
add_test(NAME whole_game_under_tmux
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/whole_game_in_tmux.sh $<TARGET_FILE:problemas>)
set_tests_properties(whole_game_under_tmux PROPERTIES TIMEOUT 300)
