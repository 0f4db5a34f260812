/*
 * Keeps the state shared by providers: Stop() settles the done flag and the matches, and
 * NotifyListeners() passes updates on.
 */
#include "components/omnibox/browser/autocomplete_provider.h"

#include "components/omnibox/browser/autocomplete_provider_listener.h"

AutocompleteProvider::AutocompleteProvider(Type type) : type_(type) {}

AutocompleteProvider::~AutocompleteProvider() = default;

void AutocompleteProvider::Stop(AutocompleteStopReason stop_reason) {
  done_ = true;
  if (stop_reason == AutocompleteStopReason::kClobbered) {
    matches_.clear();
  }
}

void AutocompleteProvider::AddListener(AutocompleteProviderListener* listener) {
  listeners_.push_back(listener);
}

// Calls listeners in the order added. Only pointers are kept, so each must stay alive; one added
// twice is called twice.
void AutocompleteProvider::NotifyListeners(bool updated_matches) const {
  for (AutocompleteProviderListener* listener : listeners_) {
    listener->OnProviderUpdate(updated_matches, this);
  }
}
