# Text preparation around translation: English normalisation, tokenisation and detokenisation,
# Indic normalisation, tokenisation and detokenisation, script conversion and Latin transliteration.
welm_component(welm_captions_text
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/indic_detokenizer.cc
    ${CMAKE_CURRENT_LIST_DIR}/indic_text_normalizer.cc
    ${CMAKE_CURRENT_LIST_DIR}/indic_tokenizer.cc
    ${CMAKE_CURRENT_LIST_DIR}/latin_transliterator.cc
    ${CMAKE_CURRENT_LIST_DIR}/moses_detokenizer.cc
    ${CMAKE_CURRENT_LIST_DIR}/punctuation_normalizer.cc
    ${CMAKE_CURRENT_LIST_DIR}/script_converter.cc
    ${CMAKE_CURRENT_LIST_DIR}/text_preparation_util.cc
  PUBLIC_DEPS base
  DEPS ICU::uc)

welm_test(welm_captions_text_unittests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/indic_detokenizer_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/indic_text_normalizer_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/indic_tokenizer_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/latin_transliterator_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/moses_detokenizer_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/punctuation_normalizer_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/script_converter_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/text_preparation_threads_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/text_preparation_util_unittest.cc
  DEPS welm_captions_text ICU::uc)

welm_benchmark(text_preparation_benchmark
  SOURCES ${CMAKE_SOURCE_DIR}/bench/text_preparation_benchmark.cc
  DEPS welm_captions_text)
# tools/bench runs build/<dir>/bench/*_benchmark.
set_target_properties(text_preparation_benchmark PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
