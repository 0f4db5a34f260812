// Stand-in for the platform's RefCountedDeleteOnSequence: thread-safe reference
// counting whose last release deletes the object on its owning sequence.
#ifndef BASE_MEMORY_REF_COUNTED_DELETE_ON_SEQUENCE_H_
#define BASE_MEMORY_REF_COUNTED_DELETE_ON_SEQUENCE_H_

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/task/sequenced_task_runner.h"

namespace base {

template <class T>
class RefCountedDeleteOnSequence : public subtle::RefCountedThreadSafeBase {
 public:
  explicit RefCountedDeleteOnSequence(
      scoped_refptr<SequencedTaskRunner> owning_task_runner)
      : owning_task_runner_(std::move(owning_task_runner)) {}

  void AddRef() const { subtle::RefCountedThreadSafeBase::AddRef(); }
  void Release() const {
    if (!subtle::RefCountedThreadSafeBase::Release()) {
      return;
    }
    const T* object = static_cast<const T*>(this);
    if (owning_task_runner_->RunsTasksInCurrentSequence()) {
      DeleteInternal(object);
    } else {
      // Leaked if the owning sequence no longer runs tasks.
      owning_task_runner_->PostTask(
          FROM_HERE,
          BindOnce(&RefCountedDeleteOnSequence::DeleteInternal, object));
    }
  }

  SequencedTaskRunner* owning_task_runner() const {
    return owning_task_runner_.get();
  }

 protected:
  ~RefCountedDeleteOnSequence() = default;

 private:
  static void DeleteInternal(const T* object) { delete object; }

  const scoped_refptr<SequencedTaskRunner> owning_task_runner_;
};

}  // namespace base

#endif  // BASE_MEMORY_REF_COUNTED_DELETE_ON_SEQUENCE_H_
