// Stand-in for the platform's url/gurl.h: a parsed, canonical URL (over
// liburiparser).
#ifndef URL_GURL_H_
#define URL_GURL_H_

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "url/url_canon.h"

// An immutable URL. Parsing canonicalises it: scheme and host in lower case,
// dot segments removed, the scheme's default port dropped, an empty path of a
// URL with a host written as "/". A URL that does not parse is invalid and
// keeps its input for possibly_invalid_spec(). Safe to copy and to use on any
// sequence.
class GURL {
 public:
  // Components to change in ReplaceComponents; an unset component is kept, a
  // cleared one removed.
  class Replacements {
   public:
    void SetSchemeStr(std::string_view s) { scheme_ = std::string(s); }
    void SetHostStr(std::string_view s) { host_ = std::string(s); }
    void SetPortStr(std::string_view s) { port_ = std::string(s); }
    void ClearPort() { port_ = std::string(); }
    void SetPathStr(std::string_view s) { path_ = std::string(s); }
    void ClearPath() { path_ = std::string(); }
    void SetQueryStr(std::string_view s) {
      query_ = std::optional<std::string>(std::string(s));
    }
    void ClearQuery() { query_ = std::optional<std::string>(); }
    void SetRefStr(std::string_view s) {
      ref_ = std::optional<std::string>(std::string(s));
    }
    void ClearRef() { ref_ = std::optional<std::string>(); }
    void ClearUsername() { username_ = true; }
    void ClearPassword() { password_ = true; }

   private:
    friend class GURL;
    std::optional<std::string> scheme_;
    std::optional<std::string> host_;
    std::optional<std::string> port_;
    std::optional<std::string> path_;
    std::optional<std::optional<std::string>> query_;
    std::optional<std::optional<std::string>> ref_;
    bool username_ = false;
    bool password_ = false;
  };

  GURL();
  explicit GURL(std::string_view url_string);
  GURL(const GURL&);
  GURL(GURL&&) noexcept;
  GURL& operator=(const GURL&);
  GURL& operator=(GURL&&) noexcept;
  ~GURL();

  bool is_valid() const { return is_valid_; }
  bool is_empty() const { return spec_.empty(); }

  // The canonical text; empty for an invalid URL.
  const std::string& spec() const;
  // The canonical text when valid, else the input as given.
  const std::string& possibly_invalid_spec() const { return spec_; }

  // Components of a valid URL (empty when absent or invalid). host() keeps the
  // brackets of an IPv6 address; port() is empty when the scheme's default was
  // given.
  std::string scheme() const { return scheme_; }
  std::string username() const { return username_; }
  std::string password() const { return password_; }
  std::string host() const { return host_; }
  std::string_view host_piece() const { return host_; }
  std::string HostNoBrackets() const;
  std::string port() const { return port_; }
  std::string path() const { return path_; }
  std::string query() const { return query_.value_or(std::string()); }
  std::string ref() const { return ref_.value_or(std::string()); }
  std::string_view scheme_piece() const { return scheme_; }
  std::string_view path_piece() const { return path_; }

  bool has_scheme() const { return !scheme_.empty(); }
  bool has_username() const { return !username_.empty(); }
  bool has_password() const { return !password_.empty(); }
  bool has_host() const { return !host_.empty(); }
  bool has_port() const { return !port_.empty(); }
  bool has_path() const { return !path_.empty(); }
  bool has_query() const { return query_.has_value(); }
  bool has_ref() const { return ref_.has_value(); }

  // The explicit port, or PORT_UNSPECIFIED.
  int IntPort() const;
  // The explicit port, else the scheme's default, else PORT_UNSPECIFIED.
  int EffectiveIntPort() const;

  // |lower_ascii_scheme| must be in lower case, as canonical schemes are.
  bool SchemeIs(std::string_view lower_ascii_scheme) const;
  bool SchemeIsHTTPOrHTTPS() const;
  bool SchemeIsWSOrWSS() const;
  bool SchemeIsFile() const;
  bool SchemeIsCryptographic() const;
  // Schemes with an authority and hierarchical path (http, https, ws, wss, ftp,
  // file).
  bool IsStandard() const;
  bool HostIsIPAddress() const { return host_is_ip_; }

  // True when the host is |canonical_domain| or a subdomain of it, ignoring a
  // final dot on either.
  bool DomainIs(std::string_view canonical_domain) const;

  // |relative| resolved against this URL (RFC 3986 section 5); invalid when it
  // cannot be.
  GURL Resolve(std::string_view relative) const;
  GURL ReplaceComponents(const Replacements& replacements) const;
  // The URL with path "/" and no query or ref (scheme, user info, host and port
  // kept).
  GURL GetWithEmptyPath() const;
  GURL GetWithoutRef() const;
  // Scheme, host and port only; an empty URL for one without a host.
  GURL DeprecatedGetOriginAsURL() const;
  // The path and query, as sent in an HTTP request line.
  std::string PathForRequest() const;
  // The last segment of the path.
  std::string ExtractFileName() const;

  bool EqualsIgnoringRef(const GURL& other) const;

  friend bool operator==(const GURL& a, const GURL& b) {
    return a.spec_ == b.spec_;
  }
  friend auto operator<=>(const GURL& a, const GURL& b) {
    return a.spec_ <=> b.spec_;
  }

 private:
  void Parse(std::string_view input);
  void AdoptSpecial(url::SpecialURL special);
  bool ParseComponents(std::string_view input);
  std::string Assemble() const;

  std::string spec_;
  bool is_valid_ = false;
  bool host_is_ip_ = false;
  std::string scheme_;
  std::string username_;
  std::string password_;
  std::string host_;
  std::string port_;
  std::string path_;
  std::optional<std::string> query_;
  std::optional<std::string> ref_;
  bool has_authority_ = false;
};

std::ostream& operator<<(std::ostream& out, const GURL& url);

#endif  // URL_GURL_H_
