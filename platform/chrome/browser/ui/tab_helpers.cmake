# The per-tab attachment list, with the additions' attachments.
welm_component(tab_helpers
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tab_helpers.cc
  PUBLIC_DEPS content_platform
  DEPS content_browser chrome_translate_client welm_call_captions welm_caption_queue
       welm_ombrevan_signin_ui)

welm_test(tab_helpers_unittests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tab_helpers_unittest.cc
  DEPS tab_helpers content_browser chrome_translate_client welm_call_captions welm_caption_queue
       welm_ombrevan_signin_ui welm_ombrevan welm_captions_state chrome_platform prefs keyed_service)
