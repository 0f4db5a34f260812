#include "chrome/browser/welm_adblock/welm_adblock_list_updater.h"

#include "gtest/gtest.h"

namespace welm_adblock {
namespace {

TEST(WelmAdblockListUpdaterTest, ParsesLastCheck) {
  EXPECT_TRUE(ParseLastCheck("").is_null());
}

}  // namespace
}  // namespace welm_adblock
