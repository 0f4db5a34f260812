// Stand-in for the platform's JsonPrefStore: the user's preference values, kept
// in a JSON file.
#ifndef COMPONENTS_PREFS_JSON_PREF_STORE_H_
#define COMPONENTS_PREFS_JSON_PREF_STORE_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/files/important_file_writer.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "components/prefs/persistent_pref_store.h"

// Lives on the sequence that creates it; the file is read and written on
// |file_task_runner|. Changes are written atomically (temporary file, then
// rename) a short while after they happen, several changes coalescing into one
// write; lossy changes wait for the next regular write or an explicit commit.
// Whatever is pending is committed at destruction.
//
// A file that is not a JSON object is moved aside to "<file>.bad" with a
// warning, and the store starts empty. A file that exists but cannot be read
// makes the store read-only, so that it is never overwritten.
class JsonPrefStore final : public PersistentPrefStore,
                            public base::ImportantFileWriter::DataSerializer {
 public:
  static scoped_refptr<base::SequencedTaskRunner> CreateFileTaskRunner();

  explicit JsonPrefStore(const base::FilePath& pref_filename,
                         scoped_refptr<base::SequencedTaskRunner>
                             file_task_runner = CreateFileTaskRunner(),
                         bool read_only = false);
  JsonPrefStore(const JsonPrefStore&) = delete;
  JsonPrefStore& operator=(const JsonPrefStore&) = delete;

  // PrefStore:
  bool GetValue(std::string_view key,
                const base::Value** result) const override;
  base::Value::Dict GetValues() const override;
  void AddObserver(PrefStore::Observer* observer) override;
  void RemoveObserver(PrefStore::Observer* observer) override;
  bool HasObservers() const override;
  bool IsInitializationComplete() const override;

  // WriteablePrefStore:
  void SetValue(const std::string& key,
                base::Value value,
                uint32_t flags) override;
  void RemoveValue(std::string_view key, uint32_t flags) override;
  bool GetMutableValue(std::string_view key, base::Value** result) override;
  void ReportValueChanged(const std::string& key, uint32_t flags) override;
  void SetValueSilently(const std::string& key,
                        base::Value value,
                        uint32_t flags) override;
  void RemoveValuesByPrefixSilently(const std::string& prefix) override;

  // PersistentPrefStore:
  bool ReadOnly() const override;
  PrefReadError GetReadError() const override;
  PrefReadError ReadPrefs() override;
  void ReadPrefsAsync(ReadErrorDelegate* error_delegate) override;
  void CommitPendingWrite(
      base::OnceClosure reply_callback = base::OnceClosure(),
      base::OnceClosure synchronous_done_callback =
          base::OnceClosure()) override;
  void SchedulePendingLossyWrites() override;

  const base::FilePath& path() const { return path_; }

  // What was read from disk, handed from the file sequence to the owning one.
  struct ReadResult {
    PrefReadError error = PREF_READ_ERROR_NONE;
    base::Value::Dict prefs;
  };

 private:
  ~JsonPrefStore() override;

  // base::ImportantFileWriter::DataSerializer:
  std::optional<std::string> SerializeData() override;

  void OnFileRead(ReadResult result);
  void ScheduleWrite(uint32_t flags);

  const base::FilePath path_;
  const scoped_refptr<base::SequencedTaskRunner> file_task_runner_;
  base::Value::Dict prefs_;
  bool read_only_;
  base::ImportantFileWriter writer_;
  std::unique_ptr<ReadErrorDelegate> error_delegate_;
  base::ObserverList<PrefStore::Observer, true>::Unchecked observers_;
  bool initialized_ = false;
  bool pending_lossy_write_ = false;
  PrefReadError read_error_ = PREF_READ_ERROR_NONE;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<JsonPrefStore> weak_ptr_factory_{this};
};

#endif  // COMPONENTS_PREFS_JSON_PREF_STORE_H_
