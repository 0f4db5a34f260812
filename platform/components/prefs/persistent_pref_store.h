// Stand-in for the platform's PersistentPrefStore: a writeable store backed by
// storage.
#ifndef COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_
#define COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_

#include "base/functional/callback.h"
#include "components/prefs/writeable_pref_store.h"

class PersistentPrefStore : public WriteablePrefStore {
 public:
  enum PrefReadError {
    PREF_READ_ERROR_NONE = 0,
    PREF_READ_ERROR_JSON_PARSE = 1,
    PREF_READ_ERROR_JSON_TYPE = 2,
    PREF_READ_ERROR_ACCESS_DENIED = 3,
    PREF_READ_ERROR_FILE_OTHER = 4,
    PREF_READ_ERROR_FILE_LOCKED = 5,
    PREF_READ_ERROR_NO_FILE = 6,
    PREF_READ_ERROR_JSON_REPEAT = 7,
    PREF_READ_ERROR_FILE_NOT_SPECIFIED = 9,
    PREF_READ_ERROR_ASYNCHRONOUS_TASK_INCOMPLETE = 10,
  };

  class ReadErrorDelegate {
   public:
    virtual ~ReadErrorDelegate() = default;
    virtual void OnError(PrefReadError error) = 0;
  };

  PersistentPrefStore() = default;

  virtual bool ReadOnly() const = 0;
  virtual PrefReadError GetReadError() const = 0;
  // Reads synchronously; observers hear OnInitializationCompleted.
  virtual PrefReadError ReadPrefs() = 0;
  // Reads on the store's file sequence; takes ownership of |error_delegate|
  // (may be null), which hears of any error before the observers hear
  // OnInitializationCompleted.
  virtual void ReadPrefsAsync(ReadErrorDelegate* error_delegate) = 0;
  // Starts writing any pending change now. |reply_callback| runs on the calling
  // sequence once everything written so far is on disk;
  // |synchronous_done_callback| runs on the file sequence at that point.
  virtual void CommitPendingWrite(
      base::OnceClosure reply_callback = base::OnceClosure(),
      base::OnceClosure synchronous_done_callback = base::OnceClosure());
  // Schedules a regular write if lossy changes are waiting.
  virtual void SchedulePendingLossyWrites() = 0;
  virtual void OnStoreDeletionFromDisk() {}
  virtual bool IsInMemoryPrefStore() const;

 protected:
  ~PersistentPrefStore() override = default;
};

#endif  // COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_
