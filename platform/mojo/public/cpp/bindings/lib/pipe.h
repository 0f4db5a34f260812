// Stand-in for the platform's message pipes: two endpoints bound to sequences,
// carrying messages that are plain C++ closures over copied data, delivered in
// order on the receiving endpoint's sequence.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_PIPE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_PIPE_H_

#include <cstdint>
#include <deque>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"
#include "mojo/public/cpp/bindings/lib/connection_group.h"

namespace mojo::internal {

// A message as the receiving endpoint sees it: it validates its parameters
// against the interface implementation's expectations and dispatches. Returns
// false when validation fails; nothing of the message then reaches the
// implementation.
using Message = base::OnceCallback<bool(void* impl)>;

class Endpoint {
 public:
  virtual ~Endpoint() = default;
  // Runs on the endpoint's sequence.
  virtual void Accept(uint32_t method_index, Message message) = 0;
  virtual void OnPeerClosed() = 0;
};

// The shared state of one pipe. Thread-safe. Each side keeps the messages sent
// to it until they are delivered, so messages survive an unbind and reach the
// next binding; the peer's closure is delivered after every message sent before
// it.
class Pipe : public base::RefCountedThreadSafe<Pipe> {
 public:
  enum Side { kReceiverSide = 0, kRemoteSide = 1 };

  Pipe();
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  // Binds `side` to `endpoint` on the current default sequence. Messages that
  // were sent to that side before it was bound are delivered first, in order.
  void Bind(Side side, base::WeakPtr<Endpoint> endpoint);

  // Detaches `side` from its endpoint without closing it; messages wait for the
  // next Bind.
  void Unbind(Side side);

  // Sends to the peer of `from`. Dropped when either side is closed.
  void Send(Side from, uint32_t method_index, Message message);

  // Closes `side`; the peer is told once, on its sequence, after the messages
  // sent to it.
  void Close(Side side);

  bool IsPeerClosed(Side side) const;

  // Keeps `ref` until `side` is closed.
  void AttachConnectionGroupRef(Side side,
                                scoped_refptr<ConnectionGroup::Ref> ref);

 private:
  friend class base::RefCountedThreadSafe<Pipe>;
  ~Pipe();

  struct Queued {
    uint32_t method_index;
    Message message;
  };
  struct End {
    End();
    ~End();
    bool bound = false;
    bool closed = false;
    // Changes with every Bind and Unbind, so deliveries scheduled for an
    // earlier binding do nothing.
    uint64_t binding = 0;
    scoped_refptr<base::SequencedTaskRunner> task_runner;
    base::WeakPtr<Endpoint> endpoint;
    std::deque<Queued> queue;
    bool peer_closed = false;
    bool peer_closed_delivered = false;
    std::vector<scoped_refptr<ConnectionGroup::Ref>> connection_group_refs;
  };

  // Schedules one delivery from `side`'s queue (a message, or the peer's
  // closure once the queue is empty) on its sequence.
  void ScheduleDeliveryLocked(Side side);
  void DeliverNext(Side side, uint64_t binding);

  mutable base::Lock lock_;
  End ends_[2];
};

}  // namespace mojo::internal

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_PIPE_H_
