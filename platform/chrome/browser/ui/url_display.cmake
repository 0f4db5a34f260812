# The places where the browser shows a URL as text: the omnibox, bookmarks, the tab hover card and
# the network error page; each shows internal pages under the Welm alias.
welm_component(url_display
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/toolbar/location_bar_model_impl.cc
    ${CMAKE_CURRENT_LIST_DIR}/bookmarks/bookmark_utils.cc
    ${CMAKE_CURRENT_LIST_DIR}/views/tabs/tab_hover_card_bubble_view.cc
    ${CMAKE_SOURCE_DIR}/platform/components/error_page/common/localized_error.cc
  PUBLIC_DEPS base url
  DEPS browser_ui welm_shell_additions content_platform)

welm_test(url_display_unittests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/url_display_unittest.cc
  DEPS url_display browser_ui chrome_platform prefs welm_captions_state keyed_service
       tab_helpers welm_ombrevan_signin_ui welm_ombrevan tab_helpers welm_ombrevan_signin_ui welm_ombrevan)
