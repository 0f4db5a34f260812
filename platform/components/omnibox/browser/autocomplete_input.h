// Stand-in for the platform's AutocompleteInput: the omnibox text with its
// classification and the flags providers read.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_INPUT_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_INPUT_H_

#include <string>
#include <string_view>

namespace metrics {

enum class OmniboxInputType { EMPTY = 0, UNKNOWN = 1, URL = 3, QUERY = 4 };

enum class OmniboxFocusType {
  INTERACTION_DEFAULT = 0,
  INTERACTION_FOCUS = 1,
  INTERACTION_CLOBBER = 2,
};

}  // namespace metrics

// Tells which schemes the embedder knows, so that "scheme:..." text can be
// classified.
class AutocompleteSchemeClassifier {
 public:
  virtual ~AutocompleteSchemeClassifier() = default;
  virtual metrics::OmniboxInputType GetInputTypeForScheme(
      const std::string& scheme) const = 0;
};

class AutocompleteInput {
 public:
  AutocompleteInput();
  AutocompleteInput(std::u16string text,
                    const AutocompleteSchemeClassifier& scheme_classifier);
  AutocompleteInput(const AutocompleteInput&);
  AutocompleteInput& operator=(const AutocompleteInput&);
  ~AutocompleteInput();

  // Classifies `text` as the omnibox would: a URL, a query, or empty.
  static metrics::OmniboxInputType Parse(
      std::u16string_view text,
      const AutocompleteSchemeClassifier& scheme_classifier);

  const std::u16string& text() const { return text_; }
  metrics::OmniboxInputType type() const { return type_; }
  // Replaces the text (as when a keyword is stripped) and keeps the
  // classification given.
  void UpdateText(std::u16string text, metrics::OmniboxInputType type);

  metrics::OmniboxFocusType focus_type() const { return focus_type_; }
  void set_focus_type(metrics::OmniboxFocusType type) { focus_type_ = type; }
  bool omit_asynchronous_matches() const { return omit_asynchronous_matches_; }
  void set_omit_asynchronous_matches(bool omit) {
    omit_asynchronous_matches_ = omit;
  }
  bool allow_exact_keyword_match() const { return allow_exact_keyword_match_; }
  void set_allow_exact_keyword_match(bool allow) {
    allow_exact_keyword_match_ = allow;
  }
  bool prevent_inline_autocomplete() const {
    return prevent_inline_autocomplete_;
  }
  void set_prevent_inline_autocomplete(bool prevent) {
    prevent_inline_autocomplete_ = prevent;
  }

 private:
  std::u16string text_;
  metrics::OmniboxInputType type_ = metrics::OmniboxInputType::EMPTY;
  metrics::OmniboxFocusType focus_type_ =
      metrics::OmniboxFocusType::INTERACTION_DEFAULT;
  bool omit_asynchronous_matches_ = false;
  bool allow_exact_keyword_match_ = true;
  bool prevent_inline_autocomplete_ = false;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_INPUT_H_
