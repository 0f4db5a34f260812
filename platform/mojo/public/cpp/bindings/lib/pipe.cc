/*
 * Moves messages between two ends, each with its own queue, under one lock. Sending or closing
 * changes the state and posts a task to the other end's sequence if that end is bound; otherwise
 * Bind() posts the tasks later. Each task takes at most one item and calls the endpoint after
 * releasing the lock, so the endpoint may use the pipe again from inside the call.
 */
#include "mojo/public/cpp/bindings/lib/pipe.h"

#include <optional>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"

namespace mojo::internal {

Pipe::End::End() = default;
Pipe::End::~End() = default;

Pipe::Pipe() = default;
Pipe::~Pipe() = default;

void Pipe::Bind(Side side, base::WeakPtr<Endpoint> endpoint) {
  base::AutoLock guard(lock_);
  End& end = ends_[side];
  DCHECK(!end.bound);
  DCHECK(!end.closed);
  end.bound = true;
  ++end.binding;
  end.task_runner = base::SequencedTaskRunner::GetCurrentDefault();
  end.endpoint = std::move(endpoint);
  // One task is posted per item: three waiting messages and a closed peer give four tasks, the
  // last of which finds the queue empty and delivers the closure.
  for (size_t i = 0; i < end.queue.size(); ++i) {
    ScheduleDeliveryLocked(side);
  }
  if (end.peer_closed && !end.peer_closed_delivered) {
    ScheduleDeliveryLocked(side);
  }
}

void Pipe::Unbind(Side side) {
  // Declared before the guard so that they are destroyed after the lock is released.
  base::WeakPtr<Endpoint> endpoint;
  scoped_refptr<base::SequencedTaskRunner> task_runner;
  base::AutoLock guard(lock_);
  End& end = ends_[side];
  end.bound = false;
  ++end.binding;
  endpoint = std::move(end.endpoint);
  task_runner = std::move(end.task_runner);
}

void Pipe::Send(Side from, uint32_t method_index, Message message) {
  {
    base::AutoLock guard(lock_);
    const Side to_side = from == kReceiverSide ? kRemoteSide : kReceiverSide;
    End& to = ends_[to_side];
    if (!ends_[from].closed && !to.closed) {
      to.queue.push_back({method_index, std::move(message)});
      if (to.bound) {
        ScheduleDeliveryLocked(to_side);
      }
      return;
    }
  }
  // `message` may own pipe ends and reply callbacks; it is destroyed here,
  // outside the lock.
}

void Pipe::Close(Side side) {
  // These outlive the locked block below. Destroying a dropped message can close other pipe ends
  // it owns, and releasing a group reference takes the group's lock, so neither should happen
  // under this pipe's lock.
  std::deque<Queued> dropped;
  base::WeakPtr<Endpoint> endpoint;
  std::vector<scoped_refptr<ConnectionGroup::Ref>> released_refs;
  {
    base::AutoLock guard(lock_);
    End& end = ends_[side];
    if (end.closed) {
      return;
    }
    end.closed = true;
    end.bound = false;
    ++end.binding;
    dropped = std::move(end.queue);
    endpoint = std::move(end.endpoint);
    released_refs = std::move(end.connection_group_refs);
    const Side peer_side = side == kReceiverSide ? kRemoteSide : kReceiverSide;
    End& peer = ends_[peer_side];
    if (!peer.closed) {
      peer.peer_closed = true;
      if (peer.bound) {
        ScheduleDeliveryLocked(peer_side);
      }
    }
  }
}

bool Pipe::IsPeerClosed(Side side) const {
  base::AutoLock guard(lock_);
  return ends_[side == kReceiverSide ? kRemoteSide : kReceiverSide].closed;
}

void Pipe::AttachConnectionGroupRef(Side side,
                                    scoped_refptr<ConnectionGroup::Ref> ref) {
  base::AutoLock guard(lock_);
  if (!ends_[side].closed) {
    ends_[side].connection_group_refs.push_back(std::move(ref));
  }
}

void Pipe::ScheduleDeliveryLocked(Side side) {
  End& end = ends_[side];
  end.task_runner->PostTask(
      FROM_HERE, base::BindOnce(&Pipe::DeliverNext, scoped_refptr<Pipe>(this),
                                side, end.binding));
}

void Pipe::DeliverNext(Side side, uint64_t binding) {
  base::WeakPtr<Endpoint> endpoint;
  std::optional<Queued> queued;
  {
    base::AutoLock guard(lock_);
    End& end = ends_[side];
    // A task posted for an earlier binding stops here without taking anything; Bind() has posted
    // new tasks for whatever was still queued.
    if (!end.bound || end.binding != binding) {
      return;
    }
    endpoint = end.endpoint;
    if (!end.queue.empty()) {
      queued.emplace(std::move(end.queue.front()));
      end.queue.pop_front();
    } else if (end.peer_closed && !end.peer_closed_delivered) {
      end.peer_closed_delivered = true;
    } else {
      return;
    }
  }
  // The weak pointer is tested only here, on the sequence the endpoint was bound on. A message
  // already taken from the queue is dropped if the endpoint is gone.
  if (!endpoint) {
    return;
  }
  if (queued) {
    endpoint->Accept(queued->method_index, std::move(queued->message));
  } else {
    endpoint->OnPeerClosed();
  }
}

}  // namespace mojo::internal
