// Stand-in for the platform's connection groups: pipes bound through an
// idle-tracked remote hold a reference to its group, so the remote is not idle
// while any of them lives.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_CONNECTION_GROUP_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_CONNECTION_GROUP_H_

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"

namespace mojo::internal {

class ConnectionGroup : public base::RefCountedThreadSafe<ConnectionGroup> {
 public:
  // One reference; the group hears of its release on the group's sequence.
  class Ref : public base::RefCountedThreadSafe<Ref> {
   public:
    explicit Ref(scoped_refptr<ConnectionGroup> group);
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

   private:
    friend class base::RefCountedThreadSafe<Ref>;
    ~Ref();
    const scoped_refptr<ConnectionGroup> group_;
  };

  // `on_unreferenced` runs on the current sequence each time the last reference
  // goes.
  explicit ConnectionGroup(base::RepeatingClosure on_unreferenced);
  ConnectionGroup(const ConnectionGroup&) = delete;
  ConnectionGroup& operator=(const ConnectionGroup&) = delete;

  scoped_refptr<Ref> AddConnectionRef();
  bool HasRefs() const;

 private:
  friend class base::RefCountedThreadSafe<ConnectionGroup>;
  ~ConnectionGroup();
  void ReleaseConnectionRef();

  const base::RepeatingClosure on_unreferenced_;
  const scoped_refptr<base::SequencedTaskRunner> task_runner_;
  mutable base::Lock lock_;
  int refs_ = 0;
};

}  // namespace mojo::internal

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_CONNECTION_GROUP_H_
