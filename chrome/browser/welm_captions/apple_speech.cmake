# The bridge to the speech library: its loader, the captioner behind the audio
# tap and the caption translation to English.
welm_component(welm_apple_speech_bridge
  SOURCES
    apple_captioner.cc
    apple_speech_library.cc
    apple_translate.cc
  PUBLIC_DEPS base mojo welm_captions_mojom)

# Libraries with the speech library's names, for the loader's failure cases.
foreach(fake IN ITEMS unavailable incomplete)
  add_library(welm_apple_speech_${fake}_for_testing MODULE apple_speech_library_test_fake.cc)
  target_compile_options(welm_apple_speech_${fake}_for_testing PRIVATE ${WELM_WARNINGS})
  set_target_properties(welm_apple_speech_${fake}_for_testing PROPERTIES
    CXX_VISIBILITY_PRESET hidden)
endforeach()
target_compile_definitions(welm_apple_speech_unavailable_for_testing PRIVATE
  WELM_FAKE_AVAILABLE=0 WELM_FAKE_OMIT_TRANSLATE=0)
target_compile_definitions(welm_apple_speech_incomplete_for_testing PRIVATE
  WELM_FAKE_AVAILABLE=1 WELM_FAKE_OMIT_TRANSLATE=1)

welm_test(welm_apple_speech_bridge_unittests
  SOURCES
    apple_captioner_unittest.cc
    apple_speech_library_unittest.cc
    apple_speech_library_test_script.cc
    apple_translate_unittest.cc
  DEPS welm_apple_speech_bridge)
add_dependencies(welm_apple_speech_bridge_unittests welm_apple_speech
  welm_apple_speech_unavailable_for_testing welm_apple_speech_incomplete_for_testing)
target_compile_definitions(welm_apple_speech_bridge_unittests PRIVATE
  WELM_APPLE_SPEECH_LIBRARY="$<TARGET_FILE:welm_apple_speech>"
  WELM_APPLE_SPEECH_UNAVAILABLE_LIBRARY="$<TARGET_FILE:welm_apple_speech_unavailable_for_testing>"
  WELM_APPLE_SPEECH_INCOMPLETE_LIBRARY="$<TARGET_FILE:welm_apple_speech_incomplete_for_testing>")
