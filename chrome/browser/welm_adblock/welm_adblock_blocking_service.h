// The ad-block service as the request proxy and the WebSocket check reach it:
// the process-wide WelmAdblockService, or one a test puts in its place. UI
// thread only.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_BLOCKING_SERVICE_H_
#define CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_BLOCKING_SERVICE_H_

namespace welm_adblock {

class WelmAdblockService;

// Made on first use (WelmAdblockService::GetInstance) unless a test service is
// in place.
WelmAdblockService* GetBlockingService();

// Puts `service` in the process-wide one's place for the scope's life.
class ScopedBlockingServiceForTesting {
 public:
  explicit ScopedBlockingServiceForTesting(WelmAdblockService* service);
  ScopedBlockingServiceForTesting(const ScopedBlockingServiceForTesting&) =
      delete;
  ScopedBlockingServiceForTesting& operator=(
      const ScopedBlockingServiceForTesting&) = delete;
  ~ScopedBlockingServiceForTesting();

 private:
  WelmAdblockService* const previous_;
};

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_BLOCKING_SERVICE_H_
