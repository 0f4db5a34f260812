// Stand-in for the platform's mojo::GenericPendingReceiver and
// mojo::BinderMapWithContext: a receiving end known by its interface name, and
// the table of binders that a frame's interface requests are looked up in.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_BINDER_MAP_H_
#define MOJO_PUBLIC_CPP_BINDINGS_BINDER_MAP_H_

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace mojo {

class GenericPendingReceiver {
 public:
  GenericPendingReceiver() = default;
  template <typename Interface>
  GenericPendingReceiver(PendingReceiver<Interface> receiver)  // NOLINT
      : interface_name_(Interface::Name_), pipe_(receiver.PassPipe()) {}
  GenericPendingReceiver(GenericPendingReceiver&&) = default;
  GenericPendingReceiver& operator=(GenericPendingReceiver&&) = default;
  ~GenericPendingReceiver() = default;

  bool is_valid() const { return !!pipe_; }
  const std::optional<std::string>& interface_name() const {
    return interface_name_;
  }

  // The typed end when the name matches; otherwise an invalid one, and this
  // end is kept.
  template <typename Interface>
  PendingReceiver<Interface> As() {
    if (!pipe_ || interface_name_ != Interface::Name_) {
      return PendingReceiver<Interface>();
    }
    interface_name_.reset();
    return PendingReceiver<Interface>(std::move(pipe_));
  }

 private:
  std::optional<std::string> interface_name_;
  scoped_refptr<internal::Pipe> pipe_;
};

template <typename ContextType>
class BinderMapWithContext {
 public:
  template <typename Interface>
  using Binder =
      base::RepeatingCallback<void(ContextType, PendingReceiver<Interface>)>;

  BinderMapWithContext() = default;
  BinderMapWithContext(const BinderMapWithContext&) = delete;
  BinderMapWithContext& operator=(const BinderMapWithContext&) = delete;
  ~BinderMapWithContext() = default;

  // One binder per interface name; a second registration replaces the first.
  template <typename Interface>
  void Add(Binder<Interface> binder) {
    binders_[Interface::Name_] = base::BindRepeating(
        [](const Binder<Interface>& binder, ContextType context,
           GenericPendingReceiver* receiver) {
          binder.Run(context, receiver->As<Interface>());
        },
        std::move(binder));
  }

  bool Contains(const std::string& interface_name) const {
    return binders_.contains(interface_name);
  }

  // Runs the binder of the receiver's interface; false (and the receiver
  // untouched) when there is none.
  bool TryBind(ContextType context, GenericPendingReceiver* receiver) {
    if (!receiver->interface_name()) {
      return false;
    }
    auto it = binders_.find(*receiver->interface_name());
    if (it == binders_.end()) {
      return false;
    }
    it->second.Run(context, receiver);
    return true;
  }

 private:
  std::map<std::string,
           base::RepeatingCallback<void(ContextType, GenericPendingReceiver*)>>
      binders_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_BINDER_MAP_H_
