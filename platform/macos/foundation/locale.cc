/*
 * Converts locale identifiers between ICU and BCP 47 form through ICU's C API. A locale stores
 * just the ICU form and derives the other on request, while a language is reduced to its shortest
 * tag once, at construction.
 */
#include "macos/foundation/locale.h"

#include <unicode/uloc.h>

namespace foundation {

namespace {

std::string ToIcuId(const std::string& identifier) {
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  // A hyphen selects the BCP 47 parser, so "en-IN" becomes "en_IN"; anything else is canonicalised
  // as an ICU identifier.
  if (identifier.find('-') != std::string::npos) {
    int32_t parsed = 0;
    uloc_forLanguageTag(identifier.c_str(), buffer, sizeof(buffer), &parsed,
                        &status);
  } else {
    uloc_canonicalize(identifier.c_str(), buffer, sizeof(buffer), &status);
  }
  // A result that exactly fills the buffer is only a warning to ICU, which U_FAILURE does not
  // catch, so it is tested separately.
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) {
    return std::string();
  }
  return buffer;
}

std::string ToBcp47(const std::string& icu_id) {
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_toLanguageTag(icu_id.c_str(), buffer, sizeof(buffer), /*strict=*/false,
                     &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING ||
      buffer[0] == '\0') {
    return "und";
  }
  return buffer;
}

}  // namespace

Locale::Locale(const std::string& identifier) : icu_id_(ToIcuId(identifier)) {}

std::string Locale::identifier(IdentifierType type) const {
  if (type == IdentifierType::kICU) {
    return icu_id_;
  }
  return icu_id_.empty() ? "und" : ToBcp47(icu_id_);
}

Locale::Language::Language(const std::string& identifier) {
  std::string icu_id = ToIcuId(identifier);
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_minimizeSubtags(icu_id.c_str(), buffer, sizeof(buffer), &status);
  minimal_ = ToBcp47(U_FAILURE(status) ? icu_id : std::string(buffer));
}

}  // namespace foundation
