// The sign-in offer's bubble: a dialog model with a title naming the account,
// one paragraph, and accept and decline buttons, hosted in a bubble anchored
// to the location bar of the tab's window. The bubble closes unanswered when
// its tab stops being active or leaves its window. UI thread.
//
// The browser window's tab strip, location bar and bubble hosting are reached
// through OmbrevanOfferBubbleWindow, which the window registers for each of
// its tabs.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_OFFER_BUBBLE_H_
#define CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_OFFER_BUBBLE_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"

namespace content {
class WebContents;
}

// Messages of the offer in the application's resource pack.
inline constexpr int IDS_WELM_OMBREVAN_OFFER_TITLE = 6468;
inline constexpr int IDS_WELM_OMBREVAN_OFFER_TITLE_NO_NAME = 6469;
inline constexpr int IDS_WELM_OMBREVAN_OFFER_BODY = 6470;
inline constexpr int IDS_WELM_OMBREVAN_OFFER_ACCEPT = 6471;
inline constexpr int IDS_WELM_OMBREVAN_OFFER_DECLINE = 6472;

// The message `id`, its "$1" replaced by `placeholder`.
std::u16string GetOmbrevanOfferString(int id,
                                      const std::u16string& placeholder = u"");

// What the platform's dialog model holds for the offer; it has no delegate.
struct OmbrevanOfferDialogModel {
  OmbrevanOfferDialogModel();
  OmbrevanOfferDialogModel(OmbrevanOfferDialogModel&&);
  OmbrevanOfferDialogModel& operator=(OmbrevanOfferDialogModel&&);
  ~OmbrevanOfferDialogModel();

  std::u16string title;
  std::u16string paragraph;
  std::u16string ok_label;
  std::u16string cancel_label;
  base::OnceClosure ok_callback;
  base::OnceClosure cancel_callback;
};

OmbrevanOfferDialogModel BuildOmbrevanOfferDialogModel(
    const std::u16string& display_name,
    base::OnceClosure accept,
    base::OnceClosure decline);

// One shown offer bubble. Each answer runs at most one callback, once.
class OmbrevanOfferBubble {
 public:
  explicit OmbrevanOfferBubble(OmbrevanOfferDialogModel model);
  OmbrevanOfferBubble(const OmbrevanOfferBubble&) = delete;
  OmbrevanOfferBubble& operator=(const OmbrevanOfferBubble&) = delete;
  ~OmbrevanOfferBubble();

  const OmbrevanOfferDialogModel& model() const { return model_; }
  bool closed() const { return closed_; }

  // The OK and cancel buttons.
  void Accept();
  void Decline();
  // The close control or Escape: the dialog model runs neither callback.
  void Dismiss();
  // The tab is about to stop being the active tab, or to leave its window:
  // the bubble closes and neither callback runs.
  void OnTabWillDeactivate();
  void OnTabWillDetach();

 private:
  void Close();

  OmbrevanOfferDialogModel model_;
  bool closed_ = false;
};

// The browser window of a tab, as the offer bubble needs it.
class OmbrevanOfferBubbleWindow {
 public:
  virtual ~OmbrevanOfferBubbleWindow() = default;

  virtual bool IsActiveTab(const content::WebContents* tab) const = 0;
  // The location bar exists and its widget is shown.
  virtual bool IsLocationBarShown() const = 0;
  // Shows `bubble` anchored to the location bar, arrow at the top left; the
  // window tells it of its tab's deactivation and detachment.
  virtual void ShowBubble(std::unique_ptr<OmbrevanOfferBubble> bubble) = 0;

  // The window that holds `tab`; null while it is in none. `window` must
  // outlive the registration (null ends it).
  static void SetForTab(content::WebContents* tab,
                        OmbrevanOfferBubbleWindow* window);
  static OmbrevanOfferBubbleWindow* FromTab(content::WebContents* tab);
};

// Returns whether the bubble is shown; when not, both callbacks are dropped.
bool ShowOmbrevanOfferBubble(content::WebContents* tab,
                             const std::u16string& display_name,
                             base::OnceClosure accept,
                             base::OnceClosure decline);

#endif  // CHROME_BROWSER_WELM_OMBREVAN_OMBREVAN_OFFER_BUBBLE_H_
