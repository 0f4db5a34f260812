# Test support shared by the captions' tests: model packs with their server and
# store, the browser process and profile, and the speech utility process run in
# the test's process. Each part is its own object file, so a test pulls in only
# the dependencies of the parts it uses.
add_library(welm_captions_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/captions_speech_test_support.cc
  ${CMAKE_CURRENT_LIST_DIR}/captions_test_browser.cc
  ${CMAKE_CURRENT_LIST_DIR}/captions_test_support.cc)
target_compile_options(welm_captions_test_support PRIVATE ${WELM_WARNINGS})
target_link_libraries(welm_captions_test_support
  PUBLIC base url prefs chrome_platform network_service welm_captions_browser welm_test_support
    GTest::gtest
  PRIVATE welm_captions_state chrome_browser_speech speech_service welm_crypto)

# The browser tests of CMakeLists.txt, defined before this file is included.
target_link_libraries(welm_captions_browser_unittests PRIVATE welm_captions_test_support)
