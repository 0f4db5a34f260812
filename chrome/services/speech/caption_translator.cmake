# The caption translator and the page translator of the speech utility process, which own the
# process's one translation engine.
welm_component(caption_translator_service
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/welm_caption_translator.cc
    ${CMAKE_CURRENT_LIST_DIR}/welm_page_translator.cc
  PUBLIC_DEPS base mojo welm_captions_mojom
  DEPS welm_captions_translation welm_captions_text)

# The translator tests run the real engine over the translation fixture models; the page
# translator tests use an engine of their own.
welm_test(caption_translator_service_unittests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/welm_caption_translator_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/welm_page_translator_unittest.cc
    ${CMAKE_SOURCE_DIR}/components/welm_captions/test/translation_test_util.cc
  DEPS caption_translator_service speech_service welm_captions_translation welm_captions_engine
    welm_captions_text PkgConfig::SENTENCEPIECE)
target_compile_definitions(caption_translator_service_unittests PRIVATE
  WELM_TRANSLATION_MODELS_DIR="${CMAKE_BINARY_DIR}/gen/fixtures/translation/models"
  WELM_ORT_LIBRARY_PATH="${WELM_ORT_LIBRARY}")
add_dependencies(caption_translator_service_unittests welm_captions_translation_fixtures)
