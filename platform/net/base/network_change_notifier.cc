/*
 * Keeps a pointer to the process's one notifier, set by the base constructor and cleared by the
 * destructor, so the static queries reach whichever subclass is alive. The platform subclass lists
 * the network interfaces afresh on each query and caches nothing.
 */
#include "net/base/network_change_notifier.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "base/check.h"

namespace net {
namespace {

// Not owned: whoever holds the object decides when it goes away.
NetworkChangeNotifier* g_notifier = nullptr;

// Connected when some interface other than loopback is up and running; the
// kind of link is not looked at.
class InterfaceNetworkChangeNotifier : public NetworkChangeNotifier {
 protected:
  ConnectionType GetCurrentConnectionType() const override {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
      return CONNECTION_UNKNOWN;
    }
    ConnectionType type = CONNECTION_NONE;
    for (const ifaddrs* it = interfaces; it; it = it->ifa_next) {
      const unsigned int flags = it->ifa_flags;
      if ((flags & IFF_UP) && (flags & IFF_RUNNING) &&
          !(flags & IFF_LOOPBACK)) {
        // One such interface settles the answer. UNKNOWN means connected here, so IsOffline()
        // stays false.
        type = CONNECTION_UNKNOWN;
        break;
      }
    }
    freeifaddrs(interfaces);
    return type;
  }
};

}  // namespace

// static
std::unique_ptr<NetworkChangeNotifier> NetworkChangeNotifier::CreateIfNeeded() {
  if (g_notifier) {
    return nullptr;
  }
  return std::make_unique<InterfaceNetworkChangeNotifier>();
}

NetworkChangeNotifier::NetworkChangeNotifier() {
  // A second live notifier, of whatever subclass, stops the process here.
  CHECK(!g_notifier);
  g_notifier = this;
}

NetworkChangeNotifier::~NetworkChangeNotifier() {
  CHECK_EQ(g_notifier, this);
  g_notifier = nullptr;
}

// static
bool NetworkChangeNotifier::HasNetworkChangeNotifier() {
  return g_notifier != nullptr;
}

// static
NetworkChangeNotifier::ConnectionType
NetworkChangeNotifier::GetConnectionType() {
  return g_notifier ? g_notifier->GetCurrentConnectionType()
                    : CONNECTION_UNKNOWN;
}

}  // namespace net
