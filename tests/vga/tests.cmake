# The pure picture parts (atlas checks, renderer, geometry, scaler) need no display library.
target_link_libraries(problemas_tests PRIVATE problemas_platform_vga)
