// The request as the matchers see it: URL text in both cases, host positions,
// request type, party and method, plus the URL's tokens. Built per decision on
// the caller's stack; the scratch buffers are reused per thread so that a
// decision does not allocate once they have grown.

#ifndef ADBLOCK_ENGINE_REQUEST_H_
#define ADBLOCK_ENGINE_REQUEST_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace adblock_core {

// Request types; filters hold a mask of them.
enum RequestType : uint32_t {
  kTypeMainFrame = 1u << 0,
  kTypeSubFrame = 1u << 1,
  kTypeStylesheet = 1u << 2,
  kTypeScript = 1u << 3,
  kTypeImage = 1u << 4,
  kTypeFont = 1u << 5,
  kTypeObject = 1u << 6,
  kTypeXhr = 1u << 7,
  kTypePing = 1u << 8,
  kTypeMedia = 1u << 9,
  kTypeWebsocket = 1u << 10,
  kTypeOther = 1u << 11,
  // The empty type name and names the engine does not know.
  kTypeUnknown = 1u << 12,
  kAllTypes = (1u << 13) - 1,
};

// The type of a request type name ("script", "xhr", "main_frame", ...).
RequestType RequestTypeFromName(std::string_view name);

// Request methods; filters hold a mask of them. 0 stands for a method not
// listed.
enum RequestMethod : uint16_t {
  kMethodGet = 1u << 0,
  kMethodPost = 1u << 1,
  kMethodPut = 1u << 2,
  kMethodDelete = 1u << 3,
  kMethodHead = 1u << 4,
  kMethodOptions = 1u << 5,
  kMethodPatch = 1u << 6,
  kMethodConnect = 1u << 7,
  kMethodTrace = 1u << 8,
};

// Case-insensitive; 0 for anything else.
uint16_t RequestMethodFromName(std::string_view name);

// Characters that make up tokens of URLs and patterns.
inline bool IsTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '%' ||
         (c >= 'A' && c <= 'Z');
}

inline char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// FNV-1a over the lower-cased token.
inline uint32_t TokenHash(std::string_view token) {
  uint32_t h = 2166136261u;
  for (char c : token) {
    h ^= static_cast<uint8_t>(ToLowerAscii(c));
    h *= 16777619u;
  }
  return h;
}

// FNV-1a (64 bits) over a lower-case site name; sites that filters name are
// kept and compared as these.
inline uint64_t DomainHash(std::string_view domain) {
  uint64_t h = 14695981039346656037ull;
  for (char c : domain) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// A 128-bit signature of the character pairs of a text, case-folded (ASCII):
// a text can contain another only if its signature covers the other's.
struct PairSignature {
  uint64_t bits[2] = {0, 0};

  void Add(std::string_view text) {
    if (text.empty())
      return;
    unsigned previous = static_cast<uint8_t>(ToLowerAscii(text[0]));
    for (size_t i = 1; i < text.size(); ++i) {
      const unsigned current = static_cast<uint8_t>(ToLowerAscii(text[i]));
      const unsigned pair = previous * 31u + current;
      bits[(pair >> 6) & 1] |= uint64_t{1} << (pair & 63);
      previous = current;
    }
  }
  bool Covers(const PairSignature& other) const {
    return !(other.bits[0] & ~bits[0]) && !(other.bits[1] & ~bits[1]);
  }
};

// Shortest token the index uses.
inline constexpr size_t kMinTokenLength = 2;

// Appends the hashes of all token runs of `text` to `out`.
void TokenizeInto(std::string_view text, std::vector<uint32_t>& out);

struct Request {
  // `url`, `host` and `source_host` are copied into per-thread buffers
  // (lower-cased copies too); `third_party` < 0 means "decide from the
  // registrable domains".
  Request(std::string_view url,
          std::string_view host,
          std::string_view source_host,
          std::string_view type,
          int third_party,
          std::string_view method);

  std::string_view url;        // as given
  std::string_view url_lower;  // lower-cased
  bool url_is_ascii = true;
  PairSignature url_pairs;
  std::string_view host;  // lower-cased
  std::string_view source_host;
  // Position of the host inside `url`, npos when it is not found there.
  size_t host_start = std::string_view::npos;
  RequestType type;
  uint16_t method = 0;
  const std::vector<uint32_t>* tokens = nullptr;
  // DomainHash of `source_host` and of each parent domain of it, most specific
  // first.
  const std::vector<uint64_t>* source_domains = nullptr;

  // Decided on first use: comparing registrable domains is costly and few
  // filters ask.
  bool IsThirdParty() const;
  // DomainHash of the initiator's host without its public suffix and of each
  // parent of it, most specific first, for entity ("example.*") sites; worked
  // out on first use.
  const std::vector<uint64_t>& SourceEntities() const;

 private:
  std::string_view SourceRegistrableDomain() const;

  mutable int third_party_ = -1;
  mutable bool source_domain_known_ = false;
  mutable std::string_view source_domain_;
  mutable const std::vector<uint64_t>* source_entities_ = nullptr;
};

// Scheme-less host of a URL ("https://user@Example.com:8/x" -> "Example.com");
// empty when none.
std::string_view HostOfUrl(std::string_view url);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_REQUEST_H_
