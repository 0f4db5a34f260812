#include "url/origin.h"

#include <atomic>
#include <tuple>

#include "url/url_constants.h"

namespace url {
namespace {

uint64_t NewNonce() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

int DefaultPort(const std::string& scheme) {
  return GURL(scheme + "://h/").EffectiveIntPort();
}

}  // namespace

Origin::Origin() : nonce_(NewNonce()) {}

Origin Origin::Create(const GURL& url) {
  Origin origin;
  if (!url.is_valid() || !url.IsStandard()) {
    return origin;
  }
  origin.nonce_ = 0;
  origin.scheme_ = url.scheme();
  if (url.SchemeIsFile()) {
    return origin;
  }
  origin.host_ = url.host();
  origin.port_ = static_cast<uint16_t>(url.EffectiveIntPort());
  return origin;
}

Origin::Origin(const Origin&) = default;
Origin& Origin::operator=(const Origin&) = default;
Origin::~Origin() = default;

bool Origin::IsSameOriginWith(const Origin& other) const {
  return std::tie(scheme_, host_, port_, nonce_) ==
         std::tie(other.scheme_, other.host_, other.port_, other.nonce_);
}

bool Origin::IsSameOriginWith(const GURL& url) const {
  // A URL with an opaque origin gets a new nonce, so it never matches.
  return IsSameOriginWith(Create(url));
}

bool Origin::DomainIs(std::string_view canonical_domain) const {
  return !opaque() && GetURL().DomainIs(canonical_domain);
}

std::string Origin::Serialize() const {
  if (opaque()) {
    return "null";
  }
  std::string out = scheme_ + kStandardSchemeSeparator + host_;
  if (port_ != 0 && port_ != DefaultPort(scheme_)) {
    out += ":" + std::to_string(port_);
  }
  return out;
}

GURL Origin::GetURL() const {
  return opaque() ? GURL() : GURL(Serialize() + "/");
}

bool operator<(const Origin& a, const Origin& b) {
  return std::tie(a.scheme_, a.host_, a.port_, a.nonce_) <
         std::tie(b.scheme_, b.host_, b.port_, b.nonce_);
}

std::ostream& operator<<(std::ostream& out, const Origin& origin) {
  return out << origin.Serialize();
}

}  // namespace url
