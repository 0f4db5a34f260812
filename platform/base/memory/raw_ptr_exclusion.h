// Stand-in for the platform's RAW_PTR_EXCLUSION marker; meaningless here.
#ifndef BASE_MEMORY_RAW_PTR_EXCLUSION_H_
#define BASE_MEMORY_RAW_PTR_EXCLUSION_H_

#define RAW_PTR_EXCLUSION

#endif  // BASE_MEMORY_RAW_PTR_EXCLUSION_H_
