// Stand-in for the platform's AutocompleteProvider: the base of omnibox
// suggestion providers, with the provider-type bit set, the matches, the done
// flag and the listeners. Reference-counted; lives on the omnibox's UI
// sequence.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_H_

#include <vector>

#include "base/memory/ref_counted.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/autocomplete_match.h"

class AutocompleteProviderListener;

enum class AutocompleteStopReason {
  // The input was replaced: matches are dropped.
  kClobbered,
  // The user interacted with the popup; matches stay.
  kInteraction,
  // The omnibox waited too long; matches stay.
  kInactivity,
};

class AutocompleteProvider
    : public base::RefCountedThreadSafe<AutocompleteProvider> {
 public:
  enum Type {
    TYPE_BOOKMARK = 1 << 0,
    TYPE_BUILTIN = 1 << 1,
    TYPE_HISTORY_QUICK = 1 << 2,
    TYPE_HISTORY_URL = 1 << 3,
    TYPE_KEYWORD = 1 << 4,
    TYPE_SEARCH = 1 << 5,
    TYPE_SHORTCUTS = 1 << 6,
    TYPE_ZERO_SUGGEST = 1 << 7,
    TYPE_CLIPBOARD = 1 << 8,
    TYPE_DOCUMENT = 1 << 9,
    TYPE_ON_DEVICE_HEAD = 1 << 10,
    TYPE_OPEN_TAB = 1 << 11,
    // Indic-script suggestions for Latin-letter input.
    TYPE_TRANSLITERATION = 1 << 12,
  };

  explicit AutocompleteProvider(Type type);
  AutocompleteProvider(const AutocompleteProvider&) = delete;
  AutocompleteProvider& operator=(const AutocompleteProvider&) = delete;

  // Called on every change of the input; asynchronous providers answer through
  // the listeners.
  virtual void Start(const AutocompleteInput& input, bool minimal_changes) = 0;
  // Marks the provider done; drops the matches for kClobbered.
  virtual void Stop(AutocompleteStopReason stop_reason);

  void AddListener(AutocompleteProviderListener* listener);
  void NotifyListeners(bool updated_matches) const;

  const ACMatches& matches() const { return matches_; }
  bool done() const { return done_; }
  Type type() const { return type_; }

 protected:
  friend class base::RefCountedThreadSafe<AutocompleteProvider>;
  virtual ~AutocompleteProvider();

  ACMatches matches_;
  bool done_ = true;
  Type type_;

 private:
  std::vector<AutocompleteProviderListener*> listeners_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_H_
