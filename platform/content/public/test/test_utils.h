// Stand-in for the platform's content/public/test/test_utils.h: running the
// current thread's tasks and the thread pool's until neither has work left.
#ifndef CONTENT_PUBLIC_TEST_TEST_UTILS_H_
#define CONTENT_PUBLIC_TEST_TEST_UTILS_H_

namespace content {

// Runs the tasks of the current thread and of the thread pool, including those
// they post to each other, until both are idle. Delayed tasks that are not yet
// due are left alone. Needs a thread with a task queue.
void RunAllTasksUntilIdle();

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_TEST_UTILS_H_
