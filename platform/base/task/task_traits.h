// Stand-in for the platform's TaskTraits: how a thread-pool task may behave
// (blocking, priority, behaviour at shutdown). Written as a brace list:
// {base::MayBlock(), base::TaskPriority::BEST_EFFORT}.
#ifndef BASE_TASK_TASK_TRAITS_H_
#define BASE_TASK_TASK_TRAITS_H_

#include <cstdint>
#include <type_traits>

namespace base {

enum class TaskPriority : uint8_t {
  LOWEST = 0,
  BEST_EFFORT = LOWEST,
  USER_VISIBLE,
  USER_BLOCKING,
  HIGHEST = USER_BLOCKING,
};

enum class TaskShutdownBehavior : uint8_t {
  // May still be running at shutdown; not waited for.
  CONTINUE_ON_SHUTDOWN,
  // Not started once shutdown begins; one already running is waited for.
  SKIP_ON_SHUTDOWN,
  // Run even when posted before shutdown completes; shutdown waits for them.
  BLOCK_SHUTDOWN,
};

enum class ThreadPolicy : uint8_t { PREFER_BACKGROUND, MUST_USE_FOREGROUND };

// The task may block (file I/O and the like).
struct MayBlock {};
// The task may wait on WaitableEvent and ConditionVariable.
struct WithBaseSyncPrimitives {};

class TaskTraits {
 public:
  template <typename T>
  static constexpr bool kIsTrait = std::is_same_v<T, MayBlock> ||
                                   std::is_same_v<T, WithBaseSyncPrimitives> ||
                                   std::is_same_v<T, TaskPriority> ||
                                   std::is_same_v<T, TaskShutdownBehavior> ||
                                   std::is_same_v<T, ThreadPolicy>;

  constexpr TaskTraits() = default;
  template <typename... Args>
  requires(sizeof...(Args) > 0 &&
           (kIsTrait<Args> && ...)) constexpr TaskTraits(Args... args) {
    (Apply(args), ...);
  }

  constexpr bool may_block() const { return may_block_; }
  constexpr bool with_base_sync_primitives() const {
    return with_base_sync_primitives_;
  }
  constexpr TaskPriority priority() const { return priority_; }
  constexpr bool priority_set_explicitly() const {
    return priority_set_explicitly_;
  }
  constexpr TaskShutdownBehavior shutdown_behavior() const {
    return shutdown_behavior_;
  }
  constexpr ThreadPolicy thread_policy() const { return thread_policy_; }

  constexpr void UpdatePriority(TaskPriority priority) {
    priority_ = priority;
    priority_set_explicitly_ = true;
  }

  constexpr bool operator==(const TaskTraits&) const = default;

 private:
  constexpr void Apply(MayBlock) { may_block_ = true; }
  constexpr void Apply(WithBaseSyncPrimitives) {
    with_base_sync_primitives_ = true;
  }
  constexpr void Apply(TaskPriority priority) { UpdatePriority(priority); }
  constexpr void Apply(TaskShutdownBehavior behavior) {
    shutdown_behavior_ = behavior;
  }
  constexpr void Apply(ThreadPolicy policy) { thread_policy_ = policy; }

  bool may_block_ = false;
  bool with_base_sync_primitives_ = false;
  TaskPriority priority_ = TaskPriority::USER_VISIBLE;
  bool priority_set_explicitly_ = false;
  TaskShutdownBehavior shutdown_behavior_ =
      TaskShutdownBehavior::SKIP_ON_SHUTDOWN;
  ThreadPolicy thread_policy_ = ThreadPolicy::PREFER_BACKGROUND;
};

}  // namespace base

#endif  // BASE_TASK_TASK_TRAITS_H_
