# The caption history view and the panel that shows it. The panel waits for
# the stand-in of the platform's browser view.
if(TARGET views AND TARGET ui_l10n)
  welm_component(welm_caption_history
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/caption_history_strings.cc
      ${CMAKE_CURRENT_LIST_DIR}/caption_history_view.cc
    PUBLIC_DEPS base views welm_captions_state
    DEPS ui_l10n)

  set(WELM_CAPTION_HISTORY_TESTS
    ${CMAKE_CURRENT_LIST_DIR}/caption_history_view_unittest.cc)
  set(WELM_CAPTION_HISTORY_TEST_DEPS welm_caption_history views ui_l10n)

  if(TARGET browser_view AND TARGET browser_ui AND TARGET welm_call_captions)
    welm_component(welm_caption_history_panel
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/caption_history_panel.cc
      PUBLIC_DEPS base views welm_caption_history welm_call_captions
      DEPS ui_l10n browser_view browser_ui)
    list(APPEND WELM_CAPTION_HISTORY_TESTS
      ${CMAKE_CURRENT_LIST_DIR}/caption_history_panel_unittest.cc)
    list(APPEND WELM_CAPTION_HISTORY_TEST_DEPS
      welm_caption_history_panel welm_call_captions welm_captions_browser
      browser_view browser_ui chrome_platform chrome_browser_speech prefs
      welm_captions_test_support)
  endif()

  welm_test(welm_caption_history_unittests
    SOURCES ${WELM_CAPTION_HISTORY_TESTS}
    DEPS ${WELM_CAPTION_HISTORY_TEST_DEPS})
endif()
