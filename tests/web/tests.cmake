# The page in real browser engines (puppeteer-core, installed by `npm ci` in the source folder), against
# the headless PC's pictures and tones drawn by page_reference. The page itself is built by scripts/web.sh
# into dist/web; without it, or without node, the test is skipped (exit 77).
if(TARGET problemas_snapshot_support)
  add_executable(page_reference ${CMAKE_CURRENT_LIST_DIR}/page_reference.cpp)
  target_link_libraries(page_reference PRIVATE problemas_snapshot_support problemas_platform_wave
                        problemas_platform_web_rules problemas_warnings)
  find_program(PROBLEMAS_NODE node)
  if(PROBLEMAS_NODE)
    # One script for the three engines: headless Chromium and Firefox through puppeteer-core, WebKit's
    # MiniBrowser through WebKitWebDriver on an X server of the test's own. A missing engine fails.
    foreach(engine chromium firefox webkit)
      add_test(NAME page_in_${engine}
               COMMAND ${PROBLEMAS_NODE} ${CMAKE_CURRENT_LIST_DIR}/play_in_browser.mjs ${PROJECT_SOURCE_DIR}/dist/web
                       $<TARGET_FILE:page_reference> --engine=${engine})
      set_tests_properties(page_in_${engine} PROPERTIES TIMEOUT 400 SKIP_RETURN_CODE 77 RESOURCE_LOCK ${engine})
    endforeach()
    # The page's sound recorded inside the page against the headless PC's rendering.
    add_test(NAME page_sound_in_chromium
             COMMAND ${PROBLEMAS_NODE} ${CMAKE_CURRENT_LIST_DIR}/sound_in_chromium.mjs ${PROJECT_SOURCE_DIR}/dist/web
                     $<TARGET_FILE:page_reference>)
    set_tests_properties(page_sound_in_chromium PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77 RESOURCE_LOCK chromium)
  endif()
endif()

# The page as an installed app: manifest and icons, the service worker offline and across a new build,
# the volume and mute controls measured in the page's audio graph, and their settings across a reload.
find_program(PROBLEMAS_NODE node)
if(PROBLEMAS_NODE)
  foreach(engine chromium firefox webkit)
    add_test(NAME page_installs_in_${engine}
             COMMAND ${PROBLEMAS_NODE} ${CMAKE_CURRENT_LIST_DIR}/install_in_browser.mjs ${PROJECT_SOURCE_DIR}/dist/web
                     --engine=${engine})
    set_tests_properties(page_installs_in_${engine} PROPERTIES TIMEOUT 400 SKIP_RETURN_CODE 77)
  endforeach()
endif()

# The page's language (?lang=, its control, remembered) and the game played in it to Cavalos solved, against
# the headless PC's pictures in that language, in the three engines.
if(TARGET page_reference AND PROBLEMAS_NODE)
  foreach(engine chromium firefox webkit)
    add_test(NAME page_language_in_${engine}
             COMMAND ${PROBLEMAS_NODE} ${CMAKE_CURRENT_LIST_DIR}/language_in_browser.mjs ${PROJECT_SOURCE_DIR}/dist/web
                     $<TARGET_FILE:page_reference> --engine=${engine})
    set_tests_properties(page_language_in_${engine} PROPERTIES TIMEOUT 400 SKIP_RETURN_CODE 77)
  endforeach()
endif()

# The page pointed at: taps on an emulated phone, mouse clicks, the touch keys' layout, the key storm.
if(TARGET page_reference AND PROBLEMAS_NODE)
  add_test(NAME page_pointing_in_chromium
           COMMAND ${PROBLEMAS_NODE} ${CMAKE_CURRENT_LIST_DIR}/point_in_chromium.mjs ${PROJECT_SOURCE_DIR}/dist/web
                   $<TARGET_FILE:page_reference>)
  set_tests_properties(page_pointing_in_chromium PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()

# The page as a player who hears it meets it: the application region's focus, the live log, the mirror of
# the rows and the board's grid in Chromium's accessibility tree, against the headless PC's narration;
# the re-reading keys; Cavalos solved from the grid's names and the log alone.
if(TARGET page_reference AND PROBLEMAS_NODE)
  add_test(NAME page_accessible_in_chromium
           COMMAND ${PROBLEMAS_NODE} ${CMAKE_CURRENT_LIST_DIR}/accessible_in_chromium.mjs ${PROJECT_SOURCE_DIR}/dist/web
                   $<TARGET_FILE:page_reference>)
  set_tests_properties(page_accessible_in_chromium PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()

# The page heard through a real screen reader: Orca on an X server and a D-Bus session of the test's own,
# speaking to a speech server of the test's own; every line of each read said, in order, the verdict first.
if(TARGET page_reference AND PROBLEMAS_NODE)
  foreach(engine chromium firefox)
    add_test(NAME page_heard_by_orca_in_${engine}
             COMMAND ${PROBLEMAS_NODE} ${CMAKE_CURRENT_LIST_DIR}/orca_in_browser.mjs ${PROJECT_SOURCE_DIR}/dist/web
                     $<TARGET_FILE:page_reference> --engine=${engine})
    set_tests_properties(page_heard_by_orca_in_${engine} PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
  endforeach()
endif()

# The page built with Asyncify's and emscripten's checks (scripts/web.sh --check, into dist/web-check),
# played through, pointed at, read, played in English and continued in Chromium: it traps where a function
# kept out of Asyncify's unwinding (cmake/WebPage.cmake's list of code that never waits) is on the stack at
# a wait. The play keeps Chromium to itself, as page_in_chromium does (it times the title).
if(TARGET page_reference AND PROBLEMAS_NODE)
  set(checked_page ${PROJECT_SOURCE_DIR}/dist/web-check)
  add_test(NAME page_checked_play
           COMMAND ${PROBLEMAS_NODE} ${CMAKE_CURRENT_LIST_DIR}/play_in_browser.mjs ${checked_page}
                   $<TARGET_FILE:page_reference>)
  set_tests_properties(page_checked_play PROPERTIES RESOURCE_LOCK chromium)
  foreach(script point_in_chromium accessible_in_chromium language_in_browser)
    string(REGEX REPLACE "_in_(browser|chromium)$" "" checked ${script})
    add_test(NAME page_checked_${checked}
             COMMAND ${PROBLEMAS_NODE} ${CMAKE_CURRENT_LIST_DIR}/${script}.mjs ${checked_page}
                     $<TARGET_FILE:page_reference>)
  endforeach()
  add_test(NAME page_checked_continue
           COMMAND ${PROBLEMAS_NODE} ${CMAKE_CURRENT_LIST_DIR}/continue_in_browser.mjs ${checked_page})
  set_tests_properties(page_checked_play page_checked_point page_checked_accessible page_checked_language
                       page_checked_continue PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
