# --volume through the built game to the sound library's disk driver, in tmux (wait_status comes from
# tests/terminal). The parser's own table is in command_line_tests.cpp.
if(TARGET problemas_sdl_speaker)
  add_test(NAME volume_under_tmux
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/volume_in_tmux.sh $<TARGET_FILE:problemas> $<TARGET_FILE:wait_status>)
  set_tests_properties(volume_under_tmux PROPERTIES TIMEOUT 120)
endif()
