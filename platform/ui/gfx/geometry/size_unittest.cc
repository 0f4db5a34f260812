/*
 * Checks that negative dimensions clamp to zero and that one zero dimension makes a size empty.
 */
#include "ui/gfx/geometry/size.h"

#include "gtest/gtest.h"

namespace gfx {
namespace {

TEST(SizeTest, NegativeDimensionsBecomeZero) {
  EXPECT_EQ(Size(0, 5), Size(-3, 5));
  EXPECT_EQ(Size(4, 0), Size(4, -1));
  EXPECT_TRUE(Size(0, 5).IsEmpty());
  EXPECT_FALSE(Size(1, 1).IsEmpty());
}

}  // namespace
}  // namespace gfx
