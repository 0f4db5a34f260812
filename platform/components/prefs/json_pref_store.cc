/*
 * Holds preference values in one in-memory dictionary, addressed by dotted paths, and mirrors it
 * to a JSON file. ReadPrefs and ReadPrefsAsync both load through ReadPrefsFromDisk and end in
 * OnFileRead, which fills prefs_, settles read_only_ and announces completion. Setters change
 * prefs_ and end in ScheduleWrite, which either schedules a write or merely marks a lossy change
 * as waiting. The writer later calls SerializeData for the whole dictionary, so one write carries
 * all changes made until then. prefs_ belongs to the owning sequence; the file sequence works on
 * copies.
 */
#include "components/prefs/json_pref_store.h"

#include <errno.h>

#include <utility>
#include <vector>

#include "base/check.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"

namespace {

// Moves a corrupt file aside so that the next write does not destroy what the
// user had.
void MoveAsideCorruptFile(const base::FilePath& path,
                          const std::string& reason) {
  // AddExtension appends, so "prefs.json" becomes "prefs.json.bad". base::Move replaces a file
  // already there, so the latest corrupt copy is the one kept.
  const base::FilePath bad = path.AddExtension("bad");
  if (base::Move(path, bad)) {
    LOG(WARNING) << "Preferences file " << path.value() << " is corrupt ("
                 << reason
                 << "); starting with empty preferences, the file is kept as "
                 << bad.value();
  } else {
    LOG(WARNING) << "Preferences file " << path.value() << " is corrupt ("
                 << reason << ") and could not be moved to " << bad.value()
                 << "; starting with empty preferences";
  }
}

// Runs on the file sequence for ReadPrefsAsync but on the caller's for ReadPrefs, so it touches no
// store members. On an error result.prefs stays empty.
JsonPrefStore::ReadResult ReadPrefsFromDisk(const base::FilePath& path) {
  JsonPrefStore::ReadResult result;
  std::string contents;
  if (!base::ReadFileToString(path, &contents)) {
    // Saved at once, because the system calls in PathExists may overwrite errno.
    const int saved_errno = errno;
    if (!base::PathExists(path)) {
      result.error = PersistentPrefStore::PREF_READ_ERROR_NO_FILE;
    } else {
      result.error = saved_errno == EACCES || saved_errno == EPERM
                         ? PersistentPrefStore::PREF_READ_ERROR_ACCESS_DENIED
                         : PersistentPrefStore::PREF_READ_ERROR_FILE_OTHER;
      LOG(WARNING) << "Unable to read preferences file " << path.value();
    }
    return result;
  }
  base::JSONReader::Result parsed =
      base::JSONReader::ReadAndReturnValueWithError(contents);
  if (!parsed.has_value()) {
    // Asked before MoveAsideCorruptFile, which creates this very file: afterwards a first
    // corruption would look like a repeat. With no ".bad" file yet the error is JSON_PARSE; if one
    // is still there next time, it is JSON_REPEAT.
    const bool repeat = base::PathExists(path.AddExtension("bad"));
    result.error = repeat ? PersistentPrefStore::PREF_READ_ERROR_JSON_REPEAT
                          : PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE;
    MoveAsideCorruptFile(path, parsed.error().message);
    return result;
  }
  // Well-formed JSON such as [1, 2] gets this far but has no keys to look up.
  if (!parsed->is_dict()) {
    result.error = PersistentPrefStore::PREF_READ_ERROR_JSON_TYPE;
    MoveAsideCorruptFile(path, "not a JSON object");
    return result;
  }
  result.prefs = std::move(*parsed).TakeDict();
  return result;
}

}  // namespace

// A single sequence keeps reads and writes of the file in posting order. BLOCK_SHUTDOWN makes
// shutdown wait for writes already posted, so a last commit is not dropped.
scoped_refptr<base::SequencedTaskRunner> JsonPrefStore::CreateFileTaskRunner() {
  return base::ThreadPool::CreateSequencedTaskRunner(
      {base::MayBlock(), base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
}

// The parameter is moved from, so writer_ is given the member file_task_runner_ instead. This
// relies on that member being declared before writer_.
JsonPrefStore::JsonPrefStore(
    const base::FilePath& pref_filename,
    scoped_refptr<base::SequencedTaskRunner> file_task_runner,
    bool read_only)
    : path_(pref_filename),
      file_task_runner_(std::move(file_task_runner)),
      read_only_(read_only),
      writer_(pref_filename, file_task_runner_) {}

JsonPrefStore::~JsonPrefStore() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CommitPendingWrite();
}

// |result| may be null to ask just whether the key exists. The pointer leads into prefs_ and must
// not be kept across changes to the store.
bool JsonPrefStore::GetValue(std::string_view key,
                             const base::Value** result) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Value* value = prefs_.FindByDottedPath(key);
  if (!value) {
    return false;
  }
  if (result) {
    *result = value;
  }
  return true;
}

base::Value::Dict JsonPrefStore::GetValues() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return prefs_.Clone();
}

void JsonPrefStore::AddObserver(PrefStore::Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.AddObserver(observer);
}

void JsonPrefStore::RemoveObserver(PrefStore::Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

bool JsonPrefStore::HasObservers() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return !observers_.empty();
}

bool JsonPrefStore::IsInitializationComplete() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return initialized_;
}

void JsonPrefStore::SetValue(const std::string& key,
                             base::Value value,
                             uint32_t flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Value* old_value = prefs_.FindByDottedPath(key);
  // Setting an equal value neither notifies observers nor causes a write.
  if (old_value && *old_value == value) {
    return;
  }
  prefs_.SetByDottedPath(key, std::move(value));
  ReportValueChanged(key, flags);
}

