// Stand-in for the platform's synchronous mojo calls ([Sync] methods): the
// caller's thread blocks on a WaitableEvent until the receiver's responder runs
// on the receiver's sequence, or until the call can no longer be answered (the
// message or the responder is dropped because the pipe closed or the
// implementation went away). The reply is then validated on the calling side.
// A sync call must never target a receiver on the calling thread.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_SYNC_CALL_H_
#define MOJO_PUBLIC_CPP_BINDINGS_SYNC_CALL_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "mojo/public/cpp/bindings/lib/endpoints.h"
#include "mojo/public/cpp/bindings/lib/pipe.h"

namespace mojo::internal {

// The meeting point of one sync call: written once by the answering side,
// read by the waiting side. Thread-safe.
template <typename... Args>
class SyncCallState
    : public base::RefCountedThreadSafe<SyncCallState<Args...>> {
 public:
  using Result = std::tuple<std::decay_t<Args>...>;

  SyncCallState() = default;
  SyncCallState(const SyncCallState&) = delete;
  SyncCallState& operator=(const SyncCallState&) = delete;

  // The first completion counts; `result` empty means the call failed.
  void Complete(std::optional<Result> result) {
    {
      base::AutoLock guard(lock_);
      if (done_) {
        return;
      }
      done_ = true;
      result_ = std::move(result);
    }
    event_.Signal();
  }

  std::optional<Result> Wait() {
    event_.Wait();
    base::AutoLock guard(lock_);
    return std::move(result_);
  }

 private:
  friend class base::RefCountedThreadSafe<SyncCallState>;
  ~SyncCallState() = default;

  base::WaitableEvent event_;
  base::Lock lock_;
  bool done_ = false;
  std::optional<Result> result_;
};

// Owned by the responder callback: destroyed unanswered, it fails the call, so
// the caller never waits for a reply that cannot come.
template <typename... Args>
class SyncResponder {
 public:
  explicit SyncResponder(scoped_refptr<SyncCallState<Args...>> state)
      : state_(std::move(state)) {}
  SyncResponder(const SyncResponder&) = delete;
  SyncResponder& operator=(const SyncResponder&) = delete;
  ~SyncResponder() { state_->Complete(std::nullopt); }

  static void Respond(std::unique_ptr<SyncResponder> self, Args... args) {
    self->state_->Complete(typename SyncCallState<Args...>::Result(
        std::decay_t<Args>(std::forward<Args>(args))...));
  }

 private:
  const scoped_refptr<SyncCallState<Args...>> state_;
};

// Sends the message that `make_message` builds around the responder through
// `endpoint` and blocks until it is answered. Returns the reply's values, or
// nothing when the call failed or `validate` refused the reply.
template <typename... Args>
std::optional<std::tuple<std::decay_t<Args>...>> SyncCall(
    RemoteEndpoint* endpoint,
    uint32_t method_index,
    base::OnceCallback<Message(base::OnceCallback<void(Args...)>)> make_message,
    bool (*validate)(const std::decay_t<Args>&...) = nullptr) {
  auto state = base::MakeRefCounted<SyncCallState<Args...>>();
  base::OnceCallback<void(Args...)> responder =
      base::BindOnce(&SyncResponder<Args...>::Respond,
                     std::make_unique<SyncResponder<Args...>>(state));
  endpoint->Send(method_index,
                 std::move(make_message).Run(std::move(responder)));
  std::optional<std::tuple<std::decay_t<Args>...>> result = state->Wait();
  if (result && validate && !std::apply(validate, *result)) {
    ReportProcessError(std::string("Validation failed for ") +
                       endpoint->interface_name() + " [method index " +
                       std::to_string(method_index) + " sync response]");
    return std::nullopt;
  }
  return result;
}

}  // namespace mojo::internal

#endif  // MOJO_PUBLIC_CPP_BINDINGS_SYNC_CALL_H_
