// Stand-in for the platform's sequence tokens: identifies the sequence the
// current code runs on.
#ifndef BASE_SEQUENCE_TOKEN_H_
#define BASE_SEQUENCE_TOKEN_H_

#include <cstdint>

namespace base {
namespace internal {

// A fresh identifier, never 0 and never reused.
uint64_t NewSequenceId();

// The sequence running on this thread: the pooled sequence whose task is
// running, or else an identifier of the thread itself (threads with their own
// loop are one sequence each).
uint64_t CurrentSequenceId();

// Marks the code running on this thread, for the scope's lifetime, as running
// on |sequence_id|.
class ScopedSetSequenceId {
 public:
  explicit ScopedSetSequenceId(uint64_t sequence_id);
  ScopedSetSequenceId(const ScopedSetSequenceId&) = delete;
  ScopedSetSequenceId& operator=(const ScopedSetSequenceId&) = delete;
  ~ScopedSetSequenceId();

 private:
  uint64_t previous_;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_SEQUENCE_TOKEN_H_
