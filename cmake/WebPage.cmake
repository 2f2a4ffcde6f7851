# The page: the program as WebAssembly (Asyncify lets its blocking loop wait for the browser) and the
# page around it, in ${CMAKE_BINARY_DIR}/page: index.html, problemas.js, problemas.wasm.
set(problemas_page_sources ${PROBLEMAS_SOURCE_ROOT}/platform/web/page)
set(problemas_page_dir ${CMAKE_BINARY_DIR}/page)

add_executable(problemas src/web_main.cpp)
target_include_directories(problemas PRIVATE src)
target_link_libraries(problemas PRIVATE problemas_program problemas_platform_web problemas_warnings)
target_sources(problemas PRIVATE src/page_devices.cpp)
set_target_properties(problemas PROPERTIES OUTPUT_NAME problemas SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${problemas_page_dir})
# The page's scripts, each a part of the page as the program's C++ side has them (the program's calls,
# the picture, the sound, the keys and pointing, the narration, the app around it), go into problemas.js
# in this order, before the program's own: the page stays its three files, and the last starts the page.
set(problemas_page_script_names page.js page_picture.js page_sound.js speaker_worklet.js page_keys.js
    page_narration.js page_app.js)
list(TRANSFORM problemas_page_script_names PREPEND ${problemas_page_sources}/ OUTPUT_VARIABLE problemas_page_scripts)
set(problemas_page_pre_js ${problemas_page_scripts})
list(TRANSFORM problemas_page_pre_js PREPEND "SHELL:--pre-js ")
target_link_options(problemas PRIVATE
  -sASYNCIFY
  # Deep calls (a problem's play loop inside the menu inside the run) need more than the default.
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sEXIT_RUNTIME=0
  ${problemas_page_pre_js})
set_property(TARGET problemas APPEND PROPERTY LINK_DEPENDS ${problemas_page_scripts})
configure_file(${problemas_page_sources}/index.html ${problemas_page_dir}/index.html COPYONLY)

# The installable page: a manifest, the game's icons (drawn by a native build's problemas_snapshot, as the
# desktop's are) and a service worker that keeps the page's files for playing offline. The worker's cache
# is named for the build (a hash of every file it keeps), so that a new build brings a new cache and the
# worker drops the old one.
set(PROBLEMAS_WEB_ICONS "" CACHE PATH
    "The page's icons: the folder scripts/web.sh draws them into with a native build's problemas_snapshot")
set(problemas_page_icons icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png favicon.png)
foreach(icon IN LISTS problemas_page_icons)
  if(NOT PROBLEMAS_WEB_ICONS OR NOT EXISTS "${PROBLEMAS_WEB_ICONS}/${icon}")
    message(FATAL_ERROR "problemas: the page needs its icons: '${PROBLEMAS_WEB_ICONS}/${icon}' is not a file. "
                        "scripts/web.sh draws them with a native build's problemas_snapshot (libpng).")
  endif()
  configure_file(${PROBLEMAS_WEB_ICONS}/${icon} ${problemas_page_dir}/${icon} COPYONLY)
endforeach()
configure_file(${problemas_page_sources}/manifest.webmanifest ${problemas_page_dir}/manifest.webmanifest COPYONLY)
set(problemas_page_kept index.html problemas.js problemas.wasm manifest.webmanifest ${problemas_page_icons})
# The files copied at configure time are named as they lie in the page's folder; the program's two are
# the target's.
set(problemas_page_copies index.html manifest.webmanifest ${problemas_page_icons})
list(TRANSFORM problemas_page_copies PREPEND ${problemas_page_dir}/)
add_custom_command(
  OUTPUT ${problemas_page_dir}/sw.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${problemas_page_dir} "-DKEPT=${problemas_page_kept}"
          -DTEMPLATE=${problemas_page_sources}/sw.js -P ${PROJECT_SOURCE_DIR}/cmake/PageServiceWorker.cmake
  DEPENDS problemas ${problemas_page_copies} ${problemas_page_sources}/sw.js
          ${PROJECT_SOURCE_DIR}/cmake/PageServiceWorker.cmake
  COMMENT "Naming the page's build for its service worker"
  VERBATIM)
add_custom_target(problemas_page_worker ALL DEPENDS ${problemas_page_dir}/sw.js)
