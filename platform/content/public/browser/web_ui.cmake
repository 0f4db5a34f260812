# The stand-in of the platform's WebUI: message handlers, the data source of a page's strings, the
# test WebUI, and the localized messages of the resource pack they read.
if(NOT TARGET ui_l10n)
  welm_component(ui_l10n
    SOURCES ${CMAKE_SOURCE_DIR}/platform/ui/base/l10n/l10n_util.cc
    PUBLIC_DEPS base)
endif()

welm_component(content_web_ui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/web_ui_data_source.cc
    ${CMAKE_CURRENT_LIST_DIR}/web_ui_message_handler.cc
  PUBLIC_DEPS base ui_l10n)

welm_component(content_test_web_ui
  SOURCES ${CMAKE_SOURCE_DIR}/platform/content/public/test/test_web_ui.cc
  PUBLIC_DEPS content_web_ui)

welm_test(content_web_ui_unittests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/web_ui_unittest.cc
  DEPS content_test_web_ui)
