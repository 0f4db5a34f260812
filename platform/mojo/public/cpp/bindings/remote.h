// Stand-in for the platform's mojo::Remote: the bound calling end of a pipe.
// Calls on it become messages to the receiver's sequence; replies come back on
// this sequence.
//
// An interface `Foo` declares `static constexpr char Name_[]` and `using Proxy_
// = FooProxy`, where `FooProxy` derives from `Foo` and `mojo::InterfaceProxy`
// and turns each call into a message (the part the platform's binding generator
// writes).
#ifndef MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_

#include <memory>
#include <utility>

#include "base/check.h"
#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/lib/endpoints.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

namespace mojo {

// Base of hand-written proxies.
class InterfaceProxy {
 public:
  explicit InterfaceProxy(internal::RemoteEndpoint* endpoint)
      : endpoint_(endpoint) {}

 protected:
  internal::RemoteEndpoint* endpoint() const { return endpoint_; }
  // For a pending end passed in a message of this proxy: it counts as bound
  // through the remote.
  template <typename Pending>
  void BindThrough(const Pending& pending) {
    endpoint_->AttachBoundPipe(pending.internal_pipe(), Pending::kPipeSide);
  }

 private:
  internal::RemoteEndpoint* const endpoint_;
};

template <typename Interface>
class Remote {
 public:
  Remote() = default;
  explicit Remote(PendingRemote<Interface> pending) {
    Bind(std::move(pending));
  }
  Remote(Remote&& other) { *this = std::move(other); }
  Remote& operator=(Remote&& other) {
    reset();
    endpoint_ = std::move(other.endpoint_);
    proxy_ = std::move(other.proxy_);
    return *this;
  }
  Remote(const Remote&) = delete;
  Remote& operator=(const Remote&) = delete;
  ~Remote() = default;

  void Bind(PendingRemote<Interface> pending) {
    DCHECK(!is_bound());
    if (!pending.is_valid()) {
      return;
    }
    endpoint_ = std::make_unique<internal::RemoteEndpoint>(Interface::Name_);
    endpoint_->Bind(pending.PassPipe());
    proxy_ = std::make_unique<typename Interface::Proxy_>(endpoint_.get());
  }

  [[nodiscard]] PendingReceiver<Interface> BindNewPipeAndPassReceiver() {
    PendingRemote<Interface> remote;
    PendingReceiver<Interface> receiver =
        remote.InitWithNewPipeAndPassReceiver();
    Bind(std::move(remote));
    return receiver;
  }

  [[nodiscard]] PendingRemote<Interface> Unbind() {
    DCHECK(is_bound());
    scoped_refptr<internal::Pipe> pipe = endpoint_->Unbind();
    proxy_.reset();
    endpoint_.reset();
    return PendingRemote<Interface>(std::move(pipe), 0);
  }

  bool is_bound() const { return !!endpoint_; }
  explicit operator bool() const { return is_bound(); }
  // False once the receiving end is known to be gone (after the disconnect
  // handler's turn).
  bool is_connected() const { return endpoint_ && endpoint_->is_connected(); }

  void reset() {
    proxy_.reset();
    endpoint_.reset();
  }

  void set_disconnect_handler(base::OnceClosure handler) {
    DCHECK(is_bound());
    endpoint_->set_disconnect_handler(std::move(handler));
  }
  // Resets the remote (closing its pipe) once it has been idle for `timeout`:
  // no message sent through it meanwhile and no pipe bound through it (see
  // InterfaceProxy::BindThrough) still alive.
  void reset_on_idle_timeout(base::TimeDelta timeout) {
    DCHECK(is_bound());
    endpoint_->EnableIdleTracking(
        timeout, base::BindOnce(&Remote::reset, base::Unretained(this)));
  }
  void reset_on_disconnect() {
    set_disconnect_handler(
        base::BindOnce(&Remote::reset, base::Unretained(this)));
  }

  Interface* get() const {
    DCHECK(is_bound());
    return proxy_.get();
  }
  Interface* operator->() const { return get(); }
  Interface& operator*() const { return *get(); }

  // Sends messages built by hand, e.g. malformed ones that no proxy would
  // produce.
  internal::RemoteEndpoint* internal_endpoint_for_testing() const {
    return endpoint_.get();
  }

 private:
  std::unique_ptr<internal::RemoteEndpoint> endpoint_;
  std::unique_ptr<typename Interface::Proxy_> proxy_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_
