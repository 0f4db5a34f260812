// Stand-in for the platform's NOTREACHED; it lives with CHECK here.
#ifndef BASE_NOTREACHED_H_
#define BASE_NOTREACHED_H_
#include "base/check.h"
#endif  // BASE_NOTREACHED_H_
