# Captions preferences and choice lists, the call language state, the media activity table and the
# caption history.
welm_component(welm_captions_state
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/call_language_state.cc
    ${CMAKE_CURRENT_LIST_DIR}/caption_history.cc
    ${CMAKE_CURRENT_LIST_DIR}/captions_prefs.cc
    ${CMAKE_CURRENT_LIST_DIR}/media_activity_table.cc
  PUBLIC_DEPS base prefs
  DEPS welm_captions_browser welm_captions_engine)

welm_test(welm_captions_state_unittests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/call_language_state_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/caption_history_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/captions_prefs_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/media_activity_table_unittest.cc
    ${CMAKE_SOURCE_DIR}/platform/ui/gfx/geometry/size_unittest.cc
  DEPS welm_captions_state welm_captions_browser prefs)
