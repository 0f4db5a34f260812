// Stand-in for the platform's mojo::RemoteSet: remotes that leave the set when
// they disconnect.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_REMOTE_SET_H_
#define MOJO_PUBLIC_CPP_BINDINGS_REMOTE_SET_H_

#include <cstdint>
#include <map>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace mojo {

using RemoteSetElementId = uint64_t;

// Keeps a group of bound remotes under increasing ids and drops each one when its pipe
// disconnects. Add() ties a remote's disconnect handler to its id; OnDisconnect() then erases it
// and tells the set's own handler which id left. Remove() and Clear() erase directly, without
// running that handler.
template <typename Interface>
class RemoteSet {
 public:
  using DisconnectHandler = base::RepeatingCallback<void(RemoteSetElementId)>;

  RemoteSet() = default;
  RemoteSet(const RemoteSet&) = delete;
  RemoteSet& operator=(const RemoteSet&) = delete;

  RemoteSetElementId Add(PendingRemote<Interface> pending) {
    return Add(Remote<Interface>(std::move(pending)));
  }
  // The remote must be bound, since setting a disconnect handler on an unbound one fails a DCHECK;
  // an invalid pending end passed to the other overload ends up here unbound.
  RemoteSetElementId Add(Remote<Interface> remote) {
    const RemoteSetElementId id = next_id_++;
    remote.set_disconnect_handler(
        base::BindOnce(&RemoteSet::OnDisconnect, base::Unretained(this), id));
    // Moving the remote into the map keeps the handler just set, because it belongs to the
    // endpoint, which the Remote holds by unique_ptr.
    remotes_.emplace(id, std::move(remote));
    return id;
  }
  void Remove(RemoteSetElementId id) { remotes_.erase(id); }
  // Returns null for an unknown id. The pointer is to the remote's proxy and dies when that remote
  // leaves the set.
  Interface* Get(RemoteSetElementId id) {
    auto it = remotes_.find(id);
    return it == remotes_.end() ? nullptr : it->second.get();
  }
  void Clear() { remotes_.clear(); }
  bool empty() const { return remotes_.empty(); }
  size_t size() const { return remotes_.size(); }
  void set_disconnect_handler(DisconnectHandler handler) {
    disconnect_handler_ = std::move(handler);
  }

  // Iterates the remotes as `Remote<Interface>&`.
  class Iterator {
   public:
    using Base =
        typename std::map<RemoteSetElementId, Remote<Interface>>::iterator;
    explicit Iterator(Base it) : it_(it) {}
    Remote<Interface>& operator*() const { return it_->second; }
    // Walks in ascending id order, which is the order of adding. Erasing the remote it stands on
    // invalidates the iterator, so step past it first.
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return it_ != other.it_; }

   private:
    Base it_;
  };
  Iterator begin() { return Iterator(remotes_.begin()); }
  Iterator end() { return Iterator(remotes_.end()); }

 private:
  void OnDisconnect(RemoteSetElementId id) {
    remotes_.erase(id);
    if (disconnect_handler_) {
      disconnect_handler_.Run(id);
    }
  }

  std::map<RemoteSetElementId, Remote<Interface>> remotes_;
  RemoteSetElementId next_id_ = 1;
  DisconnectHandler disconnect_handler_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_REMOTE_SET_H_
