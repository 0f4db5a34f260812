// Stand-in for the platform's base::FileEnumerator: lists the entries below a
// directory.
#ifndef BASE_FILES_FILE_ENUMERATOR_H_
#define BASE_FILES_FILE_ENUMERATOR_H_

#include <sys/stat.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/time/time.h"

namespace base {

// Entries come directory by directory (breadth first); order within a directory
// is by name so that results are reproducible. "." and ".." are never returned.
class FileEnumerator {
 public:
  class FileInfo {
   public:
    FileInfo();
    ~FileInfo();

    bool IsDirectory() const { return S_ISDIR(stat_.st_mode); }
    // The name relative to the directory it sits in.
    FilePath GetName() const { return filename_; }
    int64_t GetSize() const { return stat_.st_size; }
    Time GetLastModifiedTime() const;

   private:
    friend class FileEnumerator;
    FilePath filename_;
    struct stat stat_ {};
  };

  enum FileType {
    FILES = 1 << 0,
    DIRECTORIES = 1 << 1,
    // Report symbolic links as themselves instead of following them; never
    // recursed into.
    SHOW_SYM_LINKS = 1 << 4,
  };

  // |pattern| is a shell glob matched against each entry's name ("" matches
  // everything).
  FileEnumerator(const FilePath& root_path, bool recursive, int file_type);
  FileEnumerator(const FilePath& root_path,
                 bool recursive,
                 int file_type,
                 const std::string& pattern);
  FileEnumerator(const FileEnumerator&) = delete;
  FileEnumerator& operator=(const FileEnumerator&) = delete;
  ~FileEnumerator();

  // The next full path, or an empty path when there are no more.
  FilePath Next();
  // Details of the entry last returned by Next().
  FileInfo GetInfo() const;

 private:
  bool ShouldSkip(const FilePath& path);
  void ReadDirectory(const FilePath& dir);

  FileInfo current_info_;
  const FilePath root_path_;
  const bool recursive_;
  const int file_type_;
  const std::string pattern_;
  std::deque<FilePath> pending_paths_;
  std::vector<FileInfo> directory_entries_;
  size_t current_index_ = 0;
  FilePath current_directory_;
};

}  // namespace base

#endif  // BASE_FILES_FILE_ENUMERATOR_H_
