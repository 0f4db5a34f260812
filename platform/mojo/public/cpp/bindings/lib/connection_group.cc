/*
 * Counts the live references to a group under a lock, so they can be taken and dropped on
 * different threads. When the count falls to zero, a closure is posted to the sequence that
 * created the group.
 */
#include "mojo/public/cpp/bindings/lib/connection_group.h"

#include <utility>

#include "base/location.h"

namespace mojo::internal {

ConnectionGroup::Ref::Ref(scoped_refptr<ConnectionGroup> group)
    : group_(std::move(group)) {}

ConnectionGroup::Ref::~Ref() {
  group_->ReleaseConnectionRef();
}

ConnectionGroup::ConnectionGroup(base::RepeatingClosure on_unreferenced)
    : on_unreferenced_(std::move(on_unreferenced)),
      task_runner_(base::SequencedTaskRunner::GetCurrentDefault()) {}

ConnectionGroup::~ConnectionGroup() = default;

scoped_refptr<ConnectionGroup::Ref> ConnectionGroup::AddConnectionRef() {
  {
    base::AutoLock guard(lock_);
    ++refs_;
  }
  return base::MakeRefCounted<Ref>(scoped_refptr<ConnectionGroup>(this));
}

bool ConnectionGroup::HasRefs() const {
  base::AutoLock guard(lock_);
  return refs_ > 0;
}

void ConnectionGroup::ReleaseConnectionRef() {
  {
    base::AutoLock guard(lock_);
    // With two references, the first release leaves 1 and returns, and the second reaches 0 and
    // posts. A new reference can arrive before the task runs, so the closure must check HasRefs()
    // again.
    if (--refs_ > 0) {
      return;
    }
  }
  task_runner_->PostTask(FROM_HERE, on_unreferenced_);
}

}  // namespace mojo::internal
