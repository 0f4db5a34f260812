# The filter-list updater: fetches the list server's index and newer signed bundles, and hands
# them to the ad-block service.
welm_component(welm_adblock_updater
  SOURCES welm_adblock_list_updater.cc
  PUBLIC_DEPS base url welm_adblock network_service
  DEPS chrome_platform net network_change_notifier)

welm_test(welm_adblock_updater_unittests
  SOURCES
    welm_adblock_list_updater_unittest.cc
    test_bundle.cc
  DEPS welm_adblock_updater welm_adblock network_service welm_test_support boringssl
       network_change_notifier
       PkgConfig::MINIZIP ZLIB::ZLIB)
