// Stand-in for the platform's mojo::ReceiverSet: many receivers of one
// interface, with a context per receiver and the receiver of the message being
// dispatched.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_SET_H_
#define MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_SET_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace mojo {

using ReceiverId = uint64_t;

// Serves many pipes of one interface, each with its own receiver and context, and remembers which
// of them is active. Add() gives each receiver an id and hooks that carry it; the dispatch hook
// stores the id in current_, which the context lookup and bad-message report then use. A
// disconnect stores the id too, erases the entry and runs the set's handler.
template <typename Interface, typename Context = void>
class ReceiverSet {
 public:
  using ContextType =
      std::conditional_t<std::is_void_v<Context>, bool, Context>;
  using DisconnectHandler = base::RepeatingClosure;

  ReceiverSet() = default;
  ReceiverSet(const ReceiverSet&) = delete;
  ReceiverSet& operator=(const ReceiverSet&) = delete;
  ~ReceiverSet() = default;

  ReceiverId Add(Interface* impl,
                 PendingReceiver<Interface> pending,
                 ContextType context = {}) {
    const ReceiverId id = next_id_++;
    auto entry = std::make_unique<Entry>(impl, std::move(context));
    // Unretained is sound because the set owns the entry holding this hook and can be neither
    // copied nor moved. The hook is installed before Bind() so that no message can arrive without
    // setting current_.
    entry->receiver.set_pre_dispatch_hook(base::BindRepeating(
        &ReceiverSet::OnDispatch, base::Unretained(this), id));
    entry->receiver.Bind(std::move(pending));
    entry->receiver.set_disconnect_handler(
        base::BindOnce(&ReceiverSet::OnDisconnect, base::Unretained(this), id));
    entries_.emplace(id, std::move(entry));
    return id;
  }

  bool Remove(ReceiverId id) { return entries_.erase(id) > 0; }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  bool HasReceiver(ReceiverId id) const { return entries_.count(id) > 0; }

  void set_disconnect_handler(DisconnectHandler handler) {
    disconnect_handler_ = std::move(handler);
  }

  // Valid only while a message of this set is being dispatched.
  ReceiverId current_receiver() const { return current_; }
  // Crashes when the current receiver is no longer in the set, for example after a method has
  // removed its own receiver.
  const ContextType& current_context() const {
    auto it = entries_.find(current_);
    CHECK(it != entries_.end());
    return it->second->context;
  }

  // Unlike current_context(), this does nothing if the current receiver has already been removed.
  void ReportBadMessage(const std::string& error) {
    auto it = entries_.find(current_);
    if (it != entries_.end()) {
      it->second->receiver.ReportBadMessage(error);
    }
  }

 private:
  // Kept behind a unique_ptr in the map because a Receiver can be neither copied nor moved.
  struct Entry {
    Entry(Interface* impl, ContextType context)
        : receiver(impl), context(std::move(context)) {}
    Receiver<Interface> receiver;
    ContextType context;
  };

  void OnDispatch(ReceiverId id) { current_ = id; }
  void OnDisconnect(ReceiverId id) {
    current_ = id;
    // The entry goes before the handler runs, so the handler sees the reduced size() and may read
    // current_receiver(), but the context is already destroyed.
    entries_.erase(id);
    if (disconnect_handler_) {
      disconnect_handler_.Run();
    }
  }

  std::map<ReceiverId, std::unique_ptr<Entry>> entries_;
  ReceiverId next_id_ = 1;
  ReceiverId current_ = 0;
  DisconnectHandler disconnect_handler_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_SET_H_
