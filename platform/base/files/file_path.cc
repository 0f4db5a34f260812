/*
 * Takes paths apart and joins them by working on their text alone. DirName() and BaseName() copy
 * the path, strip trailing separators and cut at the last slash. The extension queries run on
 * BaseName(), so a dot in a directory name does not count. IsParent(), AppendRelativePath() and
 * ReferencesParent() work on the list from GetComponents() instead, which keeps "/ab" from passing
 * as a child of "/a".
 */
#include "base/files/file_path.h"

#include <ostream>

#include "base/check.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

namespace base {
namespace {

// The position of the dot starting the final extension of |base_name|, or npos.
size_t FinalExtensionSeparatorPosition(const std::string& base_name) {
  // In ".." the search below would find the dot at position 1 and report "." as an extension.
  if (base_name == FilePath::kCurrentDirectory ||
      base_name == FilePath::kParentDirectory) {
    return std::string::npos;
  }
  const size_t dot = base_name.rfind(FilePath::kExtensionSeparator);
  // A leading dot names a hidden file, not an extension.
  if (dot == std::string::npos || dot == 0) {
    return std::string::npos;
  }
  return dot;
}

// Starts from the final dot and steps back one more only when a known compression suffix follows
// it: "x.tar.gz" gives 1, "x.tar.txt" gives 5.
size_t ExtensionSeparatorPosition(const std::string& base_name) {
  const size_t last_dot = FinalExtensionSeparatorPosition(base_name);
  if (last_dot == std::string::npos) {
    return last_dot;
  }
  static constexpr const char* kCompressionExtensions[] = {"gz",  "z",  "bz",
                                                           "bz2", "xz", "zst"};
  const std::string final_ext =
      ToLowerASCII(std::string_view(base_name).substr(last_dot + 1));
  bool is_compression = false;
  for (const char* ext : kCompressionExtensions) {
    is_compression = is_compression || final_ext == ext;
  }
  if (!is_compression) {
    return last_dot;
  }
  // |last_dot| is at least 1 here, so the subtraction cannot wrap.
  const size_t penultimate_dot = base_name.rfind('.', last_dot - 1);
  // The middle part must have one to four characters: "a.json.gz" yields ".json.gz", but
  // "a.backup.gz", with six, yields ".gz". A hidden file such as ".tar.gz" also falls back to
  // ".gz".
  if (penultimate_dot == std::string::npos || penultimate_dot == 0 ||
      last_dot - penultimate_dot - 1 == 0 ||
      last_dot - penultimate_dot - 1 > 4) {
    return last_dot;
  }
  return penultimate_dot;
}

}  // namespace

FilePath::FilePath() = default;
FilePath::FilePath(StringPieceType path) : path_(path) {
  // A NUL would end the path at the OS boundary; keep what the OS would see.
  const size_t nul = path_.find('\0');
  if (nul != StringType::npos) {
    path_.erase(nul);
  }
}
FilePath::FilePath(const FilePath&) = default;
FilePath& FilePath::operator=(const FilePath&) = default;
FilePath::FilePath(FilePath&&) noexcept = default;
FilePath& FilePath::operator=(FilePath&&) noexcept = default;
FilePath::~FilePath() = default;

std::vector<FilePath::StringType> FilePath::GetComponents() const {
  std::vector<StringType> components;
  if (path_.empty()) {
    return components;
  }
  // The root is a component of its own, so "/a" and "a" differ from the first element on.
  if (IsAbsolute()) {
    components.push_back(kSeparators);
  }
  size_t start = 0;
  while (start < path_.size()) {
    const size_t end = path_.find('/', start);
    const size_t stop = end == StringType::npos ? path_.size() : end;
    // Drops the empty pieces that leading, doubled or trailing slashes produce.
    if (stop > start) {
      components.push_back(path_.substr(start, stop - start));
    }
    start = stop + 1;
  }
  return components;
}

bool FilePath::IsParent(const FilePath& child) const {
  FilePath unused;
  return AppendRelativePath(child, &unused);
}

bool FilePath::AppendRelativePath(const FilePath& child, FilePath* path) const {
  const std::vector<StringType> parent_components = GetComponents();
  const std::vector<StringType> child_components = child.GetComponents();
  // Equal counts fail as well, because a path is not its own parent. An empty path is the parent
  // of nothing.
  if (parent_components.empty() ||
      parent_components.size() >= child_components.size()) {
    return false;
  }
  for (size_t i = 0; i < parent_components.size(); ++i) {
    if (parent_components[i] != child_components[i]) {
      return false;
    }
  }
  // Reached only once the whole prefix matches, so |*path| stays as it was on failure. The parts
  // are added to whatever |*path| already holds.
  for (size_t i = parent_components.size(); i < child_components.size(); ++i) {
    *path = path->Append(child_components[i]);
  }
  return true;
}

FilePath FilePath::DirName() const {
  FilePath new_path(*this);
  new_path.StripTrailingSeparatorsInternal();
  const size_t last_separator = new_path.path_.rfind('/');
  if (last_separator == StringType::npos) {
    new_path.path_ = kCurrentDirectory;
  } else if (last_separator == 0) {
    new_path.path_ = kSeparators;
  } else {
    new_path.path_.resize(last_separator);
    // A doubled slash leaves one behind: "a//b" is cut at position 2 to "a/", which this turns
    // into "a".
    new_path.StripTrailingSeparatorsInternal();
    if (new_path.path_.empty()) {
      new_path.path_ = kSeparators;
    }
  }
  return new_path;
}

FilePath FilePath::BaseName() const {
  FilePath new_path(*this);
  new_path.StripTrailingSeparatorsInternal();
  const size_t last_separator = new_path.path_.rfind('/');
  // After stripping, only the root still ends in a slash. Nothing follows that slash, so the root
  // is returned whole.
  if (last_separator != StringType::npos &&
      last_separator < new_path.path_.size() - 1) {
    new_path.path_.erase(0, last_separator + 1);
  }
  return new_path;
}

FilePath::StringType FilePath::Extension() const {
  const StringType base = BaseName().value();
  const size_t dot = ExtensionSeparatorPosition(base);
  return dot == StringType::npos ? StringType() : base.substr(dot);
}

FilePath::StringType FilePath::FinalExtension() const {
  const StringType base = BaseName().value();
  const size_t dot = FinalExtensionSeparatorPosition(base);
  return dot == StringType::npos ? StringType() : base.substr(dot);
}

FilePath FilePath::RemoveExtension() const {
  const StringType extension = Extension();
  if (extension.empty()) {
    return *this;
  }
  return FilePath(
      std::string_view(path_).substr(0, path_.size() - extension.size()));
}

FilePath FilePath::RemoveFinalExtension() const {
  const StringType extension = FinalExtension();
  if (extension.empty()) {
    return *this;
  }
  return FilePath(
      std::string_view(path_).substr(0, path_.size() - extension.size()));
}

FilePath FilePath::AddExtension(StringPieceType extension) const {
  const StringType base = BaseName().value();
  // An empty path is the refusal value: "", ".", ".." and paths ending in a slash have no file
  // name to extend.
  if (base == kCurrentDirectory || base == kParentDirectory || base.empty() ||
      EndsWithSeparator()) {
    return FilePath();
  }
  if (extension.empty() ||
      extension == StringPieceType(&kExtensionSeparator, 1)) {
    return *this;
  }
  StringType str = path_;
  // A dot is inserted only when neither side brings one, so "a" with "b" and "a." with "b" both
  // give "a.b".
  if (extension[0] != kExtensionSeparator &&
      str.back() != kExtensionSeparator) {
    str.push_back(kExtensionSeparator);
  }
  str.append(extension);
  return FilePath(str);
}

// An empty |extension| or a lone "." just removes the old one. Otherwise AddExtension() decides,
// so a name it refuses, such as "..", gives an empty path.
FilePath FilePath::ReplaceExtension(StringPieceType extension) const {
  FilePath without = RemoveExtension();
  if (extension.empty() ||
      extension == StringPieceType(&kExtensionSeparator, 1)) {
    return without;
  }
  return without.AddExtension(extension);
}

bool FilePath::MatchesExtension(StringPieceType extension) const {
  // The dot is part of the comparison, so pass ".json" rather than "json". "x.tar.gz" matches
  // ".tar.gz" here, and ".gz" only in MatchesFinalExtension().
  return EqualsCaseInsensitiveASCII(Extension(), extension);
}

bool FilePath::MatchesFinalExtension(StringPieceType extension) const {
  return EqualsCaseInsensitiveASCII(FinalExtension(), extension);
}

FilePath FilePath::Append(StringPieceType component) const {
  FilePath appended_component(component);
  DCHECK(!appended_component.IsAbsolute()) << component;
  if (appended_component.empty()) {
    return *this;
  }
  if (path_.empty() || path_ == kCurrentDirectory) {
    return appended_component;
  }
  FilePath new_path(*this);
  // Stripping first and adding one slash back makes "/a" and "/a/" join alike. The root keeps its
  // own slash through the strip and so gets no second one.
  new_path.StripTrailingSeparatorsInternal();
  if (!new_path.path_.empty() && !IsSeparator(new_path.path_.back())) {
    new_path.path_.push_back('/');
  }
  new_path.path_.append(appended_component.path_);
  return new_path;
}

FilePath FilePath::Append(const FilePath& component) const {
  return Append(StringPieceType(component.value()));
}

bool FilePath::IsAbsolute() const {
  return !path_.empty() && IsSeparator(path_[0]);
}

bool FilePath::EndsWithSeparator() const {
  return !path_.empty() && IsSeparator(path_.back());
}

FilePath FilePath::AsEndingWithSeparator() const {
  // Adding a slash to an empty path would turn it into the root, so it stays empty.
  if (empty() || EndsWithSeparator()) {
    return *this;
  }
  return FilePath(path_ + '/');
}

FilePath FilePath::StripTrailingSeparators() const {
  FilePath new_path(*this);
  new_path.StripTrailingSeparatorsInternal();
  return new_path;
}

bool FilePath::ReferencesParent() const {
  for (const StringType& component : GetComponents()) {
    if (component == kParentDirectory) {
      return true;
    }
  }
  return false;
}

std::u16string FilePath::AsUTF16Unsafe() const {
  return UTF8ToUTF16(path_);
}

std::string FilePath::MaybeAsASCII() const {
  // An empty result can mean either a non-ASCII path or an empty one.
  return IsStringASCII(path_) ? path_ : std::string();
}

std::u16string FilePath::LossyDisplayName() const {
  return UTF8ToUTF16(path_);
}

FilePath FilePath::FromUTF16Unsafe(std::u16string_view utf16) {
  return FilePath(UTF16ToUTF8(utf16));
}

void FilePath::StripTrailingSeparatorsInternal() {
  // Keeps a lone root "/".
  while (path_.size() > 1 && IsSeparator(path_.back())) {
    path_.pop_back();
  }
}

std::ostream& operator<<(std::ostream& out, const FilePath& file_path) {
  return out << file_path.value();
}

}  // namespace base
