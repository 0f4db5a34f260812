# The stub-response builder: local responses for requests the engine matched with a redirect.
welm_component(adblock_stub_response
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/adblock_stub_response.cc
  PUBLIC_DEPS base
  DEPS network_service net net_data_url url)

welm_test(adblock_stub_response_unittests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/adblock_stub_response_unittest.cc
  DEPS adblock_stub_response network_service net url)
