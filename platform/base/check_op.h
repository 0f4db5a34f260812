// Stand-in for the platform's comparison checks; they live with CHECK here.
#ifndef BASE_CHECK_OP_H_
#define BASE_CHECK_OP_H_
#include "base/check.h"
#endif  // BASE_CHECK_OP_H_
