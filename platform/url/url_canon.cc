#include "url/url_canon.h"

#include <unicode/uidna.h>

#include <array>
#include <cstdint>
#include <vector>

#include "base/strings/string_util.h"
#include "url/url_constants.h"

namespace url {
namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";
constexpr char kHexLower[] = "0123456789abcdef";

// The percent-encode sets of the WHATWG URL standard, each a superset of the
// ones below it in its chain.
enum class EncodeSet { kFragment, kQuery, kSpecialQuery, kPath, kUserinfo };

bool Escaped(unsigned char c, EncodeSet set) {
  if (c < 0x20 || c > 0x7e) {
    return true;
  }
  switch (set) {
    case EncodeSet::kFragment:
      return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::kUserinfo:
      if (c == '/' || c == ':' || c == ';' || c == '=' || c == '@' ||
          (c >= '[' && c <= '^') || c == '|') {
        return true;
      }
      [[fallthrough]];
    case EncodeSet::kPath:
      if (c == '?' || c == '^' || c == '`' || c == '{' || c == '}') {
        return true;
      }
      return Escaped(c, EncodeSet::kQuery);
    case EncodeSet::kSpecialQuery:
      return c == '\'' || Escaped(c, EncodeSet::kQuery);
    case EncodeSet::kQuery:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
  }
  return true;
}

void AppendEscaped(std::string_view in, EncodeSet set, std::string* out) {
  for (char ch : in) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (Escaped(c, set)) {
      out->push_back('%');
      out->push_back(kHexUpper[c >> 4]);
      out->push_back(kHexUpper[c & 15]);
    } else {
      out->push_back(ch);
    }
  }
}

std::string Escape(std::string_view in, EncodeSet set) {
  std::string out;
  AppendEscaped(in, set, &out);
  return out;
}

bool IsSlash(char c) {
  return c == '/' || c == '\\';
}

// The length of the scheme `s` starts with, without its ':', or 0.
size_t SchemeLength(std::string_view s) {
  if (s.empty() || !base::IsAsciiAlpha(s[0])) {
    return 0;
  }
  for (size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == ':') {
      return i;
    }
    if (!base::IsAsciiAlpha(c) && !base::IsAsciiDigit(c) && c != '+' &&
        c != '-' && c != '.') {
      return 0;
    }
  }
  return 0;
}

std::string PercentDecode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%' && i + 2 < in.size() &&
        base::HexDigitToInt(in[i + 1]) >= 0 &&
        base::HexDigitToInt(in[i + 2]) >= 0) {
      out.push_back(static_cast<char>(base::HexDigitToInt(in[i + 1]) * 16 +
                                      base::HexDigitToInt(in[i + 2])));
      i += 2;
    } else {
      out.push_back(in[i]);
    }
  }
  return out;
}

// ---- IPv4 ----

// One part of an IPv4 address in decimal, octal (leading 0) or hex (0x).
// Values above 2^32 are clamped, which every caller refuses.
std::optional<uint64_t> ParseIPv4Number(std::string_view s) {
  if (s.empty()) {
    return std::nullopt;
  }
  int radix = 10;
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    radix = 16;
  } else if (s.size() >= 2 && s[0] == '0') {
    s.remove_prefix(1);
    radix = 8;
  }
  uint64_t value = 0;
  for (char c : s) {
    int digit = base::HexDigitToInt(c);
    if (digit < 0 || digit >= radix) {
      return std::nullopt;
    }
    value = value * radix + digit;
    if (value > (uint64_t{1} << 33)) {
      value = uint64_t{1} << 33;
    }
  }
  return value;
}

std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// True when the host's last label is a number, which makes it an IPv4
// address or an error.
bool EndsInNumber(std::string_view host) {
  std::vector<std::string_view> parts = Split(host, '.');
  if (parts.back().empty()) {
    if (parts.size() == 1) {
      return false;
    }
    parts.pop_back();
  }
  std::string_view last = parts.back();
  bool all_digits = !last.empty();
  for (char c : last) {
    all_digits = all_digits && base::IsAsciiDigit(c);
  }
  return all_digits || ParseIPv4Number(last).has_value();
}

