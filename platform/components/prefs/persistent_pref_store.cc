#include "components/prefs/persistent_pref_store.h"

#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

void PersistentPrefStore::CommitPendingWrite(
    base::OnceClosure reply_callback,
    base::OnceClosure synchronous_done_callback) {
  // Nothing to write: both callbacks are due at once, the reply still
  // asynchronously.
  if (synchronous_done_callback) {
    std::move(synchronous_done_callback).Run();
  }
  if (reply_callback) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, std::move(reply_callback));
  }
}

bool PersistentPrefStore::IsInMemoryPrefStore() const {
  return false;
}
