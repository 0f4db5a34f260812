/*
 * Runs each launched speech service on a thread of its own and keeps the threads in a lock-guarded
 * table keyed by launch id. A launch posts the registered main to the new thread together with an
 * exit callback. That callback returns to the launching sequence, where the thread is taken out of
 * the table and joined.
 */
#include "chrome/browser/speech/speech_utility_process_host.h"

#include <map>
#include <memory>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "base/synchronization/lock.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"
#include "base/threading/thread.h"

namespace speech {
namespace {

// `lock` guards the other fields. Ids count up from 1 and are not reused, so a late exit notice
// cannot hit a newer thread.
struct HostState {
  base::Lock lock;
  SpeechRecognitionServiceMain main;
  uint64_t next_id = 1;
  std::map<uint64_t, std::unique_ptr<base::Thread>> processes;
};

HostState& GetHostState() {
  static base::NoDestructor<HostState> state;
  return *state;
}

void OnProcessExited(uint64_t id) {
  std::unique_ptr<base::Thread> thread;
  {
    HostState& state = GetHostState();
    base::AutoLock guard(state.lock);
    auto it = state.processes.find(id);
    if (it == state.processes.end()) {
      return;
    }
    // Ownership leaves the table under the lock, but Stop() runs after the lock is released,
    // because it blocks until the thread has finished and would hold up other users of the table.
    thread = std::move(it->second);
    state.processes.erase(it);
  }
  thread->Stop();
}

}  // namespace

void SetSpeechRecognitionServiceMain(SpeechRecognitionServiceMain main) {
  HostState& state = GetHostState();
  base::AutoLock guard(state.lock);
  state.main = std::move(main);
}

void LaunchSpeechRecognitionUtilityProcess(
    mojo::PendingReceiver<media::mojom::SpeechRecognitionService> receiver,
    const std::string& display_name,
    const std::string& sandbox) {
  DCHECK_EQ(sandbox, kSpeechRecognitionSandbox);
  HostState& state = GetHostState();
  SpeechRecognitionServiceMain main;
  uint64_t id = 0;
  base::Thread* thread = nullptr;
  {
    base::AutoLock guard(state.lock);
    // The callback is copied, so a registration made after this point affects later launches only.
    main = state.main;
    if (!main) {
      return;
    }
    id = state.next_id++;
    auto owned = std::make_unique<base::Thread>(display_name);
    // If the thread fails to start, nothing enters the table and `receiver` is destroyed on
    // return, which closes its pipe.
    if (!owned->Start()) {
      return;
    }
    thread = owned.get();
    state.processes.emplace(id, std::move(owned));
  }
  // The service runs `on_exit` on its own thread, which cannot join itself, so the closure is
  // bound to post OnProcessExited back to the sequence that launched it.
  base::OnceClosure on_exit =
      base::BindPostTask(base::SequencedTaskRunner::GetCurrentDefault(),
                         base::BindOnce(&OnProcessExited, id));
  // The raw `thread` pointer is used outside the lock. It stays valid because the table entry is
  // removed only by OnProcessExited, which cannot run for this id before the task posted here has
  // received `on_exit`.
  thread->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(main, std::move(receiver), std::move(on_exit)));
}

size_t RunningSpeechUtilityProcessCountForTesting() {
  HostState& state = GetHostState();
  base::AutoLock guard(state.lock);
  return state.processes.size();
}

}  // namespace speech
