# The remembered run through the built binary in a real terminal (tmux): --continue, and the state files
# the game cannot use.
add_test(NAME continue_under_tmux
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/terminal/continue_in_tmux.sh $<TARGET_FILE:problemas>
                 $<TARGET_FILE:wait_status>)
set_tests_properties(continue_under_tmux PROPERTIES TIMEOUT 300)

# The remembered run in the page (local storage, "Continuar", ?continue), in the three engines. The page is
# built by scripts/web.sh into dist/web; without it, or without node, the test is skipped (exit 77).
find_program(PROBLEMAS_NODE node)
if(PROBLEMAS_NODE)
  foreach(engine chromium firefox webkit)
    add_test(NAME page_continues_in_${engine}
             COMMAND ${PROBLEMAS_NODE} ${PROJECT_SOURCE_DIR}/tests/web/continue_in_browser.mjs
                     ${PROJECT_SOURCE_DIR}/dist/web --engine=${engine})
    set_tests_properties(page_continues_in_${engine} PROPERTIES TIMEOUT 400 SKIP_RETURN_CODE 77)
  endforeach()
endif()
