// Stand-in for the platform's interface endpoint clients: the two ends of a
// pipe as the bindings see them. Each lives on the sequence it was bound on.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_ENDPOINTS_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_ENDPOINTS_H_

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "mojo/public/cpp/bindings/lib/connection_group.h"
#include "mojo/public/cpp/bindings/lib/pipe.h"

namespace mojo::internal {

// Reports a bad message or validation error to the process error handler.
void ReportProcessError(const std::string& error);

// Shared by both ends: the pipe, the disconnect handler and error closing.
class EndpointBase : public Endpoint {
 public:
  EndpointBase(const char* interface_name, Pipe::Side side);
  EndpointBase(const EndpointBase&) = delete;
  EndpointBase& operator=(const EndpointBase&) = delete;
  ~EndpointBase() override;

  void Bind(scoped_refptr<Pipe> pipe);
  // Closes the pipe; the peer sees a disconnect. The local disconnect handler
  // does not run.
  void Reset();
  scoped_refptr<Pipe> Unbind();

  bool is_bound() const { return !!pipe_; }
  bool is_connected() const { return pipe_ && connected_; }
  void set_disconnect_handler(base::OnceClosure handler) {
    disconnect_handler_ = std::move(handler);
  }
  const char* interface_name() const { return interface_name_; }

  void OnPeerClosed() override;

 protected:
  // Closes the pipe because of `error` and tells the local disconnect handler,
  // as a peer closure would.
  void CloseWithError(const std::string& error);
  Pipe* pipe() const { return pipe_.get(); }
  Pipe::Side side() const { return side_; }
  base::WeakPtr<EndpointBase> GetWeakPtr() {
    return weak_factory_.GetWeakPtr();
  }

  SEQUENCE_CHECKER(sequence_checker_);

 private:
  void NotifyDisconnect();

  const char* const interface_name_;
  const Pipe::Side side_;
  scoped_refptr<Pipe> pipe_;
  bool connected_ = false;
  base::OnceClosure disconnect_handler_;
  base::WeakPtrFactory<EndpointBase> weak_factory_{this};
};

// The receiving end: validates and dispatches messages to the implementation.
class ReceiverEndpoint : public EndpointBase {
 public:
  ReceiverEndpoint(const char* interface_name, void* impl);
  ~ReceiverEndpoint() override;

  void set_impl(void* impl) { impl_ = impl; }
  void* impl() const { return impl_; }
  // Runs before each dispatch; receiver sets use it to know the current
  // receiver.
  void set_pre_dispatch_hook(base::RepeatingClosure hook) {
    pre_dispatch_ = std::move(hook);
  }

  void ReportBadMessage(const std::string& error);

  void Accept(uint32_t method_index, Message message) override;

  static ReceiverEndpoint* current();
  base::WeakPtr<EndpointBase> GetWeakPtrForBadMessage();

 private:
  void* impl_;
  base::RepeatingClosure pre_dispatch_;
  std::string bad_message_error_;
};

// The calling end: sends messages and receives replies.
class RemoteEndpoint : public EndpointBase {
 public:
  explicit RemoteEndpoint(const char* interface_name);
  ~RemoteEndpoint() override;

  void Send(uint32_t method_index, Message message);

  // Runs `on_idle` once no message has been sent for `timeout` and no pipe
  // bound through this end (see AttachBoundPipe) lives any more.
  void EnableIdleTracking(base::TimeDelta timeout, base::OnceClosure on_idle);
  // Counts the `side` end of `pipe`, passed in a message sent through this end,
  // as bound through it until that end closes.
  void AttachBoundPipe(Pipe* pipe, Pipe::Side side);

  // Wraps a reply callback so that the implementation's answer travels back
  // through the pipe and runs `callback` on this end's sequence, after
  // `validate` accepted it. An unanswered or late reply for a closed pipe never
  // runs.
  template <typename... Args>
  base::OnceCallback<void(Args...)> WrapReply(
      uint32_t method_index,
      base::OnceCallback<void(Args...)> callback,
      bool (*validate)(const std::decay_t<Args>&...) = nullptr) {
    return base::BindOnce(&ReplyThunk<Args...>::Send,
                          scoped_refptr<Pipe>(pipe()), method_index,
                          std::move(callback), validate);
  }

  void Accept(uint32_t method_index, Message message) override;

 private:
  void RestartIdleTimer();
  void OnIdleTimer();

  base::TimeDelta idle_timeout_;
  base::OneShotTimer idle_timer_;
  base::OnceClosure on_idle_;
  scoped_refptr<ConnectionGroup> connection_group_;
  base::WeakPtrFactory<RemoteEndpoint> idle_weak_factory_{this};

  template <typename... Args>
  struct ReplyThunk {
    using Validator = bool (*)(const std::decay_t<Args>&...);
    static void Send(scoped_refptr<Pipe> pipe,
                     uint32_t method_index,
                     base::OnceCallback<void(Args...)> callback,
                     Validator validate,
                     Args... args) {
      pipe->Send(
          Pipe::kReceiverSide, method_index,
          base::BindOnce(&ReplyThunk::Deliver, std::move(callback), validate,
                         std::decay_t<Args>(std::forward<Args>(args))...));
    }
    static bool Deliver(base::OnceCallback<void(Args...)> callback,
                        Validator validate,
                        std::decay_t<Args>... args,
                        void* /*impl*/) {
      if (validate && !validate(args...)) {
        return false;
      }
      std::move(callback).Run(std::move(args)...);
      return true;
    }
  };
};

}  // namespace mojo::internal

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_ENDPOINTS_H_
