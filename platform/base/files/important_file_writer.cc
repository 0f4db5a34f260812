/*
 * Replaces a file by writing a temporary sibling, syncing it and renaming it over the target, so
 * the target name never refers to half-written data. On top of that sits a delayed mode:
 * ScheduleWrite() remembers a serializer and starts a timer, DoScheduledWrite() fetches the data
 * when the timer fires or the owner flushes, and WriteNow() posts the blocking work to the task
 * runner. The timer, serializer and callback members belong to the writer's own sequence; the
 * posted task receives its own values and does not touch the writer.
 */
#include "base/files/important_file_writer.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "base/check.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"

namespace base {
namespace {

void LogFailure(const FilePath& path, const char* step, int saved_errno) {
  LOG(WARNING) << "Failed to write " << path.value() << ": " << step
               << " failed (" << strerror(saved_errno) << ")";
}

// Loops because write() may accept only part of the data: if 8 of 4096 bytes are taken, the next
// round offers the remaining 4088. On failure errno describes the cause, which the caller relies
// on for its log line. Empty data skips the loop and is only synced.
bool WriteAllAndSync(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      if (n == 0) {
        // A zero return does not set errno, so a value is supplied to keep the caller from logging
        // a stale one.
        errno = EIO;
      }
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return fsync(fd) == 0;
}

}  // namespace

bool ImportantFileWriter::WriteFileAtomically(
    const FilePath& path,
    std::string_view data,
    std::string_view histogram_suffix) {
  const FilePath dir = path.DirName();
  // The temporary file shares the target's directory because rename() cannot cross file systems.
  // For "/d/prefs.json" the template is "/d/.prefs.json.XXXXXX"; mkostemp() overwrites the X's in
  // place, so the string must be mutable and afterwards holds the real name.
  std::string temp_name =
      dir.Append("." + path.BaseName().value() + ".XXXXXX").value();
  const int fd = mkostemp(temp_name.data(), O_CLOEXEC);
  if (fd < 0) {
    LogFailure(path, "creating the temporary file", errno);
    return false;
  }
  // Syncing comes before the rename; otherwise a crash could leave the new name pointing at data
  // that never reached the disk.
  if (!WriteAllAndSync(fd, data)) {
    // close() and unlink() may overwrite errno, so it is saved first.
    const int saved_errno = errno;
    close(fd);
    unlink(temp_name.c_str());
    LogFailure(path, "writing the temporary file", saved_errno);
    return false;
  }
  // close() can still report a write error, so its result decides whether the rename may happen.
  if (close(fd) != 0) {
    const int saved_errno = errno;
    unlink(temp_name.c_str());
    LogFailure(path, "closing the temporary file", saved_errno);
    return false;
  }
  if (rename(temp_name.c_str(), path.value().c_str()) != 0) {
    const int saved_errno = errno;
    unlink(temp_name.c_str());
    LogFailure(path, "renaming the temporary file", saved_errno);
    return false;
  }
  // The rename itself must reach the disk for the new contents to survive a
  // crash.
  const int dir_fd =
      open(dir.value().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The outcome of this sync does not change the result: the rename has already succeeded and
  // readers see the new file.
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return true;
}

ImportantFileWriter::ImportantFileWriter(
    const FilePath& path,
    scoped_refptr<SequencedTaskRunner> task_runner,
    TimeDelta interval)
    : path_(path),
      task_runner_(std::move(task_runner)),
      commit_interval_(interval) {
  DCHECK(task_runner_);
}

ImportantFileWriter::~ImportantFileWriter() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The serializer may be (part of) the owner being destroyed: flushing is the
  // owner's job.
  DCHECK(!HasPendingWrite()) << "pending write to " << path_ << " dropped";
}

bool ImportantFileWriter::HasPendingWrite() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return timer_.IsRunning();
}

// Supersedes any scheduled write: the timer and serializer are cleared, so older data is not
// requested later. The registered callback is moved into the task and therefore runs for this
// write only, on the task runner rather than on the caller's sequence.
void ImportantFileWriter::WriteNow(std::string data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  timer_.Stop();
  serializer_ = nullptr;
  task_runner_->PostTask(
      FROM_HERE,
      BindOnce(
          [](const FilePath& path, const std::string& data,
             OnceCallback<void(bool)> after_write) {
            const bool success = WriteFileAtomically(path, data);
            if (after_write) {
              std::move(after_write).Run(success);
            }
          },
          path_, std::move(data), std::move(after_next_write_callback_)));
}

void ImportantFileWriter::ScheduleWrite(DataSerializer* serializer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DCHECK(serializer);
  serializer_ = serializer;
  // A running timer is not restarted, so steady changes cannot postpone the write forever. With a
  // 10 second interval, calls at 0 and 5 seconds give one write at 10, using the serializer passed
  // last.
  if (!timer_.IsRunning()) {
    timer_.Start(FROM_HERE, commit_interval_,
                 BindOnce(&ImportantFileWriter::DoScheduledWrite,
                          weak_factory_.GetWeakPtr()));
  }
}

void ImportantFileWriter::DoScheduledWrite() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The owner may call this before the timer fires. Stopping it here means nothing is pending
  // afterwards, even if serialization fails; in that case a registered callback stays in place for
  // the next write.
  timer_.Stop();
  DataSerializer* serializer = serializer_;
  serializer_ = nullptr;
  if (!serializer) {
    return;
  }
  std::optional<std::string> data = serializer->SerializeData();
  if (!data) {
    LOG(WARNING) << "Failed to serialize data to be saved in " << path_.value();
    return;
  }
  WriteNow(std::move(*data));
}

void ImportantFileWriter::RegisterOnNextWriteCallback(
    OnceCallback<void(bool success)> after_next_write_callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  after_next_write_callback_ = std::move(after_next_write_callback);
}

}  // namespace base
