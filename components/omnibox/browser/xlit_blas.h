// The matrix routines of the transliteration forward pass: CBLAS's row-major
// cblas_sgemm and cblas_sgemv, and the skinny product that the projections use.
// Everything BLAS-specific stays behind these calls.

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

// y = bias + x * wᵀ for `rows` rows of x (rows × in) and a row-major weight w
// (out × in) of binary16 bits, each converted exactly to a float; `bias` (out
// floats) may be null for zero. Reads w where it lies: every output is a dot
// product over one contiguous weight row, so a product of a few rows never
// copies or repacks the matrix; up to eight rows share one pass over w, whose
// halves take half the memory traffic of floats.
void XlitSkinnyProduct(size_t rows,
                       size_t out,
                       size_t in,
                       const float* x,
                       const uint16_t* w,
                       const float* bias,
                       float* y);

// The instruction sets XlitSkinnyProduct chooses from, best first; it takes
// the best the processor has. XlitSkinnyProductWithKernel runs a given one
// (which must be supported), untimed.
enum class XlitSkinnyKernel { kAvx512, kAvx2, kPortable };
bool IsXlitSkinnyKernelSupported(XlitSkinnyKernel kernel);
void XlitSkinnyProductWithKernel(XlitSkinnyKernel kernel,
                                 size_t rows,
                                 size_t out,
                                 size_t in,
                                 const float* x,
                                 const uint16_t* w,
                                 const float* bias,
                                 float* y);

// Time measurement of the matrix routines, for the benchmark's share of time
// spent in them. Off by default; when on, every call adds its duration to a
// per-thread total.
void SetXlitBlasTimingEnabled(bool enabled);
int64_t TakeXlitBlasNanoseconds();

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_BLAS_H_
