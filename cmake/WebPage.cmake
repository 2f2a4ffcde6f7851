# The page: the program as WebAssembly (Asyncify lets its blocking loop wait for the browser) and the
# page around it, in ${CMAKE_BINARY_DIR}/page: index.html, problemas.js, problemas.wasm.
set(problemas_page_sources ${PROBLEMAS_SOURCE_ROOT}/platform/web/page)
set(problemas_page_dir ${CMAKE_BINARY_DIR}/page)

add_executable(problemas src/web_main.cpp)
target_include_directories(problemas PRIVATE src)
target_link_libraries(problemas PRIVATE problemas_program problemas_platform_web problemas_warnings)
target_sources(problemas PRIVATE src/page_devices.cpp)
set_target_properties(problemas PROPERTIES OUTPUT_NAME problemas SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${problemas_page_dir})
set(problemas_page_scripts ${problemas_page_sources}/page.js ${problemas_page_sources}/speaker_worklet.js)
target_link_options(problemas PRIVATE
  -sASYNCIFY
  # Deep calls (a problem's play loop inside the menu inside the run) need more than the default.
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sEXIT_RUNTIME=0
  # The wave module's bytes first: the page prepares its sound as soon as its script runs.
  "SHELL:--pre-js ${PROBLEMAS_PAGE_WAVE_JS}"
  "SHELL:--pre-js ${problemas_page_sources}/page.js"
  "SHELL:--pre-js ${problemas_page_sources}/speaker_worklet.js")
set_property(TARGET problemas APPEND PROPERTY LINK_DEPENDS ${problemas_page_scripts} ${PROBLEMAS_PAGE_WAVE_JS})
add_dependencies(problemas problemas_page_wave_js)
configure_file(${problemas_page_sources}/index.html ${problemas_page_dir}/index.html COPYONLY)
