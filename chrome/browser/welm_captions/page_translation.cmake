# Whole-page translation in the browser: the per-tab controller and service, and the host of
# welm.mojom.PageTranslateHost.
welm_component(welm_page_translation
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/page_translation_controller.cc
  PUBLIC_DEPS base welm_captions_browser
  DEPS welm_captions_translation)

welm_test(welm_page_translation_unittests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/page_translation_controller_unittest.cc
  DEPS welm_page_translation)
