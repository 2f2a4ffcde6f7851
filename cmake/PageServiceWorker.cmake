# Writes the page's service worker from its template: the files it keeps offline, and the build's name, a
# hash of those files' contents, so that any change to any of them makes a new cache.
# cmake -DPAGE_DIR=... -DKEPT="a;b;c" -DTEMPLATE=.../sw.js -P PageServiceWorker.cmake
set(hashes "")
set(files "")
foreach(name IN LISTS KEPT)
  file(SHA256 "${PAGE_DIR}/${name}" hash)
  string(APPEND hashes "${name} ${hash}\n")
  list(APPEND files "${name}")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 PROBLEMAS_PAGE_BUILD)
# One name after another, a space between: no file of the page's has one in its name.
list(JOIN files " " PROBLEMAS_PAGE_FILES)
configure_file("${TEMPLATE}" "${PAGE_DIR}/sw.js" @ONLY)
