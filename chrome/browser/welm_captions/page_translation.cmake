# Whole-page translation in the browser: the per-tab controller and service, and the host of
# welm.mojom.PageTranslateHost.
welm_component(welm_page_translation
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/page_translate_binder.cc
    ${CMAKE_CURRENT_LIST_DIR}/page_translate_host.cc
    ${CMAKE_CURRENT_LIST_DIR}/page_translation_controller.cc
    ${CMAKE_CURRENT_LIST_DIR}/page_translation_service.cc
  PUBLIC_DEPS base mojo welm_mojom welm_captions_mojom welm_captions_browser content_platform
    chrome_platform
  DEPS welm_captions_translation chrome_browser_speech chrome_translate_client translate_platform)

welm_test(welm_page_translation_unittests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/page_translate_binder_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/page_translate_host_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/page_translation_controller_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/page_translation_service_unittest.cc
  DEPS welm_page_translation chrome_translate_client welm_page_translate_pump welm_test_support network_service welm_crypto welm_captions_test_support)
