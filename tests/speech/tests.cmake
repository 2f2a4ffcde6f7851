# What waits to be said and what of it is dropped (tests/speech/*_tests.cpp) is built in every build;
# speech itself is tested against a speech-dispatcher of the test's own in tests/window.
target_link_libraries(problemas_tests PRIVATE problemas_platform_speech_queue)
