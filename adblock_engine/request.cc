/*
 * Turns a request's URL, hosts, type and method into the lower-cased views, token hashes and
 * domain hashes that filters are matched against. The constructor fills one thread-local scratch
 * object and points the request's members into it, so a request is usable only on its own thread
 * and until another is constructed there. `url` alone stays a view of the caller's text, which
 * must outlive the request. Party and entity answers are left for the first call and then cached
 * in mutable members.
 */
#include "adblock_engine/request.h"

#include <algorithm>
#include <array>

#include "adblock_engine/domain.h"
#include "adblock_engine/flat_data.h"

namespace adblock_core {
namespace {

struct Scratch {
  std::string url_lower;
  std::string host;
  std::string source_host;
  std::vector<uint32_t> tokens;
  std::vector<uint64_t> source_domains;
  std::vector<uint64_t> source_entities;
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

void AssignLower(std::string& out, std::string_view in) {
  out.assign(in);
  for (char& c : out)
    c = ToLowerAscii(c);
}

std::string_view LastLabel(std::string_view host) {
  // Without a dot, rfind gives npos and npos + 1 wraps to 0, so the whole host is its last label;
  // "a.b.com" gives "com".
  return host.substr(host.rfind('.') + 1);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ToLowerAscii(x) == ToLowerAscii(y);
         });
}

}  // namespace

RequestType RequestTypeFromName(std::string_view name) {
  struct Entry {
    std::string_view name;
    RequestType type;
  };
  static constexpr std::array<Entry, 12> kTypes = {{
      {"main_frame", kTypeMainFrame},
      {"sub_frame", kTypeSubFrame},
      {"stylesheet", kTypeStylesheet},
      {"script", kTypeScript},
      {"image", kTypeImage},
      {"font", kTypeFont},
      {"object", kTypeObject},
      {"xhr", kTypeXhr},
      {"ping", kTypePing},
      {"media", kTypeMedia},
      {"websocket", kTypeWebsocket},
      {"other", kTypeOther},
  }};
  for (const Entry& entry : kTypes) {
    // Case matters here, unlike for method names: "Script" ends up as kTypeUnknown.
    if (entry.name == name)
      return entry.type;
  }
  return kTypeUnknown;
}

uint16_t RequestMethodFromName(std::string_view name) {
  // The order must follow the RequestMethod bits, because the index becomes the shift: "delete" at
  // index 3 gives 1 << 3, which is kMethodDelete.
  static constexpr std::array<std::string_view, 9> kMethods = {
      "get",     "post",  "put",     "delete", "head",
      "options", "patch", "connect", "trace"};
  for (size_t i = 0; i < kMethods.size(); ++i) {
    if (EqualsIgnoreCase(name, kMethods[i]))
      return static_cast<uint16_t>(1u << i);
  }
  return 0;
}

void TokenizeInto(std::string_view text, std::vector<uint32_t>& out) {
  size_t i = 0;
  while (i < text.size()) {
    if (!IsTokenChar(text[i])) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < text.size() && IsTokenChar(text[i]))
      ++i;
    if (i - start >= kMinTokenLength)
      out.push_back(TokenHash(text.substr(start, i - start)));
  }
}

std::string_view HostOfUrl(std::string_view url) {
  size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos)
    return {};
  std::string_view rest = url.substr(scheme_end + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  size_t at = rest.rfind('@');
  if (at != std::string_view::npos)
    rest = rest.substr(at + 1);
  // An IPv6 literal has colons of its own, so it must be handled before the port is cut:
  // "[::1]:80" gives "[::1]", and an unclosed bracket gives an empty host.
  if (!rest.empty() && rest.front() == '[') {
    size_t close = rest.find(']');
    return close == std::string_view::npos ? std::string_view()
                                           : rest.substr(0, close + 1);
  }
  return rest.substr(0, rest.find(':'));
}

Request::Request(std::string_view url_text,
                 std::string_view host_text,
                 std::string_view source_host_text,
                 std::string_view type_name,
                 int third_party_flag,
                 std::string_view method_name)
    : url(url_text),
      type(RequestTypeFromName(type_name)),
      method(RequestMethodFromName(method_name)) {
  Scratch& scratch = ThreadScratch();
  AssignLower(scratch.url_lower, url_text);
  // The view is taken after the fill, since assigning can move the buffer and would leave an
  // earlier view dangling.
  url_lower = scratch.url_lower;
  url_is_ascii = std::all_of(url_text.begin(), url_text.end(), [](char c) {
    return !(static_cast<unsigned char>(c) & 0x80);
  });
  url_pairs.Add(url_lower);
  AssignLower(scratch.host,
              host_text.empty() ? HostOfUrl(url_text) : host_text);
  host = scratch.host;
  AssignLower(scratch.source_host, source_host_text);
  source_host = scratch.source_host;

  if (!host.empty()) {
    size_t scheme_end = url_lower.find("://");
    size_t from = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
    host_start = url_lower.find(host, from);
  }

  if (third_party_flag >= 0)
    third_party_ = third_party_flag != 0;

  // TokenizeInto appends, and the buffer still holds the hashes of the thread's previous request.
  scratch.tokens.clear();
  TokenizeInto(url_lower, scratch.tokens);
  // std::unique drops only adjacent duplicates, so the sort has to come first.
  std::sort(scratch.tokens.begin(), scratch.tokens.end());
  scratch.tokens.erase(
      std::unique(scratch.tokens.begin(), scratch.tokens.end()),
      scratch.tokens.end());
  tokens = &scratch.tokens;

  scratch.source_domains.clear();
  AppendSuffixHashes(source_host, scratch.source_domains);
  source_domains = &scratch.source_domains;
}

std::string_view Request::SourceRegistrableDomain() const {
  // A separate flag is needed because an empty registrable domain is also an answer worth caching.
  if (!source_domain_known_) {
    source_domain_ = RegistrableDomain(source_host);
    source_domain_known_ = true;
  }
  return source_domain_;
}

bool Request::IsThirdParty() const {
  if (third_party_ < 0) {
    // A request without a source counts as first party.
    if (source_host.empty() || host == source_host) {
      third_party_ = 0;
    } else if (LastLabel(host) != LastLabel(source_host)) {
      // Registrable domains are label-aligned suffixes of their hosts, so
      // hosts that end in different labels cannot share one.
      third_party_ = 1;
    } else {
      std::string_view a = RegistrableDomain(host);
      std::string_view b = SourceRegistrableDomain();
      // If either registrable domain is empty, the hosts decide; equal hosts were settled above,
      // so the answer is then third party.
      third_party_ = a.empty() || b.empty() ? host != source_host : a != b;
    }
  }
  return third_party_ != 0;
}

const std::vector<uint64_t>& Request::SourceEntities() const {
  if (!source_entities_) {
    std::vector<uint64_t>& entities = ThreadScratch().source_entities;
    entities.clear();
    if (!source_host.empty()) {
      AppendSuffixHashes(
          HostWithoutSuffix(source_host, SourceRegistrableDomain()), entities);
    }
    source_entities_ = &entities;
  }
  return *source_entities_;
}

}  // namespace adblock_core
