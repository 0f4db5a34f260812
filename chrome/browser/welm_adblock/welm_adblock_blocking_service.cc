/*
 * Hands out the ad-block service to use, preferring a global test pointer that scoped overrides
 * set and put back.
 */
#include "chrome/browser/welm_adblock/welm_adblock_blocking_service.h"

#include "chrome/browser/welm_adblock/welm_adblock_service.h"

namespace welm_adblock {
namespace {
WelmAdblockService* g_service_for_testing = nullptr;
}  // namespace

WelmAdblockService* GetBlockingService() {
  return g_service_for_testing ? g_service_for_testing
                               : WelmAdblockService::GetInstance();
}

// Remembering the earlier pointer lets scopes nest, provided they end in reverse order of their
// creation.
ScopedBlockingServiceForTesting::ScopedBlockingServiceForTesting(
    WelmAdblockService* service)
    : previous_(g_service_for_testing) {
  g_service_for_testing = service;
}

ScopedBlockingServiceForTesting::~ScopedBlockingServiceForTesting() {
  g_service_for_testing = previous_;
}

}  // namespace welm_adblock