std::optional<uint32_t> ParseIPv4(std::string_view host) {
  std::vector<std::string_view> parts = Split(host, '.');
  if (parts.back().empty() && parts.size() > 1) {
    parts.pop_back();
  }
  if (parts.size() > 4) {
    return std::nullopt;
  }
  std::vector<uint64_t> numbers;
  for (std::string_view part : parts) {
    std::optional<uint64_t> n = ParseIPv4Number(part);
    if (!n) {
      return std::nullopt;
    }
    numbers.push_back(*n);
  }
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) {
      return std::nullopt;
    }
  }
  if (numbers.back() >= (uint64_t{1} << (8 * (5 - numbers.size())))) {
    return std::nullopt;
  }
  uint64_t address = numbers.back();
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    address += numbers[i] << (8 * (3 - i));
  }
  return static_cast<uint32_t>(address);
}

std::string SerializeIPv4(uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xff);
    if (shift) {
      out.push_back('.');
    }
  }
  return out;
}

// ---- IPv6 ----

std::optional<std::array<uint16_t, 8>> ParseIPv6(std::string_view s) {
  std::array<uint16_t, 8> address{};
  int piece = 0;
  int compress = -1;
  size_t p = 0;
  const size_t n = s.size();
  if (p < n && s[p] == ':') {
    if (p + 1 >= n || s[p + 1] != ':') {
      return std::nullopt;
    }
    p += 2;
    ++piece;
    compress = piece;
  }
  while (p < n) {
    if (piece == 8) {
      return std::nullopt;
    }
    if (s[p] == ':') {
      if (compress != -1) {
        return std::nullopt;
      }
      ++p;
      ++piece;
      compress = piece;
      continue;
    }
    uint32_t value = 0;
    size_t length = 0;
    while (length < 4 && p < n && base::HexDigitToInt(s[p]) >= 0) {
      value = value * 16 + base::HexDigitToInt(s[p]);
      ++p;
      ++length;
    }
    if (p < n && s[p] == '.') {
      // An IPv4 address in the last two pieces.
      if (length == 0 || piece > 6) {
        return std::nullopt;
      }
      p -= length;
      int numbers_seen = 0;
      while (p < n) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (s[p] == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return std::nullopt;
          }
        }
        if (p >= n || !base::IsAsciiDigit(s[p])) {
          return std::nullopt;
        }
        while (p < n && base::IsAsciiDigit(s[p])) {
          int number = s[p] - '0';
          if (ipv4_piece == -1) {
            ipv4_piece = number;
          } else if (ipv4_piece == 0) {
            return std::nullopt;
          } else {
            ipv4_piece = ipv4_piece * 10 + number;
          }
          if (ipv4_piece > 255) {
            return std::nullopt;
          }
          ++p;
        }
        address[piece] =
            static_cast<uint16_t>(address[piece] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) {
          ++piece;
        }
      }
      if (numbers_seen != 4) {
        return std::nullopt;
      }
      break;
    }
    if (p < n && s[p] == ':') {
      ++p;
      if (p >= n) {
        return std::nullopt;
      }
    } else if (p < n) {
      return std::nullopt;
    }
    address[piece] = static_cast<uint16_t>(value);
    ++piece;
  }
  if (compress != -1) {
    int swaps = piece - compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return address;
}

std::string SerializeIPv6(const std::array<uint16_t, 8>& address) {
  // The first longest run of two or more zero pieces is written "::".
  int compress = -1;
  int best = 1;
  for (int i = 0; i < 8;) {
    int j = i;
    while (j < 8 && address[j] == 0) {
      ++j;
    }
    if (j - i > best) {
      best = j - i;
      compress = i;
    }
    i = j == i ? i + 1 : j;
  }
  std::string out = "[";
  bool ignore_zero = false;
  for (int i = 0; i < 8; ++i) {
    if (ignore_zero && address[i] == 0) {
      continue;
    }
    ignore_zero = false;
    if (compress == i) {
      out += i == 0 ? "::" : ":";
      ignore_zero = true;
      continue;
    }
    uint16_t v = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      int digit = (v >> shift) & 15;
      if (digit || started || shift == 0) {
        out.push_back(kHexLower[digit]);
        started = true;
      }
    }
    if (i != 7) {
      out.push_back(':');
    }
  }
  out.push_back(']');
  return out;
}

