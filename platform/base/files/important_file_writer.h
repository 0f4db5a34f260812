// Stand-in for the platform's base::ImportantFileWriter: writes a file so that
// readers see either the old contents or the new, never a torn mix, even across
// a crash; optionally coalesces frequent changes into one delayed write.
#ifndef BASE_FILES_IMPORTANT_FILE_WRITER_H_
#define BASE_FILES_IMPORTANT_FILE_WRITER_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "base/timer/timer.h"

namespace base {

// Lives on the sequence that creates it; the writes themselves run on
// |task_runner|, in order. A write still pending at destruction must have been
// flushed by the owner (DoScheduledWrite).
class ImportantFileWriter {
 public:
  // Produces the file's contents when a scheduled write is due; nullopt skips
  // that write.
  class DataSerializer {
   public:
    virtual std::optional<std::string> SerializeData() = 0;

   protected:
    virtual ~DataSerializer() = default;
  };

  static constexpr TimeDelta kDefaultCommitInterval = Seconds(10);

  // Writes |data| to a temporary file in |path|'s directory, flushes it to disk
  // and renames it over |path|. On any failure |path| keeps its old contents,
  // the temporary file is removed and a warning is logged. Blocking.
  static bool WriteFileAtomically(
      const FilePath& path,
      std::string_view data,
      std::string_view histogram_suffix = std::string_view());

  ImportantFileWriter(const FilePath& path,
                      scoped_refptr<SequencedTaskRunner> task_runner,
                      TimeDelta interval = kDefaultCommitInterval);
  ImportantFileWriter(const ImportantFileWriter&) = delete;
  ImportantFileWriter& operator=(const ImportantFileWriter&) = delete;
  ~ImportantFileWriter();

  const FilePath& path() const { return path_; }
  TimeDelta commit_interval() const { return commit_interval_; }

  bool HasPendingWrite() const;
  // Posts an atomic write of |data| to the task runner.
  void WriteNow(std::string data);
  // Asks |serializer| for the data after the commit interval; later calls
  // before then coalesce into the same write. |serializer| must outlive the
  // write or the writer.
  void ScheduleWrite(DataSerializer* serializer);
  // Runs a scheduled write now.
  void DoScheduledWrite();

  // Runs |on_next_successful_write|'s counterpart on the task runner after the
  // next write, with whether it succeeded.
  void RegisterOnNextWriteCallback(
      OnceCallback<void(bool success)> after_next_write_callback);

 private:
  const FilePath path_;
  const scoped_refptr<SequencedTaskRunner> task_runner_;
  const TimeDelta commit_interval_;
  OneShotTimer timer_;
  raw_ptr<DataSerializer> serializer_ = nullptr;
  OnceCallback<void(bool success)> after_next_write_callback_;

  SEQUENCE_CHECKER(sequence_checker_);
  WeakPtrFactory<ImportantFileWriter> weak_factory_{this};
};

inline bool WriteFileAtomically(const FilePath& path, std::string_view data) {
  return ImportantFileWriter::WriteFileAtomically(path, data);
}

}  // namespace base

#endif  // BASE_FILES_IMPORTANT_FILE_WRITER_H_
