// Stand-in for the platform's mojo::Receiver: binds an implementation to the
// receiving end of a pipe; messages are validated and dispatched on the
// sequence it was bound on.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_

#include <memory>
#include <string>
#include <utility>

#include "base/check.h"
#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/lib/endpoints.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

namespace mojo {

template <typename Interface>
class Receiver {
 public:
  explicit Receiver(Interface* impl)
      : endpoint_(Interface::Name_, impl), impl_(impl) {}
  Receiver(Interface* impl, PendingReceiver<Interface> pending)
      : Receiver(impl) {
    Bind(std::move(pending));
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() = default;

  void Bind(PendingReceiver<Interface> pending) {
    DCHECK(!is_bound());
    if (pending.is_valid()) {
      endpoint_.Bind(pending.PassPipe());
    }
  }

  [[nodiscard]] PendingRemote<Interface> BindNewPipeAndPassRemote() {
    PendingReceiver<Interface> receiver;
    PendingRemote<Interface> remote = receiver.InitWithNewPipeAndPassRemote();
    Bind(std::move(receiver));
    return remote;
  }

  [[nodiscard]] PendingReceiver<Interface> Unbind() {
    return PendingReceiver<Interface>(endpoint_.Unbind());
  }

  bool is_bound() const { return endpoint_.is_bound(); }
  void reset() { endpoint_.Reset(); }
  void set_disconnect_handler(base::OnceClosure handler) {
    endpoint_.set_disconnect_handler(std::move(handler));
  }
  // Closes the pipe because the current or a past message of this receiver was
  // bad.
  void ReportBadMessage(const std::string& error) {
    endpoint_.ReportBadMessage(error);
  }

  Interface* impl() const { return impl_; }
  void set_pre_dispatch_hook(base::RepeatingClosure hook) {
    endpoint_.set_pre_dispatch_hook(std::move(hook));
  }

 private:
  internal::ReceiverEndpoint endpoint_;
  Interface* const impl_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_
