// Stand-in for the platform's base::FilePath (POSIX form): a path held as
// bytes, with joins and component queries that never touch the disk.
#ifndef BASE_FILES_FILE_PATH_H_
#define BASE_FILES_FILE_PATH_H_

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#define FILE_PATH_LITERAL(x) x
#define PRFilePath "s"

namespace base {

class FilePath {
 public:
  using StringType = std::string;
  using CharType = char;
  using StringPieceType = std::string_view;

  static constexpr CharType kSeparators[] = "/";
  static constexpr size_t kSeparatorsLength = 1;
  static constexpr CharType kCurrentDirectory[] = ".";
  static constexpr CharType kParentDirectory[] = "..";
  static constexpr CharType kExtensionSeparator = '.';

  FilePath();
  explicit FilePath(StringPieceType path);
  FilePath(const FilePath&);
  FilePath& operator=(const FilePath&);
  FilePath(FilePath&&) noexcept;
  FilePath& operator=(FilePath&&) noexcept;
  ~FilePath();

  static bool IsSeparator(CharType c) { return c == '/'; }

  const StringType& value() const { return path_; }
  bool empty() const { return path_.empty(); }
  void clear() { path_.clear(); }

  bool operator==(const FilePath& other) const { return path_ == other.path_; }
  bool operator!=(const FilePath& other) const { return path_ != other.path_; }
  bool operator<(const FilePath& other) const { return path_ < other.path_; }

  // "/a/b" -> ["/", "a", "b"]; "a/b/" -> ["a", "b"].
  std::vector<StringType> GetComponents() const;
  // Whether |child| lies strictly below this path, judged by components.
  bool IsParent(const FilePath& child) const;
  // When this path is a parent of |child|, appends the part of |child| below it
  // to |*path|.
  bool AppendRelativePath(const FilePath& child, FilePath* path) const;

  // "/a/b" -> "/a", "a" -> ".", "/" -> "/".
  [[nodiscard]] FilePath DirName() const;
  // "/a/b" -> "b", "/" -> "/".
  [[nodiscard]] FilePath BaseName() const;

  // The extension of the base name with its dot: "a.txt" -> ".txt"; the
  // two-part extensions of archives are kept whole ("a.tar.gz" -> ".tar.gz").
  // Leading dots of hidden files do not count.
  [[nodiscard]] StringType Extension() const;
  [[nodiscard]] StringType FinalExtension() const;
  [[nodiscard]] FilePath RemoveExtension() const;
  [[nodiscard]] FilePath RemoveFinalExtension() const;
  // |extension| with or without its leading dot.
  [[nodiscard]] FilePath AddExtension(StringPieceType extension) const;
  [[nodiscard]] FilePath AddExtensionASCII(std::string_view extension) const {
    return AddExtension(extension);
  }
  [[nodiscard]] FilePath ReplaceExtension(StringPieceType extension) const;
  bool MatchesExtension(StringPieceType extension) const;
  bool MatchesFinalExtension(StringPieceType extension) const;

  // |component| must be relative. Appending to "" or "." yields |component|
  // alone.
  [[nodiscard]] FilePath Append(StringPieceType component) const;
  [[nodiscard]] FilePath Append(const FilePath& component) const;
  [[nodiscard]] FilePath AppendASCII(std::string_view component) const {
    return Append(component);
  }

  bool IsAbsolute() const;
  bool EndsWithSeparator() const;
  [[nodiscard]] FilePath AsEndingWithSeparator() const;
  [[nodiscard]] FilePath StripTrailingSeparators() const;
  // Whether any component is "..": such a path can leave the directory it is
  // joined to.
  bool ReferencesParent() const;

  // Paths are bytes on POSIX; these treat them as UTF-8.
  std::string AsUTF8Unsafe() const { return path_; }
  std::u16string AsUTF16Unsafe() const;
  std::string MaybeAsASCII() const;
  std::u16string LossyDisplayName() const;
  static FilePath FromUTF8Unsafe(std::string_view utf8) {
    return FilePath(utf8);
  }
  static FilePath FromUTF16Unsafe(std::u16string_view utf16);
  static FilePath FromASCII(std::string_view ascii) { return FilePath(ascii); }

  FilePath NormalizePathSeparators() const { return *this; }

 private:
  void StripTrailingSeparatorsInternal();

  StringType path_;
};

std::ostream& operator<<(std::ostream& out, const FilePath& file_path);

}  // namespace base

template <>
struct std::hash<base::FilePath> {
  size_t operator()(const base::FilePath& f) const {
    return std::hash<std::string>()(f.value());
  }
};

#endif  // BASE_FILES_FILE_PATH_H_
