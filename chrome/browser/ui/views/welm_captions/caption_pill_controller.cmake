# The caption pill controller: the per-window owner of the captions button,
# the caption pill and the caption history panel. Defined once the views it
# drives are defined (the groups of views keep their targets in their own
# files, included before this one).
set(WELM_CAPTION_PILL_CONTROLLER_NEEDS
  views browser_ui ui_l10n welm_call_captions welm_caption_queue
  welm_caption_button_view welm_caption_pill_view welm_caption_history_panel
  browser_view)
set(WELM_CAPTION_PILL_CONTROLLER_READY TRUE)
foreach(need IN LISTS WELM_CAPTION_PILL_CONTROLLER_NEEDS)
  if(NOT TARGET ${need})
    set(WELM_CAPTION_PILL_CONTROLLER_READY FALSE)
  endif()
endforeach()

if(WELM_CAPTION_PILL_CONTROLLER_READY)
  # The stand-in of the platform's URL opener.
  welm_component(chrome_platform_util
    SOURCES ${CMAKE_SOURCE_DIR}/platform/chrome/browser/platform_util.cc
    PUBLIC_DEPS base url)

  welm_component(welm_caption_pill_controller
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/caption_pill_controller.cc
      ${CMAKE_CURRENT_LIST_DIR}/caption_pill_controller_strings.cc
    PUBLIC_DEPS base views browser_ui welm_call_captions welm_captions_browser
      welm_captions_state welm_caption_pill_view
    DEPS ui_l10n prefs chrome_platform chrome_platform_util
      welm_apple_speech_bridge welm_caption_button_view
      welm_caption_history_panel browser_view)

  # BrowserView owns the controller of its window; the two libraries form a
  # cycle, which static libraries allow.
  target_link_libraries(browser_view PRIVATE welm_caption_pill_controller)

  welm_test(welm_caption_pill_controller_unittests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/caption_pill_controller_unittest.cc
    DEPS welm_caption_pill_controller welm_caption_queue welm_call_captions
      welm_captions_browser welm_caption_button_view welm_caption_pill_view
      welm_caption_history_panel browser_view browser_ui views ui_l10n
      chrome_platform_util chrome_browser_speech network_service welm_crypto
      prefs welm_captions_test_support)
endif()