// ---- Domains ----

bool IsForbiddenDomainCodePoint(unsigned char c) {
  return c <= 0x20 || c == 0x7f || c == '#' || c == '%' || c == '/' ||
         c == ':' || c == '<' || c == '>' || c == '?' || c == '@' || c == '[' ||
         c == '\\' || c == ']' || c == '^' || c == '|';
}

const UIDNA* Uts46() {
  static const UIDNA* idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    // Nontransitional, with the Bidi and ContextJ checks, without STD3 rules,
    // hyphen checks or DNS lengths, as the URL standard asks of UTS 46.
    UIDNA* created = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                         UIDNA_NONTRANSITIONAL_TO_ASCII |
                                         UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                     &status);
    return U_SUCCESS(status) ? created : nullptr;
  }();
  return idna;
}

bool NeedsIdna(std::string_view domain) {
  for (char c : domain) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return true;
    }
  }
  for (std::string_view label : Split(domain, '.')) {
    if (label.size() >= 4 && base::ToLowerASCII(label[0]) == 'x' &&
        base::ToLowerASCII(label[1]) == 'n' && label[2] == '-' &&
        label[3] == '-') {
      return true;
    }
  }
  return false;
}

std::optional<std::string> DomainToAscii(const std::string& domain) {
  if (!NeedsIdna(domain)) {
    std::string out = domain;
    for (char& c : out) {
      c = base::ToLowerASCII(c);
    }
    return out;
  }
  const UIDNA* idna = Uts46();
  if (!idna || domain.size() > 1 << 20) {
    return std::nullopt;
  }
  constexpr uint32_t kIgnored =
      UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
      UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
      UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
  std::string out(domain.size() * 4 + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t length = uidna_nameToASCII_UTF8(
        idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
        static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(length + 1, '\0');
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~kIgnored) != 0) {
      return std::nullopt;
    }
    out.resize(length);
    return out;
  }
  return std::nullopt;
}

// ---- Paths ----

bool IsSingleDot(std::string_view s) {
  return s == "." || s == "%2e" || s == "%2E";
}

bool IsDoubleDot(std::string_view s) {
  if (s.size() == 2) {
    return s == "..";
  }
  auto dot = [](std::string_view p) {
    return p == "." || p == "%2e" || p == "%2E";
  };
  if (s.size() == 4) {
    return (dot(s.substr(0, 1)) && dot(s.substr(1))) ||
           (dot(s.substr(0, 3)) && dot(s.substr(3)));
  }
  return s.size() == 6 && dot(s.substr(0, 3)) && dot(s.substr(3));
}

bool IsWindowsDriveLetter(std::string_view s) {
  return s.size() == 2 && base::IsAsciiAlpha(s[0]) &&
         (s[1] == ':' || s[1] == '|');
}

bool IsNormalizedWindowsDriveLetter(std::string_view s) {
  return s.size() == 2 && base::IsAsciiAlpha(s[0]) && s[1] == ':';
}

bool StartsWithWindowsDriveLetter(std::string_view s) {
  return s.size() >= 2 && IsWindowsDriveLetter(s.substr(0, 2)) &&
         (s.size() == 2 || IsSlash(s[2]) || s[2] == '?' || s[2] == '#');
}

using Path = std::vector<std::string>;

void Shorten(Path* path, bool file) {
  if (file && path->size() == 1 && IsNormalizedWindowsDriveLetter((*path)[0])) {
    return;
  }
  if (!path->empty()) {
    path->pop_back();
  }
}

