/*
 * Turns dotted text into a list of 32-bit components, then compares and prints such lists. Parsing
 * happens once, in the constructor, and an empty list marks failure, so IsValid() needs no
 * separate flag. Comparing and printing work from the numbers and not from the original text.
 */
#include "base/version.h"

#include <algorithm>
#include <limits>

#include "base/check.h"

namespace base {

namespace {

// Components are decimal without signs or spaces; the first may not have a
// leading zero.
std::vector<uint32_t> Parse(std::string_view text) {
  std::vector<uint32_t> parsed;
  size_t start = 0;
  while (true) {
    size_t end = text.find('.', start);
    std::string_view part = text.substr(start, end == std::string_view::npos
                                                   ? std::string_view::npos
                                                   : end - start);
    // Catches empty text and a leading, trailing or doubled dot: for "1." start becomes 2, the
    // text's length, where substr() gives an empty part instead of throwing.
    if (part.empty()) {
      return {};
    }
    uint64_t value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') {
        return {};
      }
      value = value * 10 + static_cast<uint64_t>(c - '0');
      // Tested after every digit, so value is at most 4294967295 before the next multiplication
      // and the 64-bit arithmetic cannot wrap.
      if (value > std::numeric_limits<uint32_t>::max()) {
        return {};
      }
    }
    // parsed is empty only at the first component, so "01.2" fails while "0.1" and "1.05" pass.
    if (parsed.empty() && part.size() > 1 && part[0] == '0') {
      return {};
    }
    parsed.push_back(static_cast<uint32_t>(value));
    if (end == std::string_view::npos) {
      return parsed;
    }
    start = end + 1;
  }
}

}  // namespace

Version::Version() = default;
Version::Version(std::string_view version_str)
    : components_(Parse(version_str)) {}
Version::Version(const Version&) = default;
Version& Version::operator=(const Version&) = default;
Version::~Version() = default;

int Version::CompareTo(const Version& other) const {
  DCHECK(IsValid());
  DCHECK(other.IsValid());
  const size_t count = std::max(components_.size(), other.components_.size());
  for (size_t i = 0; i < count; ++i) {
    const uint32_t a = i < components_.size() ? components_[i] : 0;
    const uint32_t b = i < other.components_.size() ? other.components_[i] : 0;
    if (a != b) {
      return a < b ? -1 : 1;
    }
  }
  return 0;
}

std::string Version::GetString() const {
  if (!IsValid()) {
    return "invalid";
  }
  std::string text;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (i) {
      text += '.';
    }
    text += std::to_string(components_[i]);
  }
  return text;
}

}  // namespace base
