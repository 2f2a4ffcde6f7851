# The committed screenshots must be what the game draws today.
if(TARGET problemas_snapshot)
  add_test(NAME screenshots_match_the_game
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/screenshots_current.sh $<TARGET_FILE:problemas_snapshot>
                   ${PROJECT_SOURCE_DIR}/docs/screenshots)
endif()
