// Stand-in for Swift's `AsyncStream` and `AsyncThrowingStream` (unbounded).
#ifndef MACOS_SWIFT_ASYNC_STREAM_H_
#define MACOS_SWIFT_ASYNC_STREAM_H_

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "macos/internal/cancellation.h"
#include "macos/internal/task_pool.h"
#include "macos/swift/result.h"

namespace swift {

namespace internal {

template <typename Element>
struct StreamState {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<Element> buffer;
  bool finished = false;
  std::optional<Error> failure;

  void Notify() {
    std::lock_guard<std::mutex> lock(mutex);
    cv.notify_all();
  }

  // Waits for the next element. Cancelling the waiting task ends the stream, as
  // in Swift.
  static Result<std::optional<Element>> Next(
      const std::shared_ptr<StreamState>& state) {
    macos_internal::ScopedCancellationHandler handler(
        [state] { state->Notify(); });
    macos_internal::ScopedWait wait;
    std::unique_lock<std::mutex> lock(state->mutex);
    bool cancelled = false;
    state->cv.wait(lock, [&] {
      cancelled = macos_internal::CurrentTaskIsCancelled();
      return cancelled || !state->buffer.empty() || state->finished;
    });
    if (cancelled) {
      state->finished = true;
      state->buffer.clear();
      state->failure.reset();
      return std::optional<Element>();
    }
    if (!state->buffer.empty()) {
      Element element = std::move(state->buffer.front());
      state->buffer.pop_front();
      return std::optional<Element>(std::move(element));
    }
    if (state->failure) {
      Error error = std::move(*state->failure);
      state->failure.reset();
      return error;
    }
    return std::optional<Element>();
  }
};

}  // namespace internal

enum class YieldResult { kEnqueued, kTerminated };

// The producer end (`AsyncStream.Continuation`); copies share the stream.
template <typename Element>
class StreamContinuation {
 public:
  explicit StreamContinuation(
      std::shared_ptr<internal::StreamState<Element>> state)
      : state_(std::move(state)) {}

  YieldResult yield(Element element) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->finished) {
      return YieldResult::kTerminated;
    }
    state_->buffer.push_back(std::move(element));
    state_->cv.notify_all();
    return YieldResult::kEnqueued;
  }

  // `finish()` / `finish(throwing:)`: the consumer gets the buffered elements,
  // then the end.
  void finish(std::optional<Error> error = std::nullopt) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->finished) {
      return;
    }
    state_->finished = true;
    state_->failure = std::move(error);
    state_->cv.notify_all();
  }

 private:
  std::shared_ptr<internal::StreamState<Element>> state_;
};

// The consumer end of a non-throwing stream, read by one task.
template <typename Element>
class AsyncStream {
 public:
  using Continuation = StreamContinuation<Element>;

  // `AsyncStream.makeStream(of:bufferingPolicy: .unbounded)`.
  static std::pair<AsyncStream, Continuation> makeStream() {
    auto state = std::make_shared<internal::StreamState<Element>>();
    return {AsyncStream(state), Continuation(state)};
  }

  // One step of `for await element in stream`: the next element, or none at the
  // end.
  std::optional<Element> next() const {
    return internal::StreamState<Element>::Next(state_).value();
  }

 private:
  explicit AsyncStream(std::shared_ptr<internal::StreamState<Element>> state)
      : state_(std::move(state)) {}

  std::shared_ptr<internal::StreamState<Element>> state_;
};

// The consumer end of a throwing stream, read by one task.
template <typename Element>
class AsyncThrowingStream {
 public:
  using Continuation = StreamContinuation<Element>;

  static std::pair<AsyncThrowingStream, Continuation> makeStream() {
    auto state = std::make_shared<internal::StreamState<Element>>();
    return {AsyncThrowingStream(state), Continuation(state)};
  }

  // One step of `for try await element in stream`: the next element, none at
  // the end, or the error the stream finished with.
  Result<std::optional<Element>> next() const {
    return internal::StreamState<Element>::Next(state_);
  }

 private:
  explicit AsyncThrowingStream(
      std::shared_ptr<internal::StreamState<Element>> state)
      : state_(std::move(state)) {}

  std::shared_ptr<internal::StreamState<Element>> state_;
};

}  // namespace swift

#endif  // MACOS_SWIFT_ASYNC_STREAM_H_
