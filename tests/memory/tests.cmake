# The remembered run through the built binary in a real terminal (tmux): --continue, and the state files
# the game cannot use.
add_test(NAME continue_under_tmux
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/terminal/continue_in_tmux.sh $<TARGET_FILE:problemas>
                 $<TARGET_FILE:wait_status>)
set_tests_properties(continue_under_tmux PROPERTIES TIMEOUT 300)
