# The catalogues are complete, current and well formed (gettext's own tools).
add_test(NAME translation_catalogues COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/catalogues_complete.sh ${PROJECT_SOURCE_DIR})
