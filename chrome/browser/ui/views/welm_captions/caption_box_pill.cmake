# The caption pill view with its caption box, and LanguageSummary.
if(TARGET views AND TARGET ui_l10n)
  welm_component(welm_caption_pill_view
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/caption_box_view.cc
      ${CMAKE_CURRENT_LIST_DIR}/caption_pill_strings.cc
      ${CMAKE_CURRENT_LIST_DIR}/caption_pill_view.cc
    PUBLIC_DEPS base views welm_captions_state
    DEPS ui_l10n)

  welm_test(welm_caption_box_pill_unittests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/caption_box_view_unittest.cc
      ${CMAKE_CURRENT_LIST_DIR}/caption_pill_view_unittest.cc
    DEPS welm_caption_pill_view views ui_l10n)
endif()

# The caption views painted.
if(TARGET welm_caption_pill_view AND TARGET welm_caption_button)
  welm_test(welm_caption_views_paint_unittests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/caption_views_paint_unittest.cc
    DEPS welm_caption_pill_view welm_caption_button views gfx ui_l10n)
endif()
