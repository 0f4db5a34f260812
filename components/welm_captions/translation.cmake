# Translation: the engine with its models, vocabularies and directions, decoding with a loaded
# model, and the translation pipelines with the parallel batch runner.
welm_component(welm_captions_translation
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/page_batch_rule.cc
    ${CMAKE_CURRENT_LIST_DIR}/translation_decoding.cc
    ${CMAKE_CURRENT_LIST_DIR}/translation_engine.cc
    ${CMAKE_CURRENT_LIST_DIR}/translation_pipelines.cc
    ${CMAKE_CURRENT_LIST_DIR}/translation_shell_command.cc
  PUBLIC_DEPS base
  DEPS welm_captions_engine welm_captions_text PkgConfig::SENTENCEPIECE)

# Fixtures, generated into the build tree: tiny word-by-word translation models of the three
# directions in the models-directory layout.
find_program(WELM_SPM_TRAIN spm_train REQUIRED)
set(WELM_TRANSLATION_FIXTURES ${CMAKE_BINARY_DIR}/gen/fixtures/translation)
set(WELM_TRANSLATION_FIXTURE_SCRIPT ${CMAKE_SOURCE_DIR}/tools/fixtures/translation/make_models.py)
set(WELM_TRANSLATION_FIXTURE_FILES)
foreach(direction it2_indic_en it2_en_indic opus_es_en)
  foreach(file config.json dict.SRC.json dict.TGT.json model.SRC encoder.int8.onnx
          decoder_step.int8.onnx)
    list(APPEND WELM_TRANSLATION_FIXTURE_FILES ${WELM_TRANSLATION_FIXTURES}/models/${direction}/${file})
  endforeach()
endforeach()
add_custom_command(
  OUTPUT ${WELM_TRANSLATION_FIXTURE_FILES}
  COMMAND ${WELM_SYSTEM_PYTHON} ${WELM_TRANSLATION_FIXTURE_SCRIPT}
    --models ${WELM_TRANSLATION_FIXTURES}/models
    --spm-train ${WELM_SPM_TRAIN}
  DEPENDS ${WELM_TRANSLATION_FIXTURE_SCRIPT}
  COMMENT "Generating translation fixture models"
  VERBATIM)
add_custom_target(welm_captions_translation_fixtures ALL DEPENDS ${WELM_TRANSLATION_FIXTURE_FILES})

set(WELM_TRANSLATION_TEST_DEFINITIONS
  WELM_TRANSLATION_MODELS_DIR="${WELM_TRANSLATION_FIXTURES}/models"
  WELM_ORT_LIBRARY_PATH="${WELM_ORT_LIBRARY}")

welm_test(welm_captions_translation_unittests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/translation_decoding_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/translation_engine_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/translation_pipelines_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/translation_shell_command_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/test/translation_test_util.cc
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/translation_files_fuzzer_body.cc
  DEPS welm_captions_translation welm_captions_engine welm_captions_text
    PkgConfig::SENTENCEPIECE)
target_compile_definitions(welm_captions_translation_unittests
  PRIVATE ${WELM_TRANSLATION_TEST_DEFINITIONS})
add_dependencies(welm_captions_translation_unittests welm_captions_translation_fixtures)

# libFuzzer target over "config.json" and the vocabularies, where the compiler has libFuzzer.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_executable(translation_files_fuzzer
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/translation_files_fuzzer.cc
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/translation_files_fuzzer_body.cc)
  target_compile_options(translation_files_fuzzer PRIVATE ${WELM_WARNINGS} -fsanitize=fuzzer,address)
  target_link_options(translation_files_fuzzer PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(translation_files_fuzzer PRIVATE welm_captions_translation)
  set_target_properties(translation_files_fuzzer PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

welm_benchmark(translation_benchmark
  SOURCES ${CMAKE_SOURCE_DIR}/bench/translation_benchmark.cc
  DEPS welm_captions_translation)
target_compile_definitions(translation_benchmark PRIVATE ${WELM_TRANSLATION_TEST_DEFINITIONS})
add_dependencies(translation_benchmark welm_captions_translation_fixtures)
