/*
 * Checks the random helpers by their bounds and sizes, since their values cannot be predicted, and
 * then the barriers, which collect a fixed number of runs before calling a completion callback
 * once.
 */
#include "base/rand_util.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/barrier_callback.h"
#include "base/barrier_closure.h"
#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(RandUtilTest, RangesAreRespected) {
  for (int i = 0; i < 1000; ++i) {
    const int v = RandInt(-3, 3);
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 3);
    const double d = RandDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
  // Equal bounds leave a range of one value, so the result is certain.
  EXPECT_EQ(5, RandInt(5, 5));
  // The full int range must not overflow.
  RandInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

TEST(RandUtilTest, RandBytesFillsTheBuffer) {
  // Starts as zeros, so a non-zero byte afterwards proves that something was written.
  std::array<uint8_t, 64> buffer{};
  RandBytes(buffer);
  // 64 zero bytes from a random source would be a fault, not chance.
  EXPECT_TRUE(std::any_of(buffer.begin(), buffer.end(),
                          [](uint8_t b) { return b != 0; }));
  EXPECT_EQ(16u, RandBytesAsString(16).size());
}

TEST(BarrierClosureTest, RunsDoneOnTheLastRun) {
  int done = 0;
  RepeatingClosure barrier =
      BarrierClosure(3, BindOnce([](int* d) { ++*d; }, &done));
  barrier.Run();
  barrier.Run();
  EXPECT_EQ(0, done);
  barrier.Run();
  EXPECT_EQ(1, done);

  int immediate = 0;
  // With nothing to wait for, the callback runs while the barrier is being created; the returned
  // closure is not needed.
  BarrierClosure(0, BindOnce([](int* d) { ++*d; }, &immediate));
  EXPECT_EQ(1, immediate);
}

TEST(BarrierCallbackTest, CollectsValuesInArrivalOrder) {
  std::vector<int> collected;
  auto barrier = BarrierCallback<int>(
      3, BindOnce([](std::vector<int>* out,
                     std::vector<int> v) { *out = std::move(v); },
                  &collected));
  // The values arrive out of numeric order, so the final comparison would fail if the barrier
  // sorted them. Nothing is handed over until the third.
  barrier.Run(3);
  barrier.Run(1);
  EXPECT_TRUE(collected.empty());
  barrier.Run(2);
  EXPECT_EQ((std::vector<int>{3, 1, 2}), collected);
}

}  // namespace
}  // namespace base
