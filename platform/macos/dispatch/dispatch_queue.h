// Stand-in for Dispatch's serial `DispatchQueue`.
#ifndef MACOS_DISPATCH_DISPATCH_QUEUE_H_
#define MACOS_DISPATCH_DISPATCH_QUEUE_H_

#include <functional>
#include <memory>
#include <string>

namespace dispatch {

// Runs its blocks one at a time, in submission order, on threads of the
// system's pool.
class DispatchQueue {
 public:
  // `DispatchQueue(label:)`: serial, default quality of service, no attributes,
  // inherited autorelease frequency, no target queue.
  explicit DispatchQueue(std::string label);
  DispatchQueue(const DispatchQueue&) = delete;
  DispatchQueue& operator=(const DispatchQueue&) = delete;
  ~DispatchQueue();

  const std::string& label() const;

  // `queue.async { block() }`: returns at once.
  void async(std::function<void()> block) const;
  // `queue.sync { block() }`: returns once the block has run. Must not be
  // called from the queue.
  void sync(std::function<void()> block) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace dispatch

#endif  // MACOS_DISPATCH_DISPATCH_QUEUE_H_
