/*
 * Splits a data URL into media type, character set and decoded bytes. Parse() cuts the text at the
 * first comma, reads the parameters before it, and percent-decodes what follows, then
 * base64-decodes it if the parameters ask for that.
 */
#include "net/base/data_url.h"

#include <string_view>
#include <vector>

#include "base/base64.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "url/gurl.h"

namespace net {
namespace {

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text. "%20" gives 2 * 16 + 0 = 32, a space, while a cut-off
    // "%2" or a non-hex "%zz" is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = base::HexDigitToInt(text[i + 1]);
      int low = base::HexDigitToInt(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

// static
bool DataURL::Parse(const GURL& url,
                    std::string* mime_type,
                    std::string* charset,
                    std::string* data) {
  const std::string& spec = url.possibly_invalid_spec();
  if (!url.SchemeIs("data") || spec.size() < 5)
    return false;
  std::string_view rest = std::string_view(spec).substr(5);
  // The fragment is not part of the data.
  if (size_t hash = rest.find('#'); hash != std::string_view::npos)
    rest = rest.substr(0, hash);
  const size_t comma = rest.find(',');
  if (comma == std::string_view::npos)
    return false;

  // Empty pieces are kept so that the media type is always piece 0: ";charset=x;base64" splits
  // into "", "charset=x" and "base64".
  std::vector<std::string> meta = base::SplitString(
      rest.substr(0, comma), ";", base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL);
  bool base64 = false;
  mime_type->clear();
  charset->clear();
  if (!meta.empty()) {
    *mime_type = base::ToLowerASCII(meta[0]);
    for (size_t i = 1; i < meta.size(); ++i) {
      // Counts only as the last parameter; anywhere else it is ignored and the payload stays
      // plain.
      if (base::EqualsCaseInsensitiveASCII(meta[i], "base64") &&
          i + 1 == meta.size()) {
        base64 = true;
      } else if (base::StartsWith(base::ToLowerASCII(meta[i]), "charset=")) {
        *charset = meta[i].substr(8);
      }
    }
  }
  // Rejects a type with no slash or with nothing on one side of it, such as "text/". A charset
  // that was named survives the fallback.
  const size_t slash = mime_type->find('/');
  if (slash == std::string::npos || slash == 0 ||
      slash + 1 == mime_type->size()) {
    *mime_type = "text/plain";
    if (charset->empty())
      *charset = "US-ASCII";
  }

  // Percent-decoding comes first because base64 characters may themselves be escaped: "%41%42=="
  // must become "AB==" before it is decoded.
  std::string payload = PercentDecode(rest.substr(comma + 1));
  if (!base64) {
    *data = std::move(payload);
    return true;
  }
  return base::Base64Decode(payload, data,
                            base::Base64DecodePolicy::kForgiving);
}

}  // namespace net
