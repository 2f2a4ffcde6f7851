# The window's pure parts (renderer, font atlas, key translation, geometry) join the unit tests when the
# window is built; the real window is checked by running the built game under Xvfb.
get_property(problemas_have_window GLOBAL PROPERTY PROBLEMAS_HAVE_WINDOW)
if(problemas_have_window)
  target_link_libraries(problemas_tests PRIVATE problemas_platform_window)
endif()
