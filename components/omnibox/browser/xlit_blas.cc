/*
 * Computes the matrix products of the model, either through CBLAS or through a kernel for
 * half-precision weights. XlitSkinnyProduct picks the widest kernel the processor supports on its
 * first call and keeps it for the life of the process. The AVX2 and AVX-512 kernels share one
 * source, included twice against different sets of vector helpers, with plain loops as the
 * fallback. The timed entry points add their duration to a per-thread counter that
 * TakeXlitBlasNanoseconds reads and clears.
 */
#include "components/omnibox/browser/xlit_blas.h"

#include <cblas.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "components/omnibox/browser/xlit_model.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

// Relaxed order is enough because the flag guards no other data.
std::atomic<bool> g_timing_enabled{false};
thread_local int64_t t_blas_nanoseconds = 0;

// Adds the lifetime of the object to the calling thread's counter. The flag is read once, at
// construction, so switching timing on during a call can't make the destructor use a start time
// that was never taken.
class ScopedBlasTimer {
 public:
  ScopedBlasTimer()
      : enabled_(g_timing_enabled.load(std::memory_order_relaxed)) {
    if (enabled_) {
      start_ = std::chrono::steady_clock::now();
    }
  }
  ~ScopedBlasTimer() {
    if (enabled_) {
      t_blas_nanoseconds +=
          std::chrono::duration_cast<std::chrono::nanoseconds>(
              std::chrono::steady_clock::now() - start_)
              .count();
    }
  }

 private:
  bool enabled_;
  std::chrono::steady_clock::time_point start_;
};

// Narrows to the integer type of the BLAS interface; sizes and strides must fit in it.
blasint Int(size_t value) {
  return static_cast<blasint>(value);
}

// Plain loops, for processors without AVX2 and FMA.
void SkinnyProductPortable(size_t rows,
                           size_t out,
                           size_t in,
                           const float* x,
                           const uint16_t* w,
                           const float* bias,
                           float* y) {
  // Each output is the dot product of one row of x with one row of w, both `in` long and stored
  // without gaps, plus the bias for that output. A null bias counts as zero, and with `in` at 0
  // the result is the bias alone.
  for (size_t r = 0; r < rows; ++r) {
    for (size_t o = 0; o < out; ++o) {
      const uint16_t* weights = w + o * in;
      const float* inputs = x + r * in;
      float sum = 0.0f;
      for (size_t k = 0; k < in; ++k) {
        sum += inputs[k] * XlitHalfToFloat(weights[k]);
      }
      y[r * out + o] = (bias ? bias[o] : 0.0f) + sum;
    }
  }
}

#if defined(__x86_64__)

namespace avx2 {

// Lets these functions use the extensions while the rest of the file is built for the baseline
// processor. They may therefore run only after the matching support check.
#define XLIT_TARGET __attribute__((target("avx2,fma,f16c")))
using Vec = __m256;
constexpr size_t kLanes = 8;
constexpr size_t kRegisters = 16;
constexpr size_t kOutputs[] = {0, 8, 4, 3, 3, 2, 2, 1, 1};

XLIT_TARGET inline Vec Zero() {
  return _mm256_setzero_ps();
}
XLIT_TARGET inline Vec Load(const float* p) {
  return _mm256_loadu_ps(p);
}
// Reads eight halves, 16 bytes, with no alignment requirement, and widens them to eight floats.
XLIT_TARGET inline Vec LoadHalf(const uint16_t* p) {
  return _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
XLIT_TARGET inline float HalfToFloat(uint16_t half) {
  return _cvtsh_ss(half);
}
XLIT_TARGET inline Vec MultiplyAdd(Vec a, Vec b, Vec c) {
  return _mm256_fmadd_ps(a, b, c);
}
// Folds the upper half onto the lower until one lane is left. Lanes 1 to 8 become 6, 8, 10, 12,
// then 16 and 20, then 36.
XLIT_TARGET inline float Sum(Vec v) {
  __m128 sum =
      _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
  sum = _mm_add_ps(sum, _mm_movehl_ps(sum, sum));
  sum = _mm_add_ss(sum, _mm_movehdup_ps(sum));
  return _mm_cvtss_f32(sum);
}

#include "components/omnibox/browser/xlit_skinny_product.inc"
#undef XLIT_TARGET

}  // namespace avx2

// GCC 12 takes the unused pass-through operands inside the AVX-512
// intrinsics for uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace avx512 {

// The names and signatures below mirror those in avx2, since the same include is compiled against
// them.
#define XLIT_TARGET __attribute__((target("avx512f,fma,f16c")))
using Vec = __m512;
constexpr size_t kLanes = 16;
constexpr size_t kRegisters = 32;
constexpr size_t kOutputs[] = {0, 8, 4, 3, 3, 3, 3, 2, 2};

XLIT_TARGET inline Vec Zero() {
  return _mm512_setzero_ps();
}
XLIT_TARGET inline Vec Load(const float* p) {
  return _mm512_loadu_ps(p);
}
XLIT_TARGET inline Vec LoadHalf(const uint16_t* p) {
  return _mm512_cvtph_ps(
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}
// This scalar conversion is an F16C instruction, so that extension is needed here as well as
// AVX-512F.
XLIT_TARGET inline float HalfToFloat(uint16_t half) {
  return _cvtsh_ss(half);
}
XLIT_TARGET inline Vec MultiplyAdd(Vec a, Vec b, Vec c) {
  return _mm512_fmadd_ps(a, b, c);
}
XLIT_TARGET inline float Sum(Vec v) {
  return _mm512_reduce_add_ps(v);
}

#include "components/omnibox/browser/xlit_skinny_product.inc"
#undef XLIT_TARGET

}  // namespace avx512

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif  // defined(__x86_64__)

}  // namespace

