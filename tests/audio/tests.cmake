# The speaker's rendering on the sound library's disk driver: a real audio callback, judged by the samples
# it wrote. It needs the build with SDL2.
if(TARGET problemas_sdl_speaker)
  add_executable(audio_disk_playback ${CMAKE_CURRENT_LIST_DIR}/disk_playback.cpp)
  target_include_directories(audio_disk_playback PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(audio_disk_playback PRIVATE problemas_pc problemas_platform_headless problemas_platform_audio
                        GTest::gtest_main problemas_warnings)
  add_test(NAME audio_disk_playback COMMAND audio_disk_playback)
  set_tests_properties(audio_disk_playback PROPERTIES TIMEOUT 60)

  # The last sound of the game's own capture, for the tests that run the built game.
  add_executable(audio_last_sound ${CMAKE_CURRENT_LIST_DIR}/last_sound.cpp)
  target_include_directories(audio_last_sound PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(audio_last_sound PRIVATE problemas_pc problemas_platform_headless problemas_platform_audio
                        problemas_warnings)
endif()

# A machine whose audio device cannot be opened, played through the built game in each front end: the
# player who wants sound is told, once, and no one else is.
if(TARGET problemas_platform_window)
  set(no_device_window window)
else()
  set(no_device_window "")
endif()
add_test(NAME audio_no_device
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/no_device.sh $<TARGET_FILE:problemas> $<TARGET_FILE:wait_status>
                 ${no_device_window})
set_tests_properties(audio_no_device PROPERTIES TIMEOUT 300)
