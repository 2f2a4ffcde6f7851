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
# Asyncify prepares every function that may be on the stack at a wait to unwind and rewind, which nearly
# doubles it, and it must count every call through a pointer as one that may wait: with emscripten's
# JavaScript exceptions that is every call that has a cleanup, so that by itself it prepares almost all of
# the program. These never wait, and are left as they are: the C++ library and the exceptions' runtime
# (no callback of ours), the page's entry points that the browser's events call (they run while the program
# sleeps, so they cannot wait), and the code that has no device: narration's reading of the screen, the
# screens' targets and the rules pages as data, the texts and their translation, the key stream, the
# remembered run and its storage. A function that waits must never match one of these names (a
# PROBLEMAS_WEB_CHECK_WAITS build traps where one does).
set(problemas_page_never_waits
  # The C++ library: allocation (its new-handler is never set), throwing, the exceptions' and casts' type
  # checks, printing numbers, the containers and strings, the sorting of narration's grid (not std::function,
  # which calls the program). Names are as the wasm's name section spells them, '*' any text; each name
  # keeps its brackets balanced, as the list is split at the commas between them.
  "operator new(unsigned long)" "__cxxabiv1::*" "__dynamic_cast" "__cxa_can_catch" "std::terminate()"
  "std::__2::__throw_*" "std::__2::*::__throw_*" "byn$mgfn-shared$std::__2::__throw_*"
  "std::__2::__next_prime(unsigned long)" "std::__2::__do_message::message(int) const"
  "std::__2::error_category::*" "std::__2::system_error::*" "printf_core" "out" "pop_arg"
  "std::__2::vector<*>*" "std::__2::enable_if<*>*" "std::__2::__split_buffer<*>*" "std::__2::__hash_table<*>*"
  "std::__2::pair<std::__2::__hash_map_iterator<*>*>*" "std::__2::basic_string<*>*"
  "std::__2::basic_string_view<*>*" "*std::__2::operator+<*>*" "std::__2::to_string(*)" "*Narrator::GridCell*"
  # The page's entry points for its events.
  "problemas_key_down" "problemas_reread" "problemas_point" "problemas_press_cell" "problemas_draw_frame"
  # Narration's reading of the screen and the page's delivery of it.
  "problemas::Narrator::*" "problemas::SpokenRow(*)" "problemas::PageNarration::Tell(*)"
  "problemas::(anonymous namespace)::BareRows(*)" "problemas::(anonymous namespace)::BoardChange(*)"
  "problemas::(anonymous namespace)::GroupedParts(*)" "problemas::(anonymous namespace)::WordsUnder(*)"
  "problemas::(anonymous namespace)::PlaceAndContent(*)" "problemas::(anonymous namespace)::Joined(*)"
  "problemas::(anonymous namespace)::Listed(*)" "problemas::(anonymous namespace)::GlyphWord(*)"
  # The screens' targets and the rules pages, and the names they give the boards' parts.
  "problemas::*Targets(*)" "problemas::AddVerdictTarget(*)" "problemas::AddBoardAsShown(*)"
  "problemas::Refusal::With(*)" "problemas::*::Rules() const*" "*problemas::RulesPageRows(*)*"
  "problemas::CavalosCellName(*)" "problemas::TravessiaRefusalPhrase(*)"
  "problemas::(anonymous namespace)::BlockName(*)" "problemas::(anonymous namespace)::BlockPlace(*)"
  "problemas::(anonymous namespace)::BothBlocks(*)" "problemas::(anonymous namespace)::SquarePlace(*)"
  "problemas::(anonymous namespace)::SquareContent(*)" "problemas::(anonymous namespace)::RowName(*)"
  "problemas::(anonymous namespace)::SideName(*)" "problemas::(anonymous namespace)::PersonName(*)"
  "problemas::(anonymous namespace)::WhoIsIn(*)" "problemas::(anonymous namespace)::SelectionStatus(*)"
  "problemas::(anonymous namespace)::PutDownKeys(*)" "problemas::(anonymous namespace)::Steps(*)"
  # The texts and their translation, the keys' bytes.
  "problemas::Translate(*)" "problemas::TranslateIn(*)" "problemas::SetLanguage(*)" "problemas::Fill(*)"
  "problemas::Repeated(*)" "problemas::Cp437ToUtf8(*)" "problemas::JoinedMarks(*)"
  "problemas::TextScreen::RowText(*) const" "problemas::ExtendedKeyBytes(*)" "problemas::IsYesKey(*)"
  "problemas::IsNoKey(*)" "problemas::YesKey()" "problemas::NoKey()" "byn$mgfn-shared$problemas::YesKey()"
  "problemas::KeyStream::*" "problemas::(anonymous namespace)::Lookup(*)"
  "problemas::(anonymous namespace)::LookupIn(*)" "problemas::(anonymous namespace)::TranslationsOf(*)"
  "problemas::(anonymous namespace)::Key(*)" "problemas::(anonymous namespace)::ShownSlogan(*)"
  # The remembered run and the page's storage for it.
  "problemas::ParseRememberedRun(*)" "problemas::RememberedRun::*" "problemas::ParsedRun::*"
  "problemas::RunMemory::*" "problemas::PageKeptText::*" "problemas::(anonymous namespace)::ParseSolved(*)"
  "problemas::(anonymous namespace)::Quoted(*)" "problemas::(anonymous namespace)::AppendQuoted(*)"
  "problemas::(anonymous namespace)::Foreign(*)" "problemas::(anonymous namespace)::Handed()")
# One name a line, as emcc reads a list from a file (its names hold spaces and commas).
list(JOIN problemas_page_never_waits "\n" problemas_page_never_waits_lines)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/page_never_waits.txt "${problemas_page_never_waits_lines}\n")
# A check build: Asyncify traps where a function left unprepared is on the stack at a wait (and emscripten
# checks its own runtime too); the page's tests on it show the list above right.
option(PROBLEMAS_WEB_CHECK_WAITS "The page built with emscripten's and Asyncify's assertions" OFF)
if(PROBLEMAS_WEB_CHECK_WAITS)
  target_link_options(problemas PRIVATE -sASSERTIONS=1)
endif()
target_link_options(problemas PRIVATE
  -sASYNCIFY
  "SHELL:-sASYNCIFY_REMOVE=@${CMAKE_CURRENT_BINARY_DIR}/page_never_waits.txt"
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