Path SplitPath(std::string_view serialized) {
  Path path;
  if (serialized.size() <= 1) {
    path.emplace_back();
    return path;
  }
  for (std::string_view segment : Split(serialized.substr(1), '/')) {
    path.emplace_back(segment);
  }
  return path;
}

std::string JoinPath(const Path& path) {
  std::string out;
  for (const std::string& segment : path) {
    out.push_back('/');
    out += segment;
  }
  return out.empty() ? "/" : out;
}

// Parses path segments from the start of `s` onto `path`; returns where the
// path ends (at '?', '#' or the end).
size_t ParsePath(std::string_view s, Path* path, bool file) {
  size_t i = 0;
  while (true) {
    size_t j = i;
    while (j < s.size() && !IsSlash(s[j]) && s[j] != '?' && s[j] != '#') {
      ++j;
    }
    std::string_view raw = s.substr(i, j - i);
    bool separator = j < s.size() && IsSlash(s[j]);
    if (IsDoubleDot(raw)) {
      Shorten(path, file);
      if (!separator) {
        path->emplace_back();
      }
    } else if (IsSingleDot(raw)) {
      if (!separator) {
        path->emplace_back();
      }
    } else {
      std::string segment = Escape(raw, EncodeSet::kPath);
      if (file && path->empty() && IsWindowsDriveLetter(segment)) {
        segment[1] = ':';
      }
      path->push_back(std::move(segment));
    }
    if (!separator) {
      return j;
    }
    i = j + 1;
  }
}

// The query and fragment that may follow a path: `s` starts at '?', '#' or
// is empty.
void ParseQueryAndRef(std::string_view s, SpecialURL* out) {
  if (!s.empty() && s[0] == '?') {
    size_t hash = s.find('#');
    out->query = Escape(
        s.substr(1, hash == std::string_view::npos ? std::string_view::npos
                                                   : hash - 1),
        EncodeSet::kSpecialQuery);
    s = hash == std::string_view::npos ? std::string_view() : s.substr(hash);
  }
  if (!s.empty() && s[0] == '#') {
    out->ref = Escape(s.substr(1), EncodeSet::kFragment);
  }
}

void ParsePathQueryAndRef(std::string_view s, Path path, SpecialURL* out) {
  size_t end = ParsePath(s, &path, out->scheme == kFileScheme);
  out->path = JoinPath(path);
  ParseQueryAndRef(s.substr(end), out);
}

// A path from its start: one leading slash is the root's.
void ParsePathStart(std::string_view s, SpecialURL* out) {
  if (!s.empty() && IsSlash(s[0])) {
    s.remove_prefix(1);
  }
  ParsePathQueryAndRef(s, Path(), out);
}

// `s` is what follows the slashes of a URL with an authority.
bool ParseAuthority(std::string_view s, int default_port, SpecialURL* out) {
  size_t end = 0;
  while (end < s.size() && !IsSlash(s[end]) && s[end] != '?' && s[end] != '#') {
    ++end;
  }
  std::string_view authority = s.substr(0, end);
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    std::string_view user_info = authority.substr(0, at);
    size_t colon = user_info.find(':');
    out->username = Escape(user_info.substr(0, colon), EncodeSet::kUserinfo);
    if (colon != std::string_view::npos) {
      out->password = Escape(user_info.substr(colon + 1), EncodeSet::kUserinfo);
    }
    authority.remove_prefix(at + 1);
  }
  size_t colon = std::string_view::npos;
  bool in_brackets = false;
  for (size_t i = 0; i < authority.size(); ++i) {
    if (authority[i] == '[') {
      in_brackets = true;
    } else if (authority[i] == ']') {
      in_brackets = false;
    } else if (authority[i] == ':' && !in_brackets) {
      colon = i;
      break;
    }
  }
  std::string_view host = authority.substr(0, colon);
  if (host.empty()) {
    return false;
  }
  std::optional<std::string> canonical =
      CanonicalizeSpecialHost(host, &out->host_is_ip);
  if (!canonical) {
    return false;
  }
  out->host = std::move(*canonical);
  if (colon != std::string_view::npos) {
    std::string_view port = authority.substr(colon + 1);
    uint32_t value = 0;
    for (char c : port) {
      if (!base::IsAsciiDigit(c)) {
        return false;
      }
      value = value * 10 + (c - '0');
      if (value > 65535) {
        return false;
      }
    }
    if (!port.empty() && static_cast<int>(value) != default_port) {
      out->port = std::to_string(value);
    }
  }
  ParsePathStart(s.substr(end), out);
  return true;
}

