// Stand-in for base::SequenceBound at the path some callers use; the platform keeps it in threading/.
#ifndef BASE_TASK_SEQUENCE_BOUND_H_
#define BASE_TASK_SEQUENCE_BOUND_H_

#include "base/threading/sequence_bound.h"

#endif  // BASE_TASK_SEQUENCE_BOUND_H_
