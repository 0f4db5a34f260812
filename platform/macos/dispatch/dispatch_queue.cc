/*
 * Runs a queue's blocks one at a time by giving the shared task pool a single drain job whenever
 * blocks are pending and no drain is under way. Submitters and the drain meet in one mutex-guarded
 * state, and the drain job owns a reference to it, so queued blocks still run after the queue
 * object is gone.
 */
#include "macos/dispatch/dispatch_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "macos/internal/task_pool.h"

namespace dispatch {

struct DispatchQueue::State {
  std::string label;
  std::mutex mutex;
  std::deque<std::function<void()>> blocks;
  bool draining = false;

  // Blocks keep the state alive until they have run, like a queue retained by
  // its pending work.
  static void Drain(std::shared_ptr<State> state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    while (!state->blocks.empty()) {
      std::function<void()> block = std::move(state->blocks.front());
      state->blocks.pop_front();
      // Unlocked while the block runs, so a block may submit to its own queue; draining is still
      // true, so this loop picks the new block up.
      lock.unlock();
      block();
      block = nullptr;
      lock.lock();
    }
    state->draining = false;
  }
};

DispatchQueue::DispatchQueue(std::string label)
    : state_(std::make_shared<State>()) {
  state_->label = std::move(label);
}

DispatchQueue::~DispatchQueue() = default;

const std::string& DispatchQueue::label() const {
  return state_->label;
}

void DispatchQueue::async(std::function<void()> block) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->blocks.push_back(std::move(block));
  if (!state_->draining) {
    state_->draining = true;
    macos_internal::TaskPool::Get().Submit(
        [state = state_] { State::Drain(state); });
  }
}

void DispatchQueue::sync(std::function<void()> block) const {
  struct Completion {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
  };
  auto completion = std::make_shared<Completion>();
  async([block = std::move(block), completion] {
    block();
    std::lock_guard<std::mutex> lock(completion->mutex);
    completion->done = true;
    completion->cv.notify_all();
  });
  // Tells the pool that this job is only waiting, so it does not hold back the virtual clock.
  macos_internal::ScopedWait wait;
  std::unique_lock<std::mutex> lock(completion->mutex);
  completion->cv.wait(lock, [&] { return completion->done; });
}

}  // namespace dispatch
