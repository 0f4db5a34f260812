/*
 * Parses site patterns, matches URLs against them and writes them back as text. A pattern starts
 * out invalid and matches nothing; a valid one with an empty host is the wildcard.
 */
#include "components/content_settings/core/common/content_settings_pattern.h"

#include "url/gurl.h"

// static
ContentSettingsPattern ContentSettingsPattern::Wildcard() {
  ContentSettingsPattern pattern;
  pattern.valid_ = true;
  return pattern;
}

// static
ContentSettingsPattern ContentSettingsPattern::FromString(
    std::string_view text) {
  if (text == "*")
    return Wildcard();
  ContentSettingsPattern pattern;
  if (size_t sep = text.find("://"); sep != std::string_view::npos) {
    pattern.scheme_ = std::string(text.substr(0, sep));
    text.remove_prefix(sep + 3);
  }
  if (text.starts_with("[*.]")) {
    pattern.subdomains_ = true;
    text.remove_prefix(4);
  }
  // Returns a fresh pattern, so no half-parsed scheme remains in an invalid result.
  if (text.empty() || text.find_first_of("/*[]") != std::string_view::npos)
    return ContentSettingsPattern();
  pattern.host_ = std::string(text);
  pattern.valid_ = true;
  return pattern;
}

// static
ContentSettingsPattern ContentSettingsPattern::FromURL(const GURL& url) {
  if (!url.is_valid() || url.host().empty())
    return ContentSettingsPattern();
  ContentSettingsPattern pattern;
  pattern.host_ = url.host();
  pattern.subdomains_ = true;
  pattern.valid_ = true;
  return pattern;
}

ContentSettingsPattern::ContentSettingsPattern() = default;

bool ContentSettingsPattern::Matches(const GURL& url) const {
  if (!valid_ || !url.is_valid())
    return false;
  if (!scheme_.empty() && url.scheme() != scheme_)
    return false;
  if (host_.empty())
    return true;
  const std::string host = url.host();
  if (host == host_)
    return true;
  // The character before the suffix must be a dot: for host "a.com", "x.a.com" has one at index 7
  // - 5 - 1 = 1, while "ba.com" has 'b' at index 0.
  return subdomains_ && host.size() > host_.size() && host.ends_with(host_) &&
         host[host.size() - host_.size() - 1] == '.';
}

std::string ContentSettingsPattern::ToString() const {
  if (!valid_)
    return "";
  if (host_.empty())
    return "*";
  return (scheme_.empty() ? "" : scheme_ + "://") +
         (subdomains_ ? "[*.]" : "") + host_;
}
