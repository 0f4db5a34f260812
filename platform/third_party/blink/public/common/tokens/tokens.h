// Stand-in for the platform's blink tokens: the unguessable id of a local
// frame, safe to hand between processes.
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_TOKENS_TOKENS_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_TOKENS_TOKENS_H_

#include <compare>
#include <cstdint>

#include "base/rand_util.h"

namespace blink {

class LocalFrameToken {
 public:
  // A new random token.
  LocalFrameToken() : high_(base::RandUint64()), low_(base::RandUint64()) {}
  LocalFrameToken(uint64_t high, uint64_t low) : high_(high), low_(low) {}

  friend auto operator<=>(const LocalFrameToken&,
                          const LocalFrameToken&) = default;

 private:
  uint64_t high_;
  uint64_t low_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_TOKENS_TOKENS_H_
