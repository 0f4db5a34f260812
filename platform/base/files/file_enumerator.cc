/*
 * Lists what lies under a root directory, one directory at a time. Next() drains the sorted
 * entries of the current directory, then takes the front of a queue of pending paths, which the
 * constructor seeds with the root, and reads that directory whole. When recursion is on,
 * subdirectories met while draining join the back of the queue. GetInfo() returns a copy of the
 * details that Next() saved for the entry it last returned.
 */
#include "base/files/file_enumerator.h"

#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>

namespace base {

FileEnumerator::FileInfo::FileInfo() = default;
FileEnumerator::FileInfo::~FileInfo() = default;

Time FileEnumerator::FileInfo::GetLastModifiedTime() const {
  // Whole seconds and nanoseconds are stored apart; the division drops what is below a
  // microsecond, so 1,999 ns adds 1.
  return Time::FromTimeT(stat_.st_mtim.tv_sec) +
         Microseconds(stat_.st_mtim.tv_nsec / 1000);
}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type)
    : FileEnumerator(root_path, recursive, file_type, std::string()) {}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type,
                               const std::string& pattern)
    : root_path_(root_path),
      recursive_(recursive),
      file_type_(file_type),
      pattern_(pattern) {
  pending_paths_.push_back(root_path);
}

FileEnumerator::~FileEnumerator() = default;

void FileEnumerator::ReadDirectory(const FilePath& dir) {
  directory_entries_.clear();
  current_index_ = 0;
  DIR* d = opendir(dir.value().c_str());
  // The list is already empty here, so Next() simply goes on to the next pending directory and the
  // caller sees no error.
  if (!d) {
    return;
  }
  while (dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    FileInfo info;
    info.filename_ = FilePath(name);
    const std::string full = dir.Append(name).value();
    const int result = (file_type_ & SHOW_SYM_LINKS)
                           ? lstat(full.c_str(), &info.stat_)
                           : stat(full.c_str(), &info.stat_);
    // The zeroed mode is not a directory, so such an entry is reported under FILES.
    if (result != 0) {
      // A dangling link or a racing delete: report it as a plain entry with no
      // details.
      info.stat_ = {};
    }
    directory_entries_.push_back(std::move(info));
  }
  closedir(d);
  std::sort(directory_entries_.begin(), directory_entries_.end(),
            [](const FileInfo& a, const FileInfo& b) {
              return a.filename_ < b.filename_;
            });
}

bool FileEnumerator::ShouldSkip(const FilePath& path) {
  return !pattern_.empty() &&
         fnmatch(pattern_.c_str(), path.value().c_str(), 0) != 0;
}

FilePath FileEnumerator::Next() {
  while (true) {
    while (current_index_ < directory_entries_.size()) {
      const FileInfo& info = directory_entries_[current_index_++];
      const FilePath full_path = current_directory_.Append(info.filename_);
      const bool is_dir = info.IsDirectory();
      // Queued before the pattern is applied: with "*.txt", a directory "sub" is still searched
      // though it is not returned itself.
      if (recursive_ && is_dir) {
        pending_paths_.push_back(full_path);
      }
      if (ShouldSkip(info.filename_)) {
        continue;
      }
      if ((is_dir && (file_type_ & DIRECTORIES)) ||
          (!is_dir && (file_type_ & FILES))) {
        current_info_ = info;
        return full_path;
      }
    }
    if (pending_paths_.empty()) {
      return FilePath();
    }
    current_directory_ = pending_paths_.front();
    pending_paths_.pop_front();
    ReadDirectory(current_directory_);
  }
}

FileEnumerator::FileInfo FileEnumerator::GetInfo() const {
  return current_info_;
}

}  // namespace base
