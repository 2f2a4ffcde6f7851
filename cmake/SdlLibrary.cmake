# The SDL libraries come from their own CMake package where the system ships one, else from pkg-config.
# problemas_find_sdl_library(SDL2::SDL2 SDL2 sdl2) leaves the imported target defined when the library is
# there, and undefined otherwise.
function(problemas_find_sdl_library target package pkg_config_module)
  if(NOT TARGET ${target})
    find_package(${package} CONFIG QUIET)
  endif()
  if(NOT TARGET ${target})
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
      pkg_check_modules(${package}_MODULE QUIET IMPORTED_TARGET ${pkg_config_module})
      if(TARGET PkgConfig::${package}_MODULE)
        add_library(${target} ALIAS PkgConfig::${package}_MODULE)
      endif()
    endif()
  endif()
endfunction()
