// Stand-in for the platform's mojo::PendingRemote: the not yet bound calling
// end of a pipe.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_

#include <cstdint>
#include <utility>

#include "base/memory/scoped_refptr.h"
#include "mojo/public/cpp/bindings/lib/pipe.h"

namespace mojo {

// Holds the calling side of a shared, reference-counted pipe, plus an interface version number,
// until something binds it. It mirrors PendingReceiver: creating a pipe here keeps this side and
// returns the receiving one, and a side that is never passed on is closed on destruction.
template <typename Interface>
class PendingReceiver;

template <typename Interface>
class PendingRemote {
 public:
  PendingRemote() = default;
  PendingRemote(scoped_refptr<internal::Pipe> pipe, uint32_t version)
      : pipe_(std::move(pipe)), version_(version) {}
  // The source keeps its version number but loses its pipe, so it turns invalid and its destructor
  // closes nothing.
  PendingRemote(PendingRemote&& other)
      : pipe_(std::move(other.pipe_)), version_(other.version_) {}
  PendingRemote& operator=(PendingRemote&& other) {
    // The end held so far must be closed explicitly. Overwriting pipe_ would only drop one
    // reference, and the other end may still hold its own.
    reset();
    pipe_ = std::move(other.pipe_);
    version_ = other.version_;
    return *this;
  }
  PendingRemote(const PendingRemote&) = delete;
  PendingRemote& operator=(const PendingRemote&) = delete;
  ~PendingRemote() { reset(); }

  bool is_valid() const { return !!pipe_; }
  explicit operator bool() const { return is_valid(); }
  uint32_t version() const { return version_; }

  void reset() {
    if (pipe_) {
      pipe_->Close(internal::Pipe::kRemoteSide);
      pipe_ = nullptr;
    }
  }

  PendingReceiver<Interface> InitWithNewPipeAndPassReceiver();

  scoped_refptr<internal::Pipe> PassPipe() { return std::move(pipe_); }
  internal::Pipe* internal_pipe() const { return pipe_.get(); }
  // Lets InterfaceProxy::BindThrough name the side of a pending end from its type alone.
  static constexpr internal::Pipe::Side kPipeSide = internal::Pipe::kRemoteSide;

 private:
  scoped_refptr<internal::Pipe> pipe_;
  uint32_t version_ = 0;
};

struct NullRemote {
  template <typename Interface>
  operator PendingRemote<Interface>() const {
    return PendingRemote<Interface>();
  }
};

}  // namespace mojo

#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace mojo {

template <typename Interface>
PendingReceiver<Interface>
PendingRemote<Interface>::InitWithNewPipeAndPassReceiver() {
  DCHECK(!is_valid());
  pipe_ = base::MakeRefCounted<internal::Pipe>();
  return PendingReceiver<Interface>(pipe_);
}

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_
