# The window's own parts (its font loader, its key translation) join the unit tests when the window is
# built; the real window is checked by running the built game under Xvfb, and that test is skipped
# (exit 77) in a build without the window.
if(TARGET problemas_platform_window)
  target_sources(problemas_tests PRIVATE ${WINDOW_TEST_SOURCES})
  target_link_libraries(problemas_tests PRIVATE problemas_platform_window)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(X11 QUIET IMPORTED_TARGET x11)
  endif()
else()
  message(STATUS "problemas: no window in this build, so none of its tests (tests/window)")
endif()
if(TARGET problemas_platform_window AND TARGET problemas_snapshot_support AND TARGET PkgConfig::X11)
  add_executable(window_test_helper ${CMAKE_CURRENT_LIST_DIR}/window_test_helper.cpp)
  target_link_libraries(window_test_helper PRIVATE problemas_snapshot_support PkgConfig::X11 problemas_warnings)
  # With sound, the game's last click is judged from the disk driver's capture.
  set(last_sound_tool "")
  if(TARGET audio_last_sound)
    set(last_sound_tool $<TARGET_FILE:audio_last_sound>)
  endif()
  add_test(NAME window_under_xvfb
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/play_in_window.sh $<TARGET_FILE:problemas>
                   $<TARGET_FILE:wait_status> $<TARGET_FILE:window_test_helper> ${last_sound_tool})
else()
  add_test(NAME window_under_xvfb COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/play_in_window.sh $<TARGET_FILE:problemas>
                                          $<TARGET_FILE:wait_status>)
endif()
set_tests_properties(window_under_xvfb PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)

# --speech: the window's narration spoken to a speech-dispatcher of the test's own, which then stops, dies
# and comes back.
if(TARGET problemas_platform_window AND TARGET PkgConfig::X11)
  add_executable(narrate_keys ${CMAKE_CURRENT_LIST_DIR}/narrate_keys.cpp)
  target_link_libraries(narrate_keys PRIVATE problemas_program problemas_platform_headless problemas_platform_narration
                                             problemas_warnings)
  add_executable(key_answer ${CMAKE_CURRENT_LIST_DIR}/key_answer.cpp)
  target_link_libraries(key_answer PRIVATE problemas_platform_vga PkgConfig::X11 problemas_warnings)
  add_test(NAME speech_in_window
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/speech_in_window.sh $<TARGET_FILE:problemas>
                   $<TARGET_FILE:wait_status> $<TARGET_FILE:narrate_keys> $<TARGET_FILE:key_answer>)
  set_tests_properties(speech_in_window PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
  add_test(NAME speech_in_window_english
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/speech_in_window.sh $<TARGET_FILE:problemas>
                   $<TARGET_FILE:wait_status> $<TARGET_FILE:narrate_keys> $<TARGET_FILE:key_answer> en)
  set_tests_properties(speech_in_window_english PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
