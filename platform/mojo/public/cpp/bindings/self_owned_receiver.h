// Stand-in for the platform's self-owned receivers: the implementation lives as
// long as its pipe.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_

#include <memory>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace mojo {

// Ties an implementation and its receiver together in one heap object that deletes itself when the
// pipe disconnects. Create() returns only a weak pointer, so callers can reach the object while it
// lives but never own it. Close() ends it early, and the disconnect handler runs the same method.
template <typename Interface>
class SelfOwnedReceiver {
 public:
  // Deletes itself and the implementation when the pipe disconnects or a
  // message is refused.
  static base::WeakPtr<SelfOwnedReceiver> Create(
      std::unique_ptr<Interface> impl,
      PendingReceiver<Interface> pending) {
    auto* self = new SelfOwnedReceiver(std::move(impl), std::move(pending));
    return self->weak_factory_.GetWeakPtr();
  }

  SelfOwnedReceiver(const SelfOwnedReceiver&) = delete;
  SelfOwnedReceiver& operator=(const SelfOwnedReceiver&) = delete;

  Interface* impl() const { return impl_.get(); }
  // The object is gone on return; weak pointers to it then read as null.
  void Close() { delete this; }
  void ReportBadMessage(const std::string& error) {
    receiver_.ReportBadMessage(error);
  }

 private:
  SelfOwnedReceiver(std::unique_ptr<Interface> impl,
                    PendingReceiver<Interface> pending)
      : impl_(std::move(impl)), receiver_(impl_.get(), std::move(pending)) {
    // Unretained is enough: the handler is held by receiver_, a member that is destroyed with this
    // object.
    receiver_.set_disconnect_handler(
        base::BindOnce(&SelfOwnedReceiver::Close, base::Unretained(this)));
  }
  ~SelfOwnedReceiver() = default;

  // Member order matters. The receiver is built from impl_.get(), and destruction runs in reverse:
  // weak pointers are invalidated, then the receiver goes, and the implementation it calls goes
  // last.
  std::unique_ptr<Interface> impl_;
  Receiver<Interface> receiver_;
  base::WeakPtrFactory<SelfOwnedReceiver> weak_factory_{this};
};

template <typename Interface>
using SelfOwnedReceiverRef = base::WeakPtr<SelfOwnedReceiver<Interface>>;

// The Impl pointer is converted to one of Interface, so Interface needs a virtual destructor for
// the deletion to be correct.
template <typename Interface, typename Impl>
SelfOwnedReceiverRef<Interface> MakeSelfOwnedReceiver(
    std::unique_ptr<Impl> impl,
    PendingReceiver<Interface> pending) {
  return SelfOwnedReceiver<Interface>::Create(std::move(impl),
                                              std::move(pending));
}

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_
