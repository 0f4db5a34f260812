# The sign-in redirect throttle, the sign-in offer and the account avatar, with
# the stand-ins of the platform's image codec and sandboxed image decoder.

welm_component(welm_image_decoder_platform
  SOURCES
    ${CMAKE_SOURCE_DIR}/platform/ui/gfx/codec/png_codec.cc
    ${CMAKE_SOURCE_DIR}/platform/services/data_decoder/public/cpp/data_decoder.cc
    ${CMAKE_SOURCE_DIR}/platform/services/data_decoder/public/cpp/decode_image.cc
  PUBLIC_DEPS base
  DEPS PNG::PNG JPEG::JPEG)

# The sign-in service owns the avatar, so the avatar joins its library.
target_sources(welm_ombrevan PRIVATE ombrevan_avatar.cc)
target_link_libraries(welm_ombrevan PUBLIC welm_image_decoder_platform)

welm_component(welm_ombrevan_signin_ui
  SOURCES
    ombrevan_offer_bubble.cc
    ombrevan_redirect_throttle.cc
    ombrevan_web_offer.cc
    whoami_fetcher.cc
  PUBLIC_DEPS welm_ombrevan content_platform net)

welm_test(welm_ombrevan_signin_ui_unittests
  SOURCES
    ombrevan_avatar_unittest.cc
    ombrevan_redirect_throttle_unittest.cc
    ombrevan_sign_in_service_picture_unittest.cc
    ombrevan_signin_ui_test_util.cc
    ombrevan_web_offer_unittest.cc
    whoami_fetcher_unittest.cc
  DEPS welm_ombrevan_signin_ui PNG::PNG JPEG::JPEG ZLIB::ZLIB)
