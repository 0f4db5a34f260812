# The app menu's model, as far as the additions touch it (the translate-page
# command).
welm_component(app_menu_model
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolbar/app_menu_model.cc
  PUBLIC_DEPS base browser_ui prefs views
  DEPS chrome_translate_client welm_page_translation translate_platform ui_l10n
       chrome_platform)

welm_test(app_menu_model_unittests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolbar/app_menu_model_unittest.cc
  DEPS app_menu_model browser_ui tab_helpers chrome_translate_client
       welm_page_translation translate_platform chrome_platform prefs
       welm_captions_state welm_ombrevan keyed_service)