void JsonPrefStore::RemoveValue(std::string_view key, uint32_t flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (prefs_.RemoveByDottedPath(key)) {
    ReportValueChanged(std::string(key), flags);
  }
}

// Edits made through the pointer go unnoticed here: the caller must follow them with
// ReportValueChanged to have them announced and written.
bool JsonPrefStore::GetMutableValue(std::string_view key,
                                    base::Value** result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::Value* value = prefs_.FindByDottedPath(key);
  if (!value) {
    return false;
  }
  if (result) {
    *result = value;
  }
  return true;
}

void JsonPrefStore::ReportValueChanged(const std::string& key, uint32_t flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (PrefStore::Observer& observer : observers_) {
    observer.OnPrefValueChanged(key);
  }
  ScheduleWrite(flags);
}

// SetValue without the notification, so a PrefService on this store does not fire its observers.
void JsonPrefStore::SetValueSilently(const std::string& key,
                                     base::Value value,
                                     uint32_t flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Value* old_value = prefs_.FindByDottedPath(key);
  if (old_value && *old_value == value) {
    return;
  }
  prefs_.SetByDottedPath(key, std::move(value));
  ScheduleWrite(flags);
}

void JsonPrefStore::RemoveValuesByPrefixSilently(const std::string& prefix) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A prefix of whole components ("a.b") removes that subtree; otherwise
  // matching top-level keys.
  if (prefs_.RemoveByDottedPath(prefix)) {
    ScheduleWrite(DEFAULT_PREF_WRITE_FLAGS);
    return;
  }
  // Keys are collected first, since removing entries while iterating over the dictionary would
  // invalidate the iterator. Prefix "ab" removes top-level "abc" and "abd" but leaves "b".
  std::vector<std::string> doomed;
  for (const auto [key, value] : prefs_) {
    if (base::StartsWith(key, prefix)) {
      doomed.push_back(key);
    }
  }
  for (const std::string& key : doomed) {
    prefs_.Remove(key);
  }
  if (!doomed.empty()) {
    ScheduleWrite(DEFAULT_PREF_WRITE_FLAGS);
  }
}

bool JsonPrefStore::ReadOnly() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return read_only_;
}

PersistentPrefStore::PrefReadError JsonPrefStore::GetReadError() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return read_error_;
}

PersistentPrefStore::PrefReadError JsonPrefStore::ReadPrefs() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OnFileRead(ReadPrefsFromDisk(path_));
  return read_error_;
}

void JsonPrefStore::ReadPrefsAsync(ReadErrorDelegate* error_delegate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  error_delegate_.reset(error_delegate);
  // The task has its own copy of path_, and the reply holds a weak pointer, so a store destroyed
  // in the meantime is not called back.
  file_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&ReadPrefsFromDisk, path_),
      base::BindOnce(&JsonPrefStore::OnFileRead,
                     weak_ptr_factory_.GetWeakPtr()));
}

void JsonPrefStore::CommitPendingWrite(
    base::OnceClosure reply_callback,
    base::OnceClosure synchronous_done_callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Hands waiting lossy changes to the writer first, so that the HasPendingWrite check sees them.
  SchedulePendingLossyWrites();
  if (writer_.HasPendingWrite() && !read_only_) {
    writer_.DoScheduledWrite();
  }
  // The file sequence runs tasks in order: these run after every write posted
  // so far.
  if (synchronous_done_callback) {
    file_task_runner_->PostTask(FROM_HERE,
                                std::move(synchronous_done_callback));
  }
  if (reply_callback) {
    // The task itself is empty; its reply comes back to this sequence once the earlier file tasks
    // are done.
    file_task_runner_->PostTaskAndReply(FROM_HERE, base::DoNothing(),
                                        std::move(reply_callback));
  }
}

void JsonPrefStore::SchedulePendingLossyWrites() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (pending_lossy_write_ && !read_only_) {
    writer_.ScheduleWrite(this);
  }
}

// Called by writer_ when a write is due. Lossy changes are part of prefs_ too, so none is left
// waiting afterwards.
std::optional<std::string> JsonPrefStore::SerializeData() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pending_lossy_write_ = false;
  std::string json;
  if (!base::JSONWriter::Write(prefs_, &json)) {
    return std::nullopt;
  }
  return json;
}

void JsonPrefStore::OnFileRead(ReadResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The error and, below, initialized_ are set before anyone is called back, because PrefService
  // reads both from within the notification.
  read_error_ = result.error;
  switch (result.error) {
    case PREF_READ_ERROR_ACCESS_DENIED:
    case PREF_READ_ERROR_FILE_OTHER:
    case PREF_READ_ERROR_FILE_LOCKED:
      // The file exists but its contents are unknown; from here on ScheduleWrite drops changes,
      // which then live in memory only.
      read_only_ = true;
      break;
    case PREF_READ_ERROR_NONE:
      prefs_ = std::move(result.prefs);
      break;
    // A missing or malformed file leaves read_only_ alone, so a writable store creates a new file
    // with its next write.
    default:
      break;
  }
  initialized_ = true;
  if (error_delegate_ && read_error_ != PREF_READ_ERROR_NONE) {
    error_delegate_->OnError(read_error_);
  }
  for (PrefStore::Observer& observer : observers_) {
    // Passes true even after a read error; listeners learn about failures from GetReadError.
    observer.OnInitializationCompleted(true);
  }
}

void JsonPrefStore::ScheduleWrite(uint32_t flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (read_only_) {
    return;
  }
  // A lossy change starts no write of its own. If a regular change follows, the write it schedules
  // includes both.
  if (flags & LOSSY_PREF_WRITE_FLAG) {
    pending_lossy_write_ = true;
  } else {
    writer_.ScheduleWrite(this);
  }
}
