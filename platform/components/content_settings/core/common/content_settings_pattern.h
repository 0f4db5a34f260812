// Stand-in for the platform's ContentSettingsPattern: which sites a setting
// applies to, either every site (the wildcard) or a host with its subdomains,
// optionally limited to one scheme.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_

#include <string>
#include <string_view>

class GURL;

class ContentSettingsPattern {
 public:
  static ContentSettingsPattern Wildcard();
  // "[*.]example.com" matches example.com and its subdomains under any scheme;
  // "https://a.com" matches that host (no subdomains) under https. An
  // unparseable text gives an invalid pattern.
  static ContentSettingsPattern FromString(std::string_view pattern);
  // The URL's host with its subdomains, under any scheme.
  static ContentSettingsPattern FromURL(const GURL& url);

  ContentSettingsPattern();

  bool IsValid() const { return valid_; }
  bool MatchesAllHosts() const { return valid_ && host_.empty(); }
  bool Matches(const GURL& url) const;
  std::string ToString() const;

  friend bool operator==(const ContentSettingsPattern&,
                         const ContentSettingsPattern&) = default;

 private:
  bool valid_ = false;
  std::string scheme_;  // empty: any scheme
  std::string host_;    // empty: any host
  bool subdomains_ = false;
};

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_
