// Stand-in for the platform's older path of base::NoDestructor.
#ifndef BASE_NO_DESTRUCTOR_H_
#define BASE_NO_DESTRUCTOR_H_

#include "base/memory/no_destructor.h"

#endif  // BASE_NO_DESTRUCTOR_H_
