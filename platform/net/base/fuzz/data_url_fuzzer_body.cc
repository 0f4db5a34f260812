/*
 * Tests data-URL parsing by properties instead of fixed answers. The same input is used twice: as
 * a URL, whose result must be well formed if accepted, and as raw bytes, which must survive a
 * round trip in base64 and in percent-encoding.
 */
#include "net/base/fuzz/data_url_fuzzer_body.h"

#include <string>

#include "base/base64.h"
#include "base/strings/string_util.h"
#include "net/base/data_url.h"
#include "url/gurl.h"

namespace net {
namespace {

bool AcceptedParseHolds(const GURL& url) {
  std::string mime_type, charset, data;
  // Refusing a URL is a valid outcome, so it counts as holding.
  if (!DataURL::Parse(url, &mime_type, &charset, &data)) {
    return true;
  }
  const size_t slash = mime_type.find('/');
  // Decoding never makes the payload longer than the text that carries it.
  return mime_type == base::ToLowerASCII(mime_type) &&
         slash != std::string::npos && slash != 0 &&
         slash + 1 != mime_type.size() &&
         data.size() <= url.possibly_invalid_spec().size();
}

bool CarriedWhole(const std::string& url_text,
                  const std::string& payload,
                  const char* expected_mime_type) {
  std::string mime_type, charset, data;
  return DataURL::Parse(GURL(url_text), &mime_type, &charset, &data) &&
         data == payload && mime_type == expected_mime_type;
}

}  // namespace

bool DataURLParseHolds(std::string_view input) {
  if (!AcceptedParseHolds(GURL(input))) {
    return false;
  }
  const std::string payload(input);
  std::string percent = "data:,";
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Every byte is escaped, so a '#' or '%' in the payload cannot act as syntax. Byte 0x2C becomes
  // "%2C": 0x2C >> 4 is 2 and 0x2C & 15 is 12, the index of 'C'. With a signed char, bytes above
  // 127 would give negative indexes.
  for (unsigned char c : payload) {
    percent += '%';
    percent += kHex[c >> 4];
    percent += kHex[c & 15];
  }
  return CarriedWhole("data:application/octet-stream;base64," +
                          base::Base64Encode(payload),
                      payload, "application/octet-stream") &&
         CarriedWhole(percent, payload, "text/plain");
}

}  // namespace net
