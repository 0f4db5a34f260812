// Stand-in for the platform's NetworkChangeNotifier: the process's view of the
// network connection. The browser makes one at start-up; the connection type
// is asked of it through the static methods.
#ifndef NET_BASE_NETWORK_CHANGE_NOTIFIER_H_
#define NET_BASE_NETWORK_CHANGE_NOTIFIER_H_

#include <memory>

namespace net {

class NetworkChangeNotifier {
 public:
  enum ConnectionType {
    CONNECTION_UNKNOWN = 0,  // A connection of a kind not known.
    CONNECTION_ETHERNET = 1,
    CONNECTION_WIFI = 2,
    CONNECTION_2G = 3,
    CONNECTION_3G = 4,
    CONNECTION_4G = 5,
    CONNECTION_NONE = 6,  // No connection.
    CONNECTION_BLUETOOTH = 7,
    CONNECTION_5G = 8,
  };

  // The notifier of this platform: here, one that looks at the network
  // interfaces. Null when one exists already.
  static std::unique_ptr<NetworkChangeNotifier> CreateIfNeeded();

  NetworkChangeNotifier(const NetworkChangeNotifier&) = delete;
  NetworkChangeNotifier& operator=(const NetworkChangeNotifier&) = delete;
  virtual ~NetworkChangeNotifier();

  static bool HasNetworkChangeNotifier();
  // CONNECTION_UNKNOWN without a notifier.
  static ConnectionType GetConnectionType();
  static bool IsOffline() { return GetConnectionType() == CONNECTION_NONE; }

 protected:
  // The new notifier is the process's until it is destroyed.
  NetworkChangeNotifier();

  virtual ConnectionType GetCurrentConnectionType() const = 0;
};

namespace test {

// A notifier whose connection type the test sets.
class MockNetworkChangeNotifier : public NetworkChangeNotifier {
 public:
  static std::unique_ptr<MockNetworkChangeNotifier> Create() {
    return std::unique_ptr<MockNetworkChangeNotifier>(
        new MockNetworkChangeNotifier());
  }

  void SetConnectionType(ConnectionType type) { type_ = type; }

 protected:
  ConnectionType GetCurrentConnectionType() const override { return type_; }

 private:
  MockNetworkChangeNotifier() = default;

  ConnectionType type_ = CONNECTION_UNKNOWN;
};

}  // namespace test
}  // namespace net

#endif  // NET_BASE_NETWORK_CHANGE_NOTIFIER_H_
