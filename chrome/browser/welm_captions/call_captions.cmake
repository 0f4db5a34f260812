# The call-captions controller, with the stand-in of the platform's media
# stream capture indicator it observes.
welm_component(chrome_media_webrtc_platform
  SOURCES
    ${CMAKE_SOURCE_DIR}/platform/chrome/browser/media/webrtc/media_stream_capture_indicator.cc
  PUBLIC_DEPS base content_platform)

welm_component(welm_call_captions
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/call_captions_tab_helper.cc
  PUBLIC_DEPS base mojo url welm_captions_mojom welm_captions_state
    content_platform chrome_media_webrtc_platform content_browser
  DEPS welm_captions_browser welm_captions_engine welm_apple_speech_bridge
    chrome_browser_speech chrome_platform prefs)

welm_test(welm_call_captions_unittests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/call_captions_tab_helper_unittest.cc
  DEPS welm_call_captions welm_captions_browser chrome_browser_speech prefs
    welm_captions_test_support)
add_dependencies(welm_call_captions_unittests welm_apple_speech)
target_compile_definitions(welm_call_captions_unittests PRIVATE
  WELM_APPLE_SPEECH_LIBRARY="$<TARGET_FILE:welm_apple_speech>")
