// Stand-in for the platform's url/url_canon.h: canonicalisation of URLs of the
// special schemes (http, https, ws, wss, ftp, file) by the WHATWG URL rules.
#ifndef URL_URL_CANON_H_
#define URL_URL_CANON_H_

#include <optional>
#include <string>
#include <string_view>

namespace url {

// The parts of a canonical special URL, each already escaped. `path` always
// starts with '/'; `port` is empty for the scheme's default.
struct SpecialURL {
  std::string scheme;
  std::string username;
  std::string password;
  std::string host;
  std::string port;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> ref;
  bool host_is_ip = false;

  std::string Serialize() const;
};

// The default port of a special scheme, PORT_UNSPECIFIED for file, and
// std::nullopt for any other scheme. `scheme` is in lower case.
std::optional<int> SpecialSchemeDefaultPort(std::string_view scheme);

// `input` without its leading and trailing C0 controls and spaces and without
// any tab or line break inside, as every URL parser first reads it.
std::string TrimURLInput(std::string_view input);

// The lower-cased scheme `input` starts with (before its ':'), if it has one.
// Leading and trailing spaces and controls and inner tabs and line breaks are
// ignored as by the parser.
std::optional<std::string> ExtractScheme(std::string_view input);

// Parses `input`, absolute or relative to `base` (a special URL), as a special
// URL. Returns std::nullopt when it is not one or is malformed.
std::optional<SpecialURL> ParseSpecialURL(std::string_view input,
                                          const SpecialURL* base);

// The canonical host of a special URL: IPv6 in brackets and compressed, IPv4
// in dotted decimal, a domain in lower-case ASCII through UTS 46 (IDNA).
// Percent escapes are decoded first. std::nullopt when the host is not valid.
std::optional<std::string> CanonicalizeSpecialHost(std::string_view input,
                                                   bool* is_ip);

}  // namespace url

#endif  // URL_URL_CANON_H_