std::string_view SkipSlashes(std::string_view s) {
  while (!s.empty() && IsSlash(s[0])) {
    s.remove_prefix(1);
  }
  return s;
}

bool ParseFile(std::string_view s, const SpecialURL* base, SpecialURL* out) {
  out->host.clear();
  if (!s.empty() && IsSlash(s[0])) {
    if (s.size() > 1 && IsSlash(s[1])) {
      s.remove_prefix(2);
      size_t end = 0;
      while (end < s.size() && !IsSlash(s[end]) && s[end] != '?' &&
             s[end] != '#') {
        ++end;
      }
      std::string_view host = s.substr(0, end);
      if (IsWindowsDriveLetter(host)) {
        // "file://C:/x" names a drive, not a host.
        ParsePathQueryAndRef(s, Path(), out);
        return true;
      }
      if (!host.empty()) {
        std::optional<std::string> canonical =
            CanonicalizeSpecialHost(host, &out->host_is_ip);
        if (!canonical) {
          return false;
        }
        out->host = *canonical == "localhost" ? std::string() : *canonical;
        if (out->host.empty()) {
          out->host_is_ip = false;
        }
      }
      ParsePathStart(s.substr(end), out);
      return true;
    }
    Path path;
    s.remove_prefix(1);
    if (base) {
      out->host = base->host;
      out->host_is_ip = base->host_is_ip;
      Path base_path = SplitPath(base->path);
      if (!StartsWithWindowsDriveLetter(s) &&
          IsNormalizedWindowsDriveLetter(base_path[0])) {
        path.push_back(base_path[0]);
      }
    }
    ParsePathQueryAndRef(s, std::move(path), out);
    return true;
  }
  if (!base) {
    ParsePathQueryAndRef(s, Path(), out);
    return true;
  }
  out->host = base->host;
  out->host_is_ip = base->host_is_ip;
  out->path = base->path;
  out->query = base->query;
  if (s.empty() || s[0] == '?' || s[0] == '#') {
    ParseQueryAndRef(s, out);
    return true;
  }
  out->query.reset();
  Path path;
  if (!StartsWithWindowsDriveLetter(s)) {
    path = SplitPath(base->path);
    Shorten(&path, true);
  }
  ParsePathQueryAndRef(s, std::move(path), out);
  return true;
}

// `s` relative to a base of the same scheme with a host.
bool ParseRelative(std::string_view s,
                   const SpecialURL& base,
                   int default_port,
                   SpecialURL* out) {
  if (s.size() >= 2 && IsSlash(s[0]) && IsSlash(s[1])) {
    return ParseAuthority(SkipSlashes(s), default_port, out);
  }
  out->username = base.username;
  out->password = base.password;
  out->host = base.host;
  out->host_is_ip = base.host_is_ip;
  out->port = base.port;
  if (!s.empty() && IsSlash(s[0])) {
    ParsePathQueryAndRef(s.substr(1), Path(), out);
    return true;
  }
  out->path = base.path;
  out->query = base.query;
  if (s.empty() || s[0] == '?' || s[0] == '#') {
    ParseQueryAndRef(s, out);
    return true;
  }
  out->query.reset();
  Path path = SplitPath(base.path);
  Shorten(&path, false);
  ParsePathQueryAndRef(s, std::move(path), out);
  return true;
}

}  // namespace

