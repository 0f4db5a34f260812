/*
 * Follows attached data through lookup, replacement, removal and destruction of its owner,
 * counting destructor runs to see when each object dies.
 */
#include "base/supports_user_data.h"

#include <memory>

#include "gtest/gtest.h"

namespace base {
namespace {

// Adds one to an outside counter when destroyed; the counter must outlive the object.
class Counted : public SupportsUserData::Data {
 public:
  explicit Counted(int* destroyed) : destroyed_(destroyed) {}
  ~Counted() override { ++*destroyed_; }

 private:
  int* const destroyed_;
};

TEST(SupportsUserDataTest, DataIsKeptUnderItsKeyAndDestroyedWithTheOwner) {
  // Both keys hold 0 because it is their addresses, not their values, that tell entries apart.
  static const int kKey = 0;
  static const int kOtherKey = 0;
  int destroyed = 0;
  {
    SupportsUserData owner;
    EXPECT_EQ(owner.GetUserData(&kKey), nullptr);
    owner.SetUserData(&kKey, std::make_unique<Counted>(&destroyed));
    SupportsUserData::Data* first = owner.GetUserData(&kKey);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(owner.GetUserData(&kOtherKey), nullptr);

    // Replacing the entry destroys the first object at once.
    owner.SetUserData(&kKey, std::make_unique<Counted>(&destroyed));
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(owner.GetUserData(&kKey), nullptr);

    owner.SetUserData(&kOtherKey, std::make_unique<Counted>(&destroyed));
    owner.RemoveUserData(&kOtherKey);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(owner.GetUserData(&kOtherKey), nullptr);
    // Removing an absent key does nothing, so the count stays at 2.
    owner.RemoveUserData(&kOtherKey);
  }
  // The third destruction is the replacement under kKey, which went with the owner.
  EXPECT_EQ(destroyed, 3);
}

}  // namespace
}  // namespace base
