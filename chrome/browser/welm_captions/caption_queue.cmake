# The caption queue and the routing of captions to their translators.
welm_component(welm_caption_queue
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/caption_queue.cc
    ${CMAKE_CURRENT_LIST_DIR}/caption_translation_routing.cc
  PUBLIC_DEPS base mojo welm_captions_mojom welm_call_captions
  DEPS welm_captions_state welm_apple_speech_bridge chrome_browser_speech
    chrome_platform prefs content_platform)

welm_test(welm_caption_queue_unittests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/caption_queue_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/caption_translation_routing_unittest.cc
  DEPS welm_caption_queue welm_call_captions welm_captions_browser chrome_browser_speech
    caption_translator_service prefs welm_captions_test_support)
add_dependencies(welm_caption_queue_unittests welm_captions_translation_fixtures)
target_compile_definitions(welm_caption_queue_unittests PRIVATE
  WELM_TRANSLATION_MODELS_DIR="${CMAKE_BINARY_DIR}/gen/fixtures/translation/models"
  WELM_ORT_LIBRARY_PATH="${WELM_ORT_LIBRARY}")
