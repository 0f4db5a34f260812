#include "components/omnibox/browser/xlit_blas.h"

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "components/omnibox/browser/xlit_model.h"
#include "gtest/gtest.h"

namespace {

// Binary16 bits of a value that binary16 holds exactly.
uint16_t HalfBits(float value) {
  static const std::map<float, uint16_t> table = [] {
    std::map<float, uint16_t> bits_of;
    for (uint32_t bits = 0; bits < 0x7C00; ++bits) {
      bits_of.emplace(XlitHalfToFloat(static_cast<uint16_t>(bits)), bits);
      bits_of.emplace(XlitHalfToFloat(static_cast<uint16_t>(bits | 0x8000)),
                      bits | 0x8000);
    }
    return bits_of;
  }();
  auto it = table.find(value);
  EXPECT_NE(it, table.end()) << value << " is not a binary16 value";
  return it == table.end() ? 0 : it->second;
}

// Every kernel the processor runs, over shapes whose rows, outputs and inputs
// leave remainders in every blocking of the kernels (rows past one pass of
// eight, outputs not a multiple of the tile, inputs not a multiple of the
// vector), with and without the bias, against a product in double precision.
TEST(XlitSkinnyProductTest, MatchesTheProductForEveryShapeAndKernel) {
  struct Shape {
    size_t rows, out, in;
  } shapes[] = {{1, 1, 1},   {1, 9, 17},  {2, 5, 33},  {3, 7, 15},
                {4, 13, 64}, {5, 3, 40},  {6, 11, 7},  {7, 2, 31},
                {8, 10, 48}, {9, 17, 23}, {12, 4, 80}, {4, 1200, 16}};
  std::mt19937 random(3);
  std::uniform_int_distribution<int> eighths(-16, 16);
  for (XlitSkinnyKernel kernel :
       {XlitSkinnyKernel::kAvx512, XlitSkinnyKernel::kAvx2,
        XlitSkinnyKernel::kPortable}) {
    if (!IsXlitSkinnyKernelSupported(kernel)) {
      continue;
    }
    for (const Shape& shape : shapes) {
      // Multiples of 1/8 keep the weights exact in binary16.
      std::vector<float> x(shape.rows * shape.in);
      std::vector<float> w(shape.out * shape.in);
      std::vector<uint16_t> w_half(w.size());
      std::vector<float> bias(shape.out);
      for (float& value : x) {
        value = static_cast<float>(eighths(random)) / 8;
      }
      for (size_t i = 0; i < w.size(); ++i) {
        w[i] = static_cast<float>(eighths(random)) / 8;
        w_half[i] = HalfBits(w[i]);
      }
      for (float& value : bias) {
        value = static_cast<float>(eighths(random)) / 8;
      }
      for (bool with_bias : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "kernel " << static_cast<int>(kernel) << " rows "
                     << shape.rows << " out " << shape.out << " in " << shape.in
                     << " bias " << with_bias);
        std::vector<float> y(shape.rows * shape.out, -1.0f);
        XlitSkinnyProductWithKernel(
            kernel, shape.rows, shape.out, shape.in, x.data(), w_half.data(),
            with_bias ? bias.data() : nullptr, y.data());
        for (size_t r = 0; r < shape.rows; ++r) {
          for (size_t o = 0; o < shape.out; ++o) {
            double expected = with_bias ? bias[o] : 0.0;
            for (size_t k = 0; k < shape.in; ++k) {
              expected += static_cast<double>(x[r * shape.in + k]) *
                          w[o * shape.in + k];
            }
            // Sums of products of eighths are exact in floats here.
            ASSERT_EQ(y[r * shape.out + o], expected)
                << "row " << r << " output " << o;
          }
        }
      }
    }
  }
}

}  // namespace
