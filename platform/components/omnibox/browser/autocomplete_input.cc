/*
 * Sorts omnibox text into empty, query or URL by a fixed series of tests in which the first that
 * applies wins: blank text, inner whitespace, a scheme the embedder knows, then the shape of a
 * host name. An input stores its text together with that classification, and UpdateText replaces
 * both without parsing again.
 */
#include "components/omnibox/browser/autocomplete_input.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

namespace {

bool IsHostChar(char c) {
  // The cast is needed because isalnum is undefined for negative values, which bytes of non-ASCII
  // UTF-8 can be where char is signed.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// host[:port][/...] with a dotted host whose last label is alphabetic, or
// localhost.
bool LooksLikeHost(std::string_view text) {
  const size_t end = text.find_first_of(":/?#");
  std::string_view host = text.substr(0, end);
  // The empty test comes first because front() and back() need at least one character.
  if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar) ||
      host.front() == '.' || host.back() == '.') {
    return false;
  }
  if (base::EqualsCaseInsensitiveASCII(host, "localhost")) {
    return true;
  }
  const size_t dot = host.rfind('.');
  if (dot == std::string_view::npos) {
    return false;
  }
  std::string_view tld = host.substr(dot + 1);
  return tld.size() >= 2 && std::all_of(tld.begin(), tld.end(), [](char c) {
           return std::isalpha(static_cast<unsigned char>(c));
         });
}

}  // namespace

AutocompleteInput::AutocompleteInput() = default;

// Parses text_, as the parameter has been moved from by then. This relies on text_ being declared
// before type_. The stored text keeps its outer whitespace.
AutocompleteInput::AutocompleteInput(
    std::u16string text,
    const AutocompleteSchemeClassifier& scheme_classifier)
    : text_(std::move(text)), type_(Parse(text_, scheme_classifier)) {}

AutocompleteInput::AutocompleteInput(const AutocompleteInput&) = default;
AutocompleteInput& AutocompleteInput::operator=(const AutocompleteInput&) =
    default;
AutocompleteInput::~AutocompleteInput() = default;

// static
metrics::OmniboxInputType AutocompleteInput::Parse(
    std::u16string_view text,
    const AutocompleteSchemeClassifier& scheme_classifier) {
  const std::u16string trimmed(base::TrimWhitespace(text, base::TRIM_ALL));
  if (trimmed.empty()) {
    return metrics::OmniboxInputType::EMPTY;
  }
  if (std::any_of(trimmed.begin(), trimmed.end(), [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\n';
      })) {
    return metrics::OmniboxInputType::QUERY;
  }
  const std::string utf8 = base::UTF16ToUTF8(trimmed);
  const size_t colon = utf8.find(':');
  // A leading colon names no scheme; ":x" goes on to the host test, finds an empty host and ends
  // as a query.
  if (colon != std::string::npos && colon > 0) {
    const std::string scheme =
        base::ToLowerASCII(base::StringPiece(utf8).substr(0, colon));
    if (std::all_of(scheme.begin(), scheme.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '+' ||
                 c == '-' || c == '.';
        })) {
      metrics::OmniboxInputType scheme_type =
          scheme_classifier.GetInputTypeForScheme(scheme);
      // EMPTY from the classifier means an unknown scheme. "localhost:80" first looks like scheme
      // "localhost"; if that is unknown, the host test below makes it a URL.
      if (scheme_type != metrics::OmniboxInputType::EMPTY) {
        return scheme_type;
      }
    }
  }
  return LooksLikeHost(utf8) ? metrics::OmniboxInputType::URL
                             : metrics::OmniboxInputType::QUERY;
}

void AutocompleteInput::UpdateText(std::u16string text,
                                   metrics::OmniboxInputType type) {
  // The focus type and the other flags keep their values.
  text_ = std::move(text);
  type_ = type;
}