bool IsXlitSkinnyKernelSupported(XlitSkinnyKernel kernel) {
#if defined(__x86_64__)
  __builtin_cpu_init();
  // Not every compiler's __builtin_cpu_supports knows F16C: CPUID leaf 1, ECX
  // bit 29. It uses the AVX state, which the AVX2 test below checks.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid returns 0 when the leaf is unavailable, which counts as no F16C.
  const bool f16c = __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx >> 29 & 1);
  // Both vector kernels are compiled with FMA and F16C enabled, so neither may be offered without
  // them.
  const bool converts = __builtin_cpu_supports("fma") && f16c;
  switch (kernel) {
    case XlitSkinnyKernel::kAvx512:
      return converts && __builtin_cpu_supports("avx512f");
    case XlitSkinnyKernel::kAvx2:
      return converts && __builtin_cpu_supports("avx2");
    case XlitSkinnyKernel::kPortable:
      return true;
  }
  return false;
#else
  return kernel == XlitSkinnyKernel::kPortable;
#endif
}

// Runs the requested kernel without checking for support or timing it. Callers must ask
// IsXlitSkinnyKernelSupported first, as an unsupported instruction would end the process. Outside
// x86-64 every value reaches the portable loops.
void XlitSkinnyProductWithKernel(XlitSkinnyKernel kernel,
                                 size_t rows,
                                 size_t out,
                                 size_t in,
                                 const float* x,
                                 const uint16_t* w,
                                 const float* bias,
                                 float* y) {
  switch (kernel) {
#if defined(__x86_64__)
    case XlitSkinnyKernel::kAvx512:
      avx512::SkinnyProduct(rows, out, in, x, w, bias, y);
      return;
    case XlitSkinnyKernel::kAvx2:
      avx2::SkinnyProduct(rows, out, in, x, w, bias, y);
      return;
#endif
    default:
      SkinnyProductPortable(rows, out, in, x, w, bias, y);
      return;
  }
}

void XlitSkinnyProduct(size_t rows,
                       size_t out,
                       size_t in,
                       const float* x,
                       const uint16_t* w,
                       const float* bias,
                       float* y) {
  ScopedBlasTimer timer;
  // Initialised once, even when several threads make the first call together. Candidates go from
  // widest to narrowest, so the first supported one wins.
  static const XlitSkinnyKernel kernel = [] {
    for (XlitSkinnyKernel candidate :
         {XlitSkinnyKernel::kAvx512, XlitSkinnyKernel::kAvx2}) {
      if (IsXlitSkinnyKernelSupported(candidate)) {
        return candidate;
      }
    }
    return XlitSkinnyKernel::kPortable;
  }();
  XlitSkinnyProductWithKernel(kernel, rows, out, in, x, w, bias, y);
}

// Computes c = alpha * a * op(b) + beta * c on row-major data, where a is m by k and c is m by n.
// With transpose_b, b is stored as n by k, so ldb must be at least k instead of n. Strides count
// floats, not bytes.
void XlitSgemm(bool transpose_b,
               size_t m,
               size_t n,
               size_t k,
               float alpha,
               const float* a,
               size_t lda,
               const float* b,
               size_t ldb,
               float beta,
               float* c,
               size_t ldc) {
  ScopedBlasTimer timer;
  cblas_sgemm(CblasRowMajor, CblasNoTrans,
              transpose_b ? CblasTrans : CblasNoTrans, Int(m), Int(n), Int(k),
              alpha, a, Int(lda), b, Int(ldb), beta, c, Int(ldc));
}

// Here m and n describe a as stored, even when it is transposed. For a 2 by 3 matrix, x has 3
// elements and y has 2; with transpose_a, x has 2 and y has 3.
void XlitSgemv(bool transpose_a,
               size_t m,
               size_t n,
               float alpha,
               const float* a,
               size_t lda,
               const float* x,
               float beta,
               float* y) {
  ScopedBlasTimer timer;
  cblas_sgemv(CblasRowMajor, transpose_a ? CblasTrans : CblasNoTrans, Int(m),
              Int(n), alpha, a, Int(lda), x, 1, beta, y, 1);
}

void SetXlitBlasTimingEnabled(bool enabled) {
  g_timing_enabled.store(enabled, std::memory_order_relaxed);
}

// Covers only work done on the calling thread, so it must be called on the thread that ran the
// products. Reading resets the count, and each call reports the time since the previous one.
int64_t TakeXlitBlasNanoseconds() {
  int64_t value = t_blas_nanoseconds;
  t_blas_nanoseconds = 0;
  return value;
}
