// Stand-in for the platform's LocationBarModelImpl: what the omnibox shows for
// the page of a window's active tab. UI thread.
#ifndef CHROME_BROWSER_UI_TOOLBAR_LOCATION_BAR_MODEL_IMPL_H_
#define CHROME_BROWSER_UI_TOOLBAR_LOCATION_BAR_MODEL_IMPL_H_

#include <string>

#include "base/memory/raw_ptr.h"
#include "url/gurl.h"

class Browser;

class LocationBarModelImpl {
 public:
  // `browser` must outlive the model.
  explicit LocationBarModelImpl(Browser* browser);
  LocationBarModelImpl(const LocationBarModelImpl&) = delete;
  LocationBarModelImpl& operator=(const LocationBarModelImpl&) = delete;
  ~LocationBarModelImpl();

  // The active tab's shown URL; empty without a tab.
  GURL GetURL() const;
  // The omnibox's text for that URL.
  std::u16string GetFormattedFullURL() const;

 private:
  const raw_ptr<Browser> browser_;
};

#endif  // CHROME_BROWSER_UI_TOOLBAR_LOCATION_BAR_MODEL_IMPL_H_
