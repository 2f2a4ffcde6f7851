# The map, docs/architecture.md, names every file of the tree.
add_test(NAME map_names_every_file COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/map_names_every_file.sh ${PROJECT_SOURCE_DIR})
