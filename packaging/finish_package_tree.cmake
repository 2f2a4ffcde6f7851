# CPack runs this in the package's staging tree before it packs it, doing what Debian's own packaging
# tools would: programs stripped of their symbols and of the compiler's notes, manual pages and the
# changelog compressed, and other documentation over 4 kB too, but never the copyright file. gzip -n
# keeps the file's name and time out of the archive, so the same tree gives the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

if(NOT CPACK_PROBLEMAS_STRIP)
  message(FATAL_ERROR "No strip program was found when the build was configured")
endif()
file(GLOB programs "${root}/bin/*" "${root}/games/*")
foreach(path IN LISTS programs)
  execute_process(COMMAND "${CPACK_PROBLEMAS_STRIP}" --remove-section=.comment --remove-section=.note "${path}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB_RECURSE manuals "${root}/share/man/*")
file(GLOB_RECURSE documents "${root}/share/doc/*")
set(to_compress)
foreach(path IN LISTS manuals)
  if(NOT path MATCHES "\\.gz$")
    list(APPEND to_compress "${path}")
  endif()
endforeach()
foreach(path IN LISTS documents)
  get_filename_component(name "${path}" NAME)
  file(SIZE "${path}" size)
  if(name STREQUAL "changelog" OR (size GREATER 4096 AND NOT name STREQUAL "copyright" AND NOT name MATCHES "\\.gz$"))
    list(APPEND to_compress "${path}")
  endif()
endforeach()
foreach(path IN LISTS to_compress)
  execute_process(COMMAND "${GZIP_PROGRAM}" -9nf "${path}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
