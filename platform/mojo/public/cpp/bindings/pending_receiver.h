// Stand-in for the platform's mojo::PendingReceiver: the not yet bound
// receiving end of a pipe.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_PENDING_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_PENDING_RECEIVER_H_

#include <utility>

#include "base/memory/scoped_refptr.h"
#include "mojo/public/cpp/bindings/lib/pipe.h"

namespace mojo {

// Holds the receiving side of a shared, reference-counted pipe until something binds it. A pipe is
// either passed in or created here, with the calling side returned as a PendingRemote. This side
// then leaves through PassPipe() or is closed by reset(), which the destructor and move assignment
// also run. Because the two pending headers need each other, each forward-declares the other's
// class and includes its header only after its own class is complete.
template <typename Interface>
class PendingRemote;

template <typename Interface>
class PendingReceiver {
 public:
  PendingReceiver() = default;
  explicit PendingReceiver(scoped_refptr<internal::Pipe> pipe)
      : pipe_(std::move(pipe)) {}
  PendingReceiver(PendingReceiver&& other) = default;
  PendingReceiver& operator=(PendingReceiver&& other) {
    reset();
    pipe_ = std::move(other.pipe_);
    return *this;
  }
  PendingReceiver(const PendingReceiver&) = delete;
  PendingReceiver& operator=(const PendingReceiver&) = delete;
  ~PendingReceiver() { reset(); }

  bool is_valid() const { return !!pipe_; }
  explicit operator bool() const { return is_valid(); }

  // Dropping an unbound end closes it: the other end sees a disconnect.
  void reset() {
    if (pipe_) {
      pipe_->Close(internal::Pipe::kReceiverSide);
      pipe_ = nullptr;
    }
  }

  PendingRemote<Interface> InitWithNewPipeAndPassRemote();

  // Gives the end away without closing it: pipe_ is left null, so the destructor's reset() does
  // nothing and the taker becomes responsible for closing.
  scoped_refptr<internal::Pipe> PassPipe() { return std::move(pipe_); }
  internal::Pipe* internal_pipe() const { return pipe_.get(); }
  static constexpr internal::Pipe::Side kPipeSide =
      internal::Pipe::kReceiverSide;

 private:
  scoped_refptr<internal::Pipe> pipe_;
};

struct NullReceiver {
  template <typename Interface>
  operator PendingReceiver<Interface>() const {
    return PendingReceiver<Interface>();
  }
};

}  // namespace mojo

#include "mojo/public/cpp/bindings/pending_remote.h"

namespace mojo {

template <typename Interface>
PendingRemote<Interface>
PendingReceiver<Interface>::InitWithNewPipeAndPassRemote() {
  DCHECK(!is_valid());
  pipe_ = base::MakeRefCounted<internal::Pipe>();
  // Both ends now hold a reference to the same pipe; the new remote starts at version 0.
  return PendingRemote<Interface>(pipe_, 0);
}

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_PENDING_RECEIVER_H_
