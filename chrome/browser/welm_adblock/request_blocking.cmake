# Per-profile ad settings and their migration, the request blocking proxy and the WebSocket check.
if(NOT TARGET keyed_service)
  add_subdirectory(${CMAKE_SOURCE_DIR}/platform/components/keyed_service
                   ${CMAKE_BINARY_DIR}/platform/components/keyed_service)
endif()

welm_component(welm_adblock_blocking
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/welm_adblock_ads_settings.cc
    ${CMAKE_CURRENT_LIST_DIR}/welm_adblock_blocking_service.cc
    ${CMAKE_CURRENT_LIST_DIR}/welm_adblock_main_extra_parts.cc
    ${CMAKE_CURRENT_LIST_DIR}/welm_adblock_request_proxy.cc
    ${CMAKE_CURRENT_LIST_DIR}/welm_adblock_websocket_check.cc
  PUBLIC_DEPS base url content_settings chrome_platform content_public_browser network_service
              mojo
  DEPS welm_adblock adblock_stub_response host_content_settings_map_factory profile_manager
       keyed_service prefs net welm_adblock_updater)

welm_test(welm_adblock_blocking_unittests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_bundle.cc
    ${CMAKE_CURRENT_LIST_DIR}/welm_adblock_ads_settings_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/welm_adblock_blocking_test_support.cc
    ${CMAKE_CURRENT_LIST_DIR}/welm_adblock_request_proxy_unittest.cc
    ${CMAKE_CURRENT_LIST_DIR}/welm_adblock_websocket_check_unittest.cc
  DEPS welm_adblock_blocking welm_adblock adblock_bridge host_content_settings_map_factory
       profile_manager prefs keyed_service network_service net boringssl PkgConfig::MINIZIP
       ZLIB::ZLIB)

# The proxy's cost per request against the bare network factory, over loopback requests to the
# test server program, with the engine of the built-in bundle that the shell's build makes.
welm_benchmark(adblock_request_proxy_benchmark
  SOURCES ${CMAKE_SOURCE_DIR}/bench/adblock/request_proxy_benchmark.cc
  DEPS welm_adblock_blocking welm_adblock network_service welm_test_support profile_manager prefs
       keyed_service host_content_settings_map_factory net url base_test_support)
target_compile_definitions(adblock_request_proxy_benchmark PRIVATE
  WELM_ADBLOCK_BUILT_IN_ASSETS_DIR="${CMAKE_BINARY_DIR}/shell")
add_dependencies(adblock_request_proxy_benchmark welm_adblock_built_in_bundle welm_test_http_server)
