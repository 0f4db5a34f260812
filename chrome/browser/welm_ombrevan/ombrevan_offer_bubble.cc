/*
 * Shows the sign-in offer in a tab's window and passes on the user's answer at most once.
 * ShowOmbrevanOfferBubble finds the window registered in the tab's user data, builds the dialog
 * model and gives the window ownership of a bubble that holds both callbacks. Accept and Decline
 * each run their own callback, while closing for another reason runs neither.
 */
#include "chrome/browser/welm_ombrevan/ombrevan_offer_bubble.h"

#include <utility>

#include "base/logging.h"
#include "content/public/browser/web_contents.h"

namespace {

// Only the address serves, as the user data key; the value is never read.
const int kWindowKey = 0;

// The tab owns the holder, but the holder does not own the window.
class WindowHolder : public content::WebContents::Data {
 public:
  explicit WindowHolder(OmbrevanOfferBubbleWindow* window) : window_(window) {}
  OmbrevanOfferBubbleWindow* window() const { return window_; }

 private:
  OmbrevanOfferBubbleWindow* const window_;
};

}  // namespace

std::u16string GetOmbrevanOfferString(int id,
                                      const std::u16string& placeholder) {
  std::u16string text;
  switch (id) {
    case IDS_WELM_OMBREVAN_OFFER_TITLE:
      text = u"Sign in to Welm as $1?";
      break;
    case IDS_WELM_OMBREVAN_OFFER_TITLE_NO_NAME:
      text = u"Sign in to Welm with your Ombrevan account?";
      break;
    case IDS_WELM_OMBREVAN_OFFER_BODY:
      text =
          u"You are signed in to Ombrevan on the web. Sign in to Welm with "
          u"the same account to see it here too.";
      break;
    case IDS_WELM_OMBREVAN_OFFER_ACCEPT:
      text = u"Sign in";
      break;
    case IDS_WELM_OMBREVAN_OFFER_DECLINE:
      text = u"No thanks";
      break;
  }
  // The replacement is made once, so a name that itself contains "$1" stays as it is; "Ada" gives
  // "Sign in to Welm as Ada?". An unknown id leaves the text empty.
  const size_t at = text.find(u"$1");
  if (at != std::u16string::npos) {
    text.replace(at, 2, placeholder);
  }
  return text;
}

OmbrevanOfferDialogModel::OmbrevanOfferDialogModel() = default;
OmbrevanOfferDialogModel::OmbrevanOfferDialogModel(OmbrevanOfferDialogModel&&) =
    default;
OmbrevanOfferDialogModel& OmbrevanOfferDialogModel::operator=(
    OmbrevanOfferDialogModel&&) = default;
OmbrevanOfferDialogModel::~OmbrevanOfferDialogModel() = default;

OmbrevanOfferDialogModel BuildOmbrevanOfferDialogModel(
    const std::u16string& display_name,
    base::OnceClosure accept,
    base::OnceClosure decline) {
  OmbrevanOfferDialogModel model;
  model.title =
      display_name.empty()
          ? GetOmbrevanOfferString(IDS_WELM_OMBREVAN_OFFER_TITLE_NO_NAME)
          : GetOmbrevanOfferString(IDS_WELM_OMBREVAN_OFFER_TITLE, display_name);
  model.paragraph = GetOmbrevanOfferString(IDS_WELM_OMBREVAN_OFFER_BODY);
  model.ok_label = GetOmbrevanOfferString(IDS_WELM_OMBREVAN_OFFER_ACCEPT);
  model.cancel_label = GetOmbrevanOfferString(IDS_WELM_OMBREVAN_OFFER_DECLINE);
  model.ok_callback = std::move(accept);
  model.cancel_callback = std::move(decline);
  return model;
}

OmbrevanOfferBubble::OmbrevanOfferBubble(OmbrevanOfferDialogModel model)
    : model_(std::move(model)) {}

OmbrevanOfferBubble::~OmbrevanOfferBubble() = default;

void OmbrevanOfferBubble::Accept() {
  if (closed_) {
    return;
  }
  // The callback is moved out first, because Close resets both. It runs last and from a local
  // variable, so it may call back into the bubble, which is already closed, or even destroy it.
  base::OnceClosure callback = std::move(model_.ok_callback);
  Close();
  if (callback) {
    std::move(callback).Run();
  }
}

void OmbrevanOfferBubble::Decline() {
  // This also covers a click that follows an accept: the first answer has closed the bubble, and
  // the second does nothing.
  if (closed_) {
    return;
  }
  base::OnceClosure callback = std::move(model_.cancel_callback);
  Close();
  if (callback) {
    std::move(callback).Run();
  }
}

void OmbrevanOfferBubble::Dismiss() {
  Close();
}

void OmbrevanOfferBubble::OnTabWillDeactivate() {
  Close();
}

void OmbrevanOfferBubble::OnTabWillDetach() {
  Close();
}

// Calling this again has no effect. Resetting the callbacks frees what they hold at once, even if
// the window keeps the bubble longer.
void OmbrevanOfferBubble::Close() {
  closed_ = true;
  model_.ok_callback.Reset();
  model_.cancel_callback.Reset();
}

// static
void OmbrevanOfferBubbleWindow::SetForTab(content::WebContents* tab,
                                          OmbrevanOfferBubbleWindow* window) {
  // Null removes the entry, and another window replaces the old holder.
  tab->SetUserData(&kWindowKey,
                   window ? std::make_unique<WindowHolder>(window) : nullptr);
}

// static
OmbrevanOfferBubbleWindow* OmbrevanOfferBubbleWindow::FromTab(
    content::WebContents* tab) {
  // The cast holds because kWindowKey is visible only in this file, and SetForTab stores nothing
  // but a WindowHolder under it.
  auto* holder = static_cast<WindowHolder*>(tab->GetUserData(&kWindowKey));
  return holder ? holder->window() : nullptr;
}

bool ShowOmbrevanOfferBubble(content::WebContents* tab,
                             const std::u16string& display_name,
                             base::OnceClosure accept,
                             base::OnceClosure decline) {
  OmbrevanOfferBubbleWindow* window = OmbrevanOfferBubbleWindow::FromTab(tab);
  if (!window || !window->IsActiveTab(tab)) {
    VLOG(1) << "welm_ombrevan offer: tab not active";
    return false;
  }
  if (!window->IsLocationBarShown()) {
    VLOG(1) << "welm_ombrevan offer: no address bar to anchor to";
    return false;
  }
  // The callbacks are moved only here, after both checks; on an earlier return they are destroyed
  // with the parameters and never run.
  window->ShowBubble(
      std::make_unique<OmbrevanOfferBubble>(BuildOmbrevanOfferDialogModel(
          display_name, std::move(accept), std::move(decline))));
  return true;
}
