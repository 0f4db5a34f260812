/*
 * Hands out sequence ids from one process-wide counter and reports which applies to the running
 * code. A ScopedSetSequenceId sets a thread-local id that CurrentSequenceId prefers to the
 * thread's own, which is created at first need.
 */
#include "base/sequence_token.h"

#include <atomic>

namespace base {
namespace internal {

namespace {

std::atomic<uint64_t> g_next_sequence_id{1};
thread_local uint64_t t_running_sequence_id = 0;
thread_local uint64_t t_thread_sequence_id = 0;

}  // namespace

uint64_t NewSequenceId() {
  return g_next_sequence_id.fetch_add(1, std::memory_order_relaxed);
}

uint64_t CurrentSequenceId() {
  if (t_running_sequence_id) {
    return t_running_sequence_id;
  }
  if (!t_thread_sequence_id) {
    t_thread_sequence_id = NewSequenceId();
  }
  return t_thread_sequence_id;
}

ScopedSetSequenceId::ScopedSetSequenceId(uint64_t sequence_id)
    : previous_(t_running_sequence_id) {
  t_running_sequence_id = sequence_id;
}

// Restoring the saved id lets scopes nest, provided they end in reverse order on the thread that
// opened them.
ScopedSetSequenceId::~ScopedSetSequenceId() {
  t_running_sequence_id = previous_;
}

}  // namespace internal
}  // namespace base
