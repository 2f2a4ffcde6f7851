# The committed screenshots, the moving title and its sound must be what the game draws and plays today.
if(TARGET problemas_snapshot)
  add_test(NAME screenshots_match_the_game
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/screenshots_current.sh $<TARGET_FILE:problemas_snapshot>
                   ${PROJECT_SOURCE_DIR}/docs/screenshots)
  # The page's home-screen icon, which a phone cuts to its own shape.
  add_test(NAME maskable_icon COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/maskable_icon.sh $<TARGET_FILE:problemas_snapshot>)
  set_tests_properties(maskable_icon PROPERTIES SKIP_RETURN_CODE 77)
endif()

# The moving title read back: its own executable, since it needs the picture tool's libraries (the name
# keeps it out of the *_tests.cpp that make up problemas_tests).
if(TARGET problemas_title_animation)
  add_executable(title_animation_test ${CMAKE_CURRENT_LIST_DIR}/title_animation_test.cpp)
  target_link_libraries(title_animation_test PRIVATE problemas_title_animation problemas_snapshot_support
                        GTest::gtest_main problemas_warnings)
  gtest_discover_tests(title_animation_test DISCOVERY_TIMEOUT 60)
endif()
