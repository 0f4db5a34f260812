# The cosmetic-resources host: the browser's end of welm_adblock.mojom.CosmeticResources.
if(TARGET welm_adblock_blocking AND TARGET welm_adblock_mojom AND TARGET content_public_browser)
  welm_component(welm_adblock_cosmetic_host
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/welm_adblock_cosmetic_host.cc
    PUBLIC_DEPS base url mojo welm_adblock_mojom content_public_browser chrome_platform
    DEPS welm_adblock welm_adblock_blocking host_content_settings_map_factory)

  welm_test(welm_adblock_cosmetic_host_unittests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/welm_adblock_cosmetic_host_unittest.cc
      ${CMAKE_CURRENT_LIST_DIR}/test_bundle.cc
    DEPS welm_adblock_cosmetic_host welm_adblock welm_adblock_blocking
         host_content_settings_map_factory keyed_service prefs adblock_bridge boringssl
         PkgConfig::MINIZIP ZLIB::ZLIB)
endif()
