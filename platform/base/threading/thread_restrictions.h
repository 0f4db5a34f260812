// Stand-in for the platform's thread restrictions: every scope is allowed here,
// so these only mark where the platform would check.
#ifndef BASE_THREADING_THREAD_RESTRICTIONS_H_
#define BASE_THREADING_THREAD_RESTRICTIONS_H_

namespace base {

// Holds no state, so entering or leaving the scope changes nothing. Copying is deleted, which ties
// a marker to the block that declares it.
class ScopedAllowBlocking {
 public:
  ScopedAllowBlocking() = default;
  ScopedAllowBlocking(const ScopedAllowBlocking&) = delete;
  ScopedAllowBlocking& operator=(const ScopedAllowBlocking&) = delete;
};

class ScopedAllowBlockingForTesting : public ScopedAllowBlocking {};

// Nothing records this scope, so allowing and disallowing scopes may nest in either order.
class ScopedDisallowBlocking {
 public:
  ScopedDisallowBlocking() = default;
  ScopedDisallowBlocking(const ScopedDisallowBlocking&) = delete;
  ScopedDisallowBlocking& operator=(const ScopedDisallowBlocking&) = delete;
};

class ScopedAllowBaseSyncPrimitives {
 public:
  ScopedAllowBaseSyncPrimitives() = default;
  ScopedAllowBaseSyncPrimitives(const ScopedAllowBaseSyncPrimitives&) = delete;
  ScopedAllowBaseSyncPrimitives& operator=(
      const ScopedAllowBaseSyncPrimitives&) = delete;
};

// Inherits the deleted copy operations from its base.
class ScopedAllowBaseSyncPrimitivesForTesting
    : public ScopedAllowBaseSyncPrimitives {};
class ScopedAllowBaseSyncPrimitivesOutsideBlockingScope
    : public ScopedAllowBaseSyncPrimitives {};

// Returns even inside a ScopedDisallowBlocking, so callers cannot rely on it to stop a blocking
// call.
inline void AssertBlockingAllowed() {}
inline void DisallowBlocking() {}

}  // namespace base

#endif  // BASE_THREADING_THREAD_RESTRICTIONS_H_
