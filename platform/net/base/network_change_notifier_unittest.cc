#include "net/base/network_change_notifier.h"

#include "gtest/gtest.h"

namespace net {
namespace {

TEST(NetworkChangeNotifierTest, ConnectionTypeComesFromTheProcessNotifier) {
  // Without a notifier nothing is known, which is not "offline".
  EXPECT_FALSE(NetworkChangeNotifier::HasNetworkChangeNotifier());
  EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(),
            NetworkChangeNotifier::CONNECTION_UNKNOWN);
  EXPECT_FALSE(NetworkChangeNotifier::IsOffline());

  auto notifier = test::MockNetworkChangeNotifier::Create();
  EXPECT_TRUE(NetworkChangeNotifier::HasNetworkChangeNotifier());
  // A second one is not made while one exists.
  EXPECT_EQ(NetworkChangeNotifier::CreateIfNeeded(), nullptr);
  notifier->SetConnectionType(NetworkChangeNotifier::CONNECTION_NONE);
  EXPECT_TRUE(NetworkChangeNotifier::IsOffline());
  notifier->SetConnectionType(NetworkChangeNotifier::CONNECTION_WIFI);
  EXPECT_FALSE(NetworkChangeNotifier::IsOffline());

  notifier.reset();
  EXPECT_FALSE(NetworkChangeNotifier::HasNetworkChangeNotifier());
}

TEST(NetworkChangeNotifierTest, PlatformNotifierAnswers) {
  std::unique_ptr<NetworkChangeNotifier> notifier =
      NetworkChangeNotifier::CreateIfNeeded();
  ASSERT_TRUE(notifier);
  // Whatever this machine has, the answer is "none" or a connection.
  const NetworkChangeNotifier::ConnectionType type =
      NetworkChangeNotifier::GetConnectionType();
  EXPECT_TRUE(type == NetworkChangeNotifier::CONNECTION_NONE ||
              type == NetworkChangeNotifier::CONNECTION_UNKNOWN);
}

}  // namespace
}  // namespace net
