# The layers point one way only; a wrong include fails here even where it would still link.
add_test(NAME layering COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_layers.sh ${PROJECT_SOURCE_DIR}/src)
add_test(NAME layering_check_catches_wrong_includes COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_layers_catches.sh)
