// Stand-in for the platform's ScopedBlockingCall: marks a blocking scope; the
// pool here needs no hint.
#ifndef BASE_THREADING_SCOPED_BLOCKING_CALL_H_
#define BASE_THREADING_SCOPED_BLOCKING_CALL_H_

#include "base/location.h"

namespace base {

enum class BlockingType { MAY_BLOCK, WILL_BLOCK };

class ScopedBlockingCall {
 public:
  ScopedBlockingCall(const Location& from_here, BlockingType blocking_type) {}
  ScopedBlockingCall(const ScopedBlockingCall&) = delete;
  ScopedBlockingCall& operator=(const ScopedBlockingCall&) = delete;
};

}  // namespace base

#endif  // BASE_THREADING_SCOPED_BLOCKING_CALL_H_