std::string SpecialURL::Serialize() const {
  std::string out = scheme;
  out += "://";
  if (!username.empty() || !password.empty()) {
    out += username;
    if (!password.empty()) {
      out.push_back(':');
      out += password;
    }
    out.push_back('@');
  }
  out += host;
  if (!port.empty()) {
    out.push_back(':');
    out += port;
  }
  out += path;
  if (query) {
    out.push_back('?');
    out += *query;
  }
  if (ref) {
    out.push_back('#');
    out += *ref;
  }
  return out;
}

std::optional<int> SpecialSchemeDefaultPort(std::string_view scheme) {
  if (scheme == kHttpScheme || scheme == kWsScheme) {
    return 80;
  }
  if (scheme == kHttpsScheme || scheme == kWssScheme) {
    return 443;
  }
  if (scheme == kFtpScheme) {
    return 21;
  }
  if (scheme == kFileScheme) {
    return PORT_UNSPECIFIED;
  }
  return std::nullopt;
}

std::string TrimURLInput(std::string_view input) {
  size_t begin = 0;
  size_t end = input.size();
  while (begin < end && static_cast<unsigned char>(input[begin]) <= 0x20) {
    ++begin;
  }
  while (end > begin && static_cast<unsigned char>(input[end - 1]) <= 0x20) {
    --end;
  }
  std::string out;
  out.reserve(end - begin);
  for (char c : input.substr(begin, end - begin)) {
    if (c != '\t' && c != '\n' && c != '\r') {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> ExtractScheme(std::string_view input) {
  std::string s = TrimURLInput(input);
  size_t length = SchemeLength(s);
  if (length == 0) {
    return std::nullopt;
  }
  std::string scheme = s.substr(0, length);
  for (char& c : scheme) {
    c = base::ToLowerASCII(c);
  }
  return scheme;
}

std::optional<SpecialURL> ParseSpecialURL(std::string_view input,
                                          const SpecialURL* base) {
  std::string s = TrimURLInput(input);
  std::string_view rest = s;
  SpecialURL out;
  size_t scheme_length = SchemeLength(s);
  if (scheme_length) {
    out.scheme = s.substr(0, scheme_length);
    for (char& c : out.scheme) {
      c = base::ToLowerASCII(c);
    }
    rest.remove_prefix(scheme_length + 1);
  } else if (base) {
    out.scheme = base->scheme;
  } else {
    return std::nullopt;
  }
  std::optional<int> default_port = SpecialSchemeDefaultPort(out.scheme);
  if (!default_port) {
    return std::nullopt;
  }
  const SpecialURL* same_scheme_base =
      base && base->scheme == out.scheme ? base : nullptr;
  bool ok = false;
  if (out.scheme == kFileScheme) {
    ok = ParseFile(rest, same_scheme_base, &out);
  } else if (same_scheme_base) {
    ok = ParseRelative(rest, *same_scheme_base, *default_port, &out);
  } else {
    ok = ParseAuthority(SkipSlashes(rest), *default_port, &out);
  }
  if (!ok) {
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> CanonicalizeSpecialHost(std::string_view input,
                                                   bool* is_ip) {
  *is_ip = false;
  if (input.empty()) {
    return std::nullopt;
  }
  if (input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') {
      return std::nullopt;
    }
    std::optional<std::array<uint16_t, 8>> address =
        ParseIPv6(input.substr(1, input.size() - 2));
    if (!address) {
      return std::nullopt;
    }
    *is_ip = true;
    return SerializeIPv6(*address);
  }
  std::optional<std::string> ascii = DomainToAscii(PercentDecode(input));
  if (!ascii || ascii->empty()) {
    return std::nullopt;
  }
  for (char c : *ascii) {
    if (IsForbiddenDomainCodePoint(static_cast<unsigned char>(c))) {
      return std::nullopt;
    }
  }
  if (EndsInNumber(*ascii)) {
    std::optional<uint32_t> address = ParseIPv4(*ascii);
    if (!address) {
      return std::nullopt;
    }
    *is_ip = true;
    return SerializeIPv4(*address);
  }
  return ascii;
}

}  // namespace url
