// Stand-in for the platform's raw_ptr and raw_ref: plain non-owning pointers
// and references here.
#ifndef BASE_MEMORY_RAW_PTR_H_
#define BASE_MEMORY_RAW_PTR_H_

#include <cstdint>

namespace base {

// The platform's pointer traits are accepted and carry no meaning here.
enum class RawPtrTraits : uint32_t {
  kEmpty = 0,
  kMayDangle = 1,
  kDisableHooks = 2,
  kAllowPtrArithmetic = 4,
};

template <typename T, RawPtrTraits Traits = RawPtrTraits::kEmpty>
using raw_ptr = T*;

}  // namespace base

inline constexpr base::RawPtrTraits DanglingUntriaged =
    base::RawPtrTraits::kMayDangle;
inline constexpr base::RawPtrTraits DisableDanglingPtrDetection =
    base::RawPtrTraits::kMayDangle;
inline constexpr base::RawPtrTraits AllowPtrArithmetic =
    base::RawPtrTraits::kAllowPtrArithmetic;

using base::raw_ptr;

#include "base/memory/raw_ref.h"

#endif  // BASE_MEMORY_RAW_PTR_H_
