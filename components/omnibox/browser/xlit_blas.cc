#include "components/omnibox/browser/xlit_blas.h"

#include <cblas.h>

#include <atomic>
#include <chrono>

namespace {

std::atomic<bool> g_timing_enabled{false};
thread_local int64_t t_blas_nanoseconds = 0;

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

blasint Int(size_t value) {
  return static_cast<blasint>(value);
}

}  // namespace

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

int64_t TakeXlitBlasNanoseconds() {
  int64_t value = t_blas_nanoseconds;
  t_blas_nanoseconds = 0;
  return value;
}
