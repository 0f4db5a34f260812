// Stand-in for the platform's base::Version: a dotted version number such as
// "1.2.3.4".
#ifndef BASE_VERSION_H_
#define BASE_VERSION_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// A version of one or more non-negative decimal components. A default-made
// version, or one parsed from malformed text, is invalid.
class Version {
 public:
  Version();
  explicit Version(std::string_view version_str);
  Version(const Version&);
  Version& operator=(const Version&);
  ~Version();

  bool IsValid() const { return !components_.empty(); }
  // -1, 0 or 1; both versions must be valid. Missing trailing components
  // count as zero.
  int CompareTo(const Version& other) const;
  // "1.2.3"; "invalid" for an invalid version.
  std::string GetString() const;
  const std::vector<uint32_t>& components() const { return components_; }

  friend bool operator==(const Version& a, const Version& b) {
    return a.CompareTo(b) == 0;
  }

 private:
  std::vector<uint32_t> components_;
};

}  // namespace base

#endif  // BASE_VERSION_H_
