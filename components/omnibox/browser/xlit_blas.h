// The two matrix routines of the transliteration forward pass, with the meaning
// of CBLAS's row-major cblas_sgemm and cblas_sgemv. Everything BLAS-specific
// stays behind these two calls.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_BLAS_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_BLAS_H_

#include <cstddef>
#include <cstdint>

// C = alpha * A * op(B) + beta * C, A not transposed; op(B) is B transposed
// when `transpose_b`.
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
               size_t ldc);

// y = alpha * op(A) * x + beta * y with A of m rows and n columns.
void XlitSgemv(bool transpose_a,
               size_t m,
               size_t n,
               float alpha,
               const float* a,
               size_t lda,
               const float* x,
               float beta,
               float* y);

// Time measurement of the BLAS calls, for the benchmark's share of time spent
// inside BLAS. Off by default; when on, every call adds its duration to a
// per-thread total.
void SetXlitBlasTimingEnabled(bool enabled);
int64_t TakeXlitBlasNanoseconds();

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_BLAS_H_
