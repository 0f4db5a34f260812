# Recognition: the ONNX Runtime binding, the log-mel front end and 16 kHz resampling, voice activity
# detection and the speech segmenter, the CTC recogniser, the streaming recogniser and its engine
# cache, spoken-language identification and the caption engine host.
welm_component(welm_captions_engine
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/caption_engine_host.cc
    ${CMAKE_CURRENT_LIST_DIR}/captions_engine_road.cc
    ${CMAKE_CURRENT_LIST_DIR}/ctc_speech_engine.cc
    ${CMAKE_CURRENT_LIST_DIR}/log_mel_front_end.cc
    ${CMAKE_CURRENT_LIST_DIR}/model_pack_reader.cc
    ${CMAKE_CURRENT_LIST_DIR}/ort_runtime.cc
    ${CMAKE_CURRENT_LIST_DIR}/resample_to_16k_mono.cc
    ${CMAKE_CURRENT_LIST_DIR}/silero_vad.cc
    ${CMAKE_CURRENT_LIST_DIR}/speech_segmenter.cc
    ${CMAKE_CURRENT_LIST_DIR}/spoken_language_id.cc
    ${CMAKE_CURRENT_LIST_DIR}/streaming_recognizer.cc
  PUBLIC_DEPS base onnxruntime_headers
  DEPS media pffft)

# Fixtures, generated into the build tree: tiny caption models in the models-directory layout,
# test-only models, and real speech from espeak-ng.
set(WELM_CAPTIONS_FIXTURES ${CMAKE_BINARY_DIR}/gen/fixtures/captions)
set(WELM_CAPTIONS_FIXTURE_SCRIPTS ${CMAKE_SOURCE_DIR}/tools/fixtures/captions)
set(WELM_CAPTIONS_FIXTURE_MODELS
  ${WELM_CAPTIONS_FIXTURES}/models/encoder.int8.onnx
  ${WELM_CAPTIONS_FIXTURES}/models/ctc_decoder.onnx
  ${WELM_CAPTIONS_FIXTURES}/models/silero_vad.onnx
  ${WELM_CAPTIONS_FIXTURES}/models/lid.onnx
  ${WELM_CAPTIONS_FIXTURES}/models/lid_labels.txt
  ${WELM_CAPTIONS_FIXTURES}/models/vocab.json
  ${WELM_CAPTIONS_FIXTURES}/models/language_masks.json
  ${WELM_CAPTIONS_FIXTURES}/models/window.f32
  ${WELM_CAPTIONS_FIXTURES}/models/mel_fb.f32
  ${WELM_CAPTIONS_FIXTURES}/test_models/bool_output.onnx
  ${WELM_CAPTIONS_FIXTURES}/test_models/echo.onnx)
add_custom_command(
  OUTPUT ${WELM_CAPTIONS_FIXTURE_MODELS}
  COMMAND ${WELM_SYSTEM_PYTHON} ${WELM_CAPTIONS_FIXTURE_SCRIPTS}/make_models.py
    --models ${WELM_CAPTIONS_FIXTURES}/models
    --test-models ${WELM_CAPTIONS_FIXTURES}/test_models
  DEPENDS ${WELM_CAPTIONS_FIXTURE_SCRIPTS}/make_models.py
  COMMENT "Generating caption fixture models"
  VERBATIM)
set(WELM_CAPTIONS_FIXTURE_SPEECH
  ${WELM_CAPTIONS_FIXTURES}/speech/speech_16k.f32
  ${WELM_CAPTIONS_FIXTURES}/speech/speech.json
  ${WELM_CAPTIONS_FIXTURES}/speech/speech_48k_stereo.wav)
