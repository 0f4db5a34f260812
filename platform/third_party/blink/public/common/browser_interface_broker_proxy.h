// Stand-in for the platform's blink::BrowserInterfaceBrokerProxy: a frame's way
// to ask the browser for an interface by name. The binder behind it (the
// browser's frame binder map) takes the receiving end of the new pipe; a name
// it does not know closes the pipe.
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_BROWSER_INTERFACE_BROKER_PROXY_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_BROWSER_INTERFACE_BROKER_PROXY_H_

#include <string>
#include <utility>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "mojo/public/cpp/bindings/lib/pipe.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace blink {

class BrowserInterfaceBrokerProxy {
 public:
  // Called on the frame's thread with the interface name and the receiving
  // end; it may hand the end to any thread.
  using Binder = base::RepeatingCallback<void(
      const std::string& interface_name,
      scoped_refptr<mojo::internal::Pipe> receiver_pipe)>;

  BrowserInterfaceBrokerProxy() = default;
  explicit BrowserInterfaceBrokerProxy(Binder binder)
      : binder_(std::move(binder)) {}
  BrowserInterfaceBrokerProxy(const BrowserInterfaceBrokerProxy&) = delete;
  BrowserInterfaceBrokerProxy& operator=(const BrowserInterfaceBrokerProxy&) =
      delete;

  template <typename Interface>
  void GetInterface(mojo::PendingReceiver<Interface> receiver) const {
    if (binder_) {
      binder_.Run(Interface::Name_, receiver.PassPipe());
    }
  }

 private:
  const Binder binder_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_BROWSER_INTERFACE_BROKER_PROXY_H_
