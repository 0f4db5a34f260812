#include "base/memory/weak_ptr.h"

namespace base {
namespace internal {

// Out of line: inlined atomics after the factory's allocation trip a false GCC
// 12 warning.
void WeakReferenceFlag::Invalidate() {
  // With a single reference no weak pointer exists, so any sequence may
  // invalidate.
  DCHECK(sequence_checker_.CalledOnValidSequence() || HasOneRef())
      << "WeakPtrs must be invalidated on the sequence they are used on";
  valid_.store(false, std::memory_order_release);
}

bool WeakReferenceFlag::IsValid() const {
  DCHECK(sequence_checker_.CalledOnValidSequence())
      << "WeakPtrs must be dereferenced on the sequence they are bound to";
  return valid_.load(std::memory_order_acquire);
}

bool WeakReferenceFlag::MaybeValid() const {
  return valid_.load(std::memory_order_acquire);
}

}  // namespace internal
}  // namespace base
