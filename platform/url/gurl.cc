/*
 * Parses URL text into components and writes them back as one canonical string. Parse splits on
 * the scheme: schemes that have an entry in SpecialSchemeDefaultPort go through
 * url::ParseSpecialURL, the rest through uriparser after Prepare has escaped the input. Both
 * routes fill the same fields and then call Assemble, which derives spec_ from them, so the fields
 * must be complete by then. Resolve and ReplaceComponents leave their URL alone and build a new
 * one, by parsing text again or by adopting components that are already split.
 */
#include "url/gurl.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "url/url_canon.h"
#include "url/url_constants.h"

namespace {

// Changes only A-Z, whatever the locale; bytes above 0x7f pass through untouched.
std::string ToLowerASCII(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
  });
  return out;
}

// An absent range and an empty one both give an empty string; use RangeSet where the difference
// matters.
std::string RangeText(const UriTextRangeA& range) {
  if (!range.first || !range.afterLast) {
    return std::string();
  }
  return std::string(range.first, range.afterLast);
}

// True for a range that is present but empty, such as the query of "x:/p?".
bool RangeSet(const UriTextRangeA& range) {
  return range.first != nullptr;
}

// Drops surrounding spaces and controls and every tab and line break, then
// percent-escapes the bytes RFC 3986 does not allow but browsers accept
// (spaces, non-ASCII, a second '#').
std::string Prepare(std::string_view input) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  bool seen_hash = false;
  for (char ch : url::TrimURLInput(input)) {
    // Plain char may be signed; without the cast a byte above 0x7f would become a negative index
    // into kHex.
    unsigned char c = static_cast<unsigned char>(ch);
    // '%' is not in the list, so escapes already in the input are not escaped twice. seen_hash is
    // updated only after this test, which lets the first '#' through: "a:b#c#d" becomes
    // "a:b#c%23d".
    bool escape = c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' ||
                  c == '^' || c == '`' || c == '{' || c == '|' || c == '}' ||
                  (c == '#' && seen_hash);
    if (c == '#') {
      seen_hash = true;
    }
    if (escape) {
      // The high four bits give the first digit, the low four the second: a space, 0x20, becomes
      // "%20".
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

// Owns a parsed uriparser structure.
class ParsedUri {
 public:
  ParsedUri() = default;
  ParsedUri(const ParsedUri&) = delete;
  ParsedUri& operator=(const ParsedUri&) = delete;
  ~ParsedUri() {
    if (parsed_) {
      uriFreeUriMembersA(&uri_);
    }
  }

  // uriparser's ranges point into the text it parsed, so the text is copied into text_ to live as
  // long as uri_. Call it at most once per object, as a second call overwrites uri_ without
  // freeing its members.
  bool Parse(const std::string& text) {
    text_ = text;
    const char* error_pos = nullptr;
    parsed_ =
        uriParseSingleUriExA(&uri_, text_.data(), text_.data() + text_.size(),
                             &error_pos) == URI_SUCCESS;
    return parsed_;
  }

  // Takes ownership of a structure that uriparser filled (owned memory).
  void Adopt(const UriUriA& uri) {
    // A shallow copy: the destructor now frees the members, so the caller must not.
    uri_ = uri;
    parsed_ = true;
  }

  UriUriA* get() { return &uri_; }

  // Returns an empty string on failure. That has no scheme, so a GURL made from it is invalid.
  std::string ToString() const {
    int chars = 0;
    if (uriToStringCharsRequiredA(&uri_, &chars) != URI_SUCCESS) {
      return std::string();
    }
    // The required count leaves out the terminating null, hence the extra char here and in the
    // size passed below.
    std::vector<char> buffer(chars + 1);
    if (uriToStringA(buffer.data(), &uri_, chars + 1, nullptr) != URI_SUCCESS) {
      return std::string();
    }
    return std::string(buffer.data());
  }

 private:
  std::string text_;
  UriUriA uri_ = {};
  bool parsed_ = false;
};

}  // namespace

GURL::GURL() = default;

GURL::GURL(std::string_view url_string) {
  Parse(url_string);
}

GURL::GURL(const GURL&) = default;
GURL::GURL(GURL&&) noexcept = default;
GURL& GURL::operator=(const GURL&) = default;
GURL& GURL::operator=(GURL&&) noexcept = default;
GURL::~GURL() = default;

// Input without a scheme also goes to ParseComponents, which rejects it.
void GURL::Parse(std::string_view input) {
  std::optional<std::string> scheme = url::ExtractScheme(input);
  bool ok = false;
  if (scheme && url::SpecialSchemeDefaultPort(*scheme)) {
    std::optional<url::SpecialURL> special =
        url::ParseSpecialURL(input, nullptr);
    ok = special.has_value();
    if (ok) {
      AdoptSpecial(std::move(*special));
    }
  } else {
    ok = ParseComponents(input);
  }
  if (!ok) {
    *this = GURL();
    spec_ = std::string(input);
  }
}

void GURL::AdoptSpecial(url::SpecialURL special) {
  scheme_ = std::move(special.scheme);
  username_ = std::move(special.username);
  password_ = std::move(special.password);
  host_ = std::move(special.host);
  host_is_ip_ = special.host_is_ip;
  port_ = std::move(special.port);
  path_ = std::move(special.path);
  query_ = std::move(special.query);
  ref_ = std::move(special.ref);
  has_authority_ = true;
  is_valid_ = true;
  spec_ = Assemble();
}

// URLs of other schemes keep the generic RFC 3986 reading.
bool GURL::ParseComponents(std::string_view input) {
  ParsedUri parsed;
  if (!parsed.Parse(Prepare(input)) || !RangeSet(parsed.get()->scheme)) {
    return false;
  }
  UriUriA* uri = parsed.get();
  // Works in place on the parsed structure, before any field is read: the path "/a/../b" becomes
  // "/b" and "%7e" becomes "~".
  if (uriNormalizeSyntaxA(uri) != URI_SUCCESS) {
    return false;
  }
  scheme_ = ToLowerASCII(RangeText(uri->scheme));
  // Testing for presence, not for text, lets an empty host count as an authority.
  has_authority_ =
      RangeSet(uri->hostText) || uri->hostData.ip4 || uri->hostData.ip6;

  std::string user_info = RangeText(uri->userInfo);
  // Splits at the first colon, so "u:p:q" gives username "u" and password "p:q".
  size_t colon = user_info.find(':');
  username_ = user_info.substr(0, colon);
  password_ =
      colon == std::string::npos ? std::string() : user_info.substr(colon + 1);

  host_ = ToLowerASCII(RangeText(uri->hostText));
  host_is_ip_ = uri->hostData.ip4 || uri->hostData.ip6;
  // uriparser leaves the brackets out of hostText. Without them the colons of "::1" would read as
  // a port separator when the spec is parsed again.
  if (uri->hostData.ip6) {
    host_.insert(host_.begin(), '[');
    host_.push_back(']');
  } else if (RangeSet(uri->hostData.ipFuture)) {
    return false;
  }
  // Escaped bytes in a host would be a name no resolver agrees on; refuse them.
  if (host_.find('%') != std::string::npos) {
    return false;
  }

  port_ = RangeText(uri->portText);
  if (!port_.empty()) {
    // from_chars fails on numbers too big for int, and the range check stops 65536. Writing the
    // number back drops leading zeros: "0080" becomes "80".
    int port = 0;
    auto [end, error] =
        std::from_chars(port_.data(), port_.data() + port_.size(), port);
    if (error != std::errc() || end != port_.data() + port_.size() ||
        port < 0 || port > 65535) {
      return false;
    }
    port_ = std::to_string(port);
  }

  std::string path;
  bool first = true;
  for (UriPathSegmentA* segment = uri->pathHead; segment;
       segment = segment->next) {
    if (!first || has_authority_ || uri->absolutePath) {
      path.push_back('/');
    }
    path += RangeText(segment->text);
    first = false;
  }
  // "x:/" has no segments, so the loop adds nothing and the slash is restored here.
  if (path.empty() && uri->absolutePath) {
    path.push_back('/');
  }
  path_ = std::move(path);
  // Left unset when there is no '?', but set to an empty string for "x:/p?", so Assemble can keep
  // the bare '?'.
  if (RangeSet(uri->query)) {
    query_ = RangeText(uri->query);
  }
  if (RangeSet(uri->fragment)) {
    ref_ = RangeText(uri->fragment);
  }
  is_valid_ = true;
  spec_ = Assemble();
  return true;
}

std::string GURL::Assemble() const {
  std::string out = scheme_;
  out.push_back(':');
  if (has_authority_) {
    out.append("//");
    // A password without a username is written as ":p@"; an empty password loses its colon.
    if (!username_.empty() || !password_.empty()) {
      out.append(username_);
      if (!password_.empty()) {
        out.push_back(':');
        out.append(password_);
      }
      out.push_back('@');
    }
    out.append(host_);
    if (!port_.empty()) {
      out.push_back(':');
      out.append(port_);
    }
  }
  // Without an authority, a path that starts with "//" would read back as
  // one; "/." keeps it a path.
  if (!has_authority_ && path_.size() >= 2 && path_[0] == '/' &&
      path_[1] == '/') {
    out.append("/.");
  }
  out.append(path_);
  if (query_) {
    out.push_back('?');
    out.append(*query_);
  }
  if (ref_) {
    out.push_back('#');
    out.append(*ref_);
  }
  return out;
}

// The static string gives invalid URLs something to return by reference. For a valid URL the
// reference lasts only until this object is changed or destroyed.
const std::string& GURL::spec() const {
  static const std::string kEmpty;
  return is_valid_ ? spec_ : kEmpty;
}

std::string GURL::HostNoBrackets() const {
  if (host_.size() >= 2 && host_.front() == '[' && host_.back() == ']') {
    return host_.substr(1, host_.size() - 2);
  }
  return host_;
}

int GURL::IntPort() const {
  if (!is_valid_ || port_.empty()) {
    return url::PORT_UNSPECIFIED;
  }
  // stoi throws on text that is not a number, so port_ must hold a checked one; ParseComponents
  // writes it back from an int between 0 and 65535.
  return std::stoi(port_);
}

int GURL::EffectiveIntPort() const {
  int port = IntPort();
  if (port != url::PORT_UNSPECIFIED || !is_valid_) {
    return port;
  }
  return url::SpecialSchemeDefaultPort(scheme_).value_or(url::PORT_UNSPECIFIED);
}

bool GURL::SchemeIs(std::string_view lower_ascii_scheme) const {
  return is_valid_ && scheme_ == lower_ascii_scheme;
}

bool GURL::SchemeIsHTTPOrHTTPS() const {
  return SchemeIs(url::kHttpScheme) || SchemeIs(url::kHttpsScheme);
}

bool GURL::SchemeIsWSOrWSS() const {
  return SchemeIs(url::kWsScheme) || SchemeIs(url::kWssScheme);
}

bool GURL::SchemeIsFile() const {
  return SchemeIs(url::kFileScheme);
}

bool GURL::SchemeIsCryptographic() const {
  return SchemeIs(url::kHttpsScheme) || SchemeIs(url::kWssScheme);
}

bool GURL::IsStandard() const {
  return is_valid_ && url::SpecialSchemeDefaultPort(scheme_).has_value();
}

bool GURL::DomainIs(std::string_view canonical_domain) const {
  if (!is_valid_ || host_.empty() || canonical_domain.empty()) {
    return false;
  }
  std::string_view host = host_;
  if (host.back() == '.') {
    host.remove_suffix(1);
  }
  if (canonical_domain.back() == '.') {
    canonical_domain.remove_suffix(1);
  }
  std::string domain = ToLowerASCII(canonical_domain);
  // The size test comes first because the subtraction would wrap around for a host shorter than
  // the domain.
  if (host.size() < domain.size() ||
      host.substr(host.size() - domain.size()) != domain) {
    return false;
  }
  return host.size() == domain.size() ||
         host[host.size() - domain.size() - 1] == '.';
}

GURL GURL::Resolve(std::string_view relative) const {
  if (!is_valid_) {
    return GURL();
  }
  std::optional<std::string> scheme = url::ExtractScheme(relative);
  bool special_scheme = scheme && url::SpecialSchemeDefaultPort(*scheme);
  // A standard base handles references with no scheme or a special one. A reference such as
  // "mailto:x" falls through and is parsed on its own below.
  if (IsStandard() && (!scheme || special_scheme)) {
    url::SpecialURL base;
    base.scheme = scheme_;
    base.username = username_;
    base.password = password_;
    base.host = host_;
    base.host_is_ip = host_is_ip_;
    base.port = port_;
    base.path = path_;
    base.query = query_;
    base.ref = ref_;
    std::optional<url::SpecialURL> resolved =
        url::ParseSpecialURL(relative, &base);
    // Stays invalid with an empty spec when resolution fails; the reference text is not kept.
    GURL out;
    if (resolved) {
      out.AdoptSpecial(std::move(*resolved));
    }
    return out;
  }
  ParsedUri base;
  ParsedUri reference;
  if (!base.Parse(spec_) || !reference.Parse(Prepare(relative))) {
    return GURL();
  }
  // A reference with its own scheme stands alone.
  if (RangeSet(reference.get()->scheme)) {
    return GURL(relative);
  }
  // Only hierarchical URLs have a path to resolve against.
  if (!has_authority_ && (path_.empty() || path_.front() != '/')) {
    return GURL();
  }
  UriUriA resolved;
  if (uriAddBaseUriExA(&resolved, reference.get(), base.get(),
                       URI_RESOLVE_STRICTLY) != URI_SUCCESS) {
    return GURL();
  }
  // The resolved structure can still point into text held by base and reference, so it is written
  // out while both are in scope. Parsing that text again normalizes the result.
  ParsedUri owner;
  owner.Adopt(resolved);
  return GURL(owner.ToString());
}

// Edits a copy's fields, then parses the assembled text, so new values are checked and
// canonicalised like any input: port "99999" gives an invalid URL. Values are not escaped here; a
// '?' in a new path would start the query.
GURL GURL::ReplaceComponents(const Replacements& r) const {
  if (!is_valid_) {
    return GURL();
  }
  GURL copy = *this;
  if (r.scheme_) {
    copy.scheme_ = *r.scheme_;
  }
  if (r.username_) {
    copy.username_.clear();
  }
  if (r.password_) {
    copy.password_.clear();
  }
  if (r.host_) {
    copy.host_ = *r.host_;
    copy.has_authority_ = true;
  }
  if (r.port_) {
    copy.port_ = *r.port_;
  }
  if (r.path_) {
    copy.path_ = *r.path_;
    // Without the slash, path "b" after host "h" would read back as host "hb".
    if (copy.has_authority_ && !copy.path_.empty() &&
        copy.path_.front() != '/') {
      copy.path_.insert(copy.path_.begin(), '/');
    }
  }
  // The outer optional says whether to change the query, the inner one holds the new value or,
  // after ClearQuery, nothing, which also removes the '?'.
  if (r.query_) {
    copy.query_ = *r.query_;
  }
  if (r.ref_) {
    copy.ref_ = *r.ref_;
  }
  return GURL(copy.Assemble());
}

GURL GURL::GetWithEmptyPath() const {
  Replacements r;
  r.SetPathStr("/");
  r.ClearQuery();
  r.ClearRef();
  // An invalid URL has has_authority_ false as well, so it also gives an empty URL.
  return has_authority_ ? ReplaceComponents(r) : GURL();
}

GURL GURL::GetWithoutRef() const {
  Replacements r;
  r.ClearRef();
  return ReplaceComponents(r);
}

GURL GURL::DeprecatedGetOriginAsURL() const {
  if (!is_valid_ || host_.empty()) {
    return GURL();
  }
  Replacements r;
  r.ClearUsername();
  r.ClearPassword();
  r.SetPathStr("/");
  r.ClearQuery();
  r.ClearRef();
  return ReplaceComponents(r);
}

std::string GURL::PathForRequest() const {
  std::string out = path_;
  if (query_) {
    out.push_back('?');
    out.append(*query_);
  }
  return out;
}

std::string GURL::ExtractFileName() const {
  size_t slash = path_.rfind('/');
  // "/a/b" gives "b", "/a/" gives an empty string, and a path without a slash is returned whole.
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

bool GURL::EqualsIgnoringRef(const GURL& other) const {
  // GetWithoutRef turns every invalid URL into an empty one, so two invalid URLs are equal here
  // even when their inputs differ, unlike with ==.
  return GetWithoutRef() == other.GetWithoutRef();
}

std::ostream& operator<<(std::ostream& out, const GURL& url) {
  return out << url.possibly_invalid_spec();
}
