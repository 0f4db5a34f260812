// Stand-in for the platform's CHECK and DCHECK macros: a failed check logs and aborts.
#ifndef BASE_CHECK_H_
#define BASE_CHECK_H_

#include "base/logging.h"

// A conditional expression, unlike an if statement, cannot capture a caller's else. The & binds
// looser than << but tighter than ?:, so text streamed by the caller joins the message first, and
// is evaluated only when the check fails.
#define CHECK(condition)                                                   \
  (condition) ? (void)0                                                    \
              : ::logging::LogMessageVoidify() &                           \
                    LOG(FATAL) << "Check failed: " #condition ". "

#if defined(NDEBUG) && !defined(WELM_DCHECK_ALWAYS_ON)
#define DCHECK_IS_ON() 0
// The condition sits in the branch that is never taken: it must compile, but it is not evaluated.
// A DCHECK must not hold side effects the program needs.
#define DCHECK(condition) \
  true ? (void)0 : ::logging::LogMessageVoidify() & LOG(FATAL) << !(condition)
#else
#define DCHECK_IS_ON() 1
#define DCHECK(condition) CHECK(condition)
#endif

// The message shows the operands as source text, not their values: CHECK_EQ(n, 2) adds "n == 2".
#define WELM_CHECK_OP(check, a, op, b) check((a)op(b)) << #a " " #op " " #b " "
#define CHECK_EQ(a, b) WELM_CHECK_OP(CHECK, a, ==, b)
#define CHECK_NE(a, b) WELM_CHECK_OP(CHECK, a, !=, b)
#define CHECK_LT(a, b) WELM_CHECK_OP(CHECK, a, <, b)
#define CHECK_LE(a, b) WELM_CHECK_OP(CHECK, a, <=, b)
#define CHECK_GT(a, b) WELM_CHECK_OP(CHECK, a, >, b)
#define CHECK_GE(a, b) WELM_CHECK_OP(CHECK, a, >=, b)
#define DCHECK_EQ(a, b) WELM_CHECK_OP(DCHECK, a, ==, b)
#define DCHECK_NE(a, b) WELM_CHECK_OP(DCHECK, a, !=, b)
#define DCHECK_LT(a, b) WELM_CHECK_OP(DCHECK, a, <, b)
#define DCHECK_LE(a, b) WELM_CHECK_OP(DCHECK, a, <=, b)
#define DCHECK_GT(a, b) WELM_CHECK_OP(DCHECK, a, >, b)
#define DCHECK_GE(a, b) WELM_CHECK_OP(DCHECK, a, >=, b)

#define NOTREACHED() LOG(FATAL) << "NOTREACHED hit. "

#endif  // BASE_CHECK_H_
