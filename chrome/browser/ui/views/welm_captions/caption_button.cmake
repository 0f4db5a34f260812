# The captions button's view.
if(TARGET views AND TARGET ui_l10n)
  welm_component(welm_caption_button
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/caption_button_view.cc
    PUBLIC_DEPS base views
    DEPS ui_l10n)
  # The name the pill controller links.
  add_library(welm_caption_button_view ALIAS welm_caption_button)

  welm_test(welm_caption_button_unittests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/caption_button_view_unittest.cc
    DEPS welm_caption_button views ui_l10n)
endif()