add_custom_command(
  OUTPUT ${WELM_CAPTIONS_FIXTURE_SPEECH}
  COMMAND ${WELM_SYSTEM_PYTHON} ${WELM_CAPTIONS_FIXTURE_SCRIPTS}/make_speech.py
    --out ${WELM_CAPTIONS_FIXTURES}/speech
  DEPENDS ${WELM_CAPTIONS_FIXTURE_SCRIPTS}/make_speech.py
  COMMENT "Generating caption test speech with espeak-ng and sox"
  VERBATIM)
add_custom_target(welm_captions_fixtures ALL
  DEPENDS ${WELM_CAPTIONS_FIXTURE_MODELS} ${WELM_CAPTIONS_FIXTURE_SPEECH})

# A runtime library whose OrtGetApiBase offers no function table.
add_library(welm_captions_fake_ort SHARED ${CMAKE_CURRENT_LIST_DIR}/test/fake_onnxruntime.cc)
target_link_libraries(welm_captions_fake_ort PRIVATE onnxruntime_headers)

set(WELM_CAPTIONS_TEST_DEFINITIONS
  WELM_CAPTIONS_FIXTURES_DIR="${WELM_CAPTIONS_FIXTURES}"
  WELM_ORT_LIBRARY_PATH="${WELM_ORT_LIBRARY}"
  WELM_SILERO_VAD_MODEL_PATH="${WELM_SILERO_VAD_MODEL}"
  WELM_FAKE_ORT_LIBRARY_PATH="$<TARGET_FILE:welm_captions_fake_ort>")

welm_test(welm_captions_engine_unittests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/caption_engine_host_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/captions_engine_road_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/ctc_speech_engine_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/log_mel_front_end_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/ort_runtime_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/resample_to_16k_mono_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/silero_vad_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/speech_segmenter_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/spoken_language_id_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/streaming_recognizer_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/test/captions_test_util.cc
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/caption_pack_files_fuzzer_body.cc
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/wav_reader_fuzzer_body.cc
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_bodies_unittest.cc
  DEPS welm_captions_engine media pffft nlohmann_json::nlohmann_json ${CMAKE_DL_LIBS})
target_compile_definitions(welm_captions_engine_unittests PRIVATE ${WELM_CAPTIONS_TEST_DEFINITIONS})
add_dependencies(welm_captions_engine_unittests welm_captions_fixtures welm_captions_fake_ort)

# libFuzzer targets over the pack's text files and the shell's WAV reader, where the compiler has
# libFuzzer (the "fuzz" preset instruments the libraries they link).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  foreach(fuzzer caption_pack_files_fuzzer wav_reader_fuzzer)
    add_executable(${fuzzer} ${CMAKE_CURRENT_LIST_DIR}/fuzz/${fuzzer}.cc
      ${CMAKE_CURRENT_LIST_DIR}/fuzz/${fuzzer}_body.cc)
    target_compile_options(${fuzzer} PRIVATE ${WELM_WARNINGS} -fsanitize=fuzzer,address)
    target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer,address)
    target_link_libraries(${fuzzer} PRIVATE welm_captions_engine)
    set_target_properties(${fuzzer} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endforeach()
endif()

# Benchmarks: each prints the ratio to its peer measurement.
set(WELM_CAPTIONS_BENCHMARK_DEFINITIONS
  WELM_CAPTIONS_FIXTURES_DIR="${WELM_CAPTIONS_FIXTURES}"
  WELM_ORT_LIBRARY_PATH="${WELM_ORT_LIBRARY}"
  WELM_SILERO_VAD_MODEL_PATH="${WELM_SILERO_VAD_MODEL}")
foreach(bench log_mel_front_end silero_vad streaming_recognizer)
  welm_benchmark(${bench}_benchmark
    SOURCES ${CMAKE_SOURCE_DIR}/bench/${bench}_benchmark.cc
    DEPS welm_captions_engine pffft)
  target_compile_definitions(${bench}_benchmark PRIVATE ${WELM_CAPTIONS_BENCHMARK_DEFINITIONS})
  set_target_properties(${bench}_benchmark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(${bench}_benchmark welm_captions_fixtures)
endforeach()
