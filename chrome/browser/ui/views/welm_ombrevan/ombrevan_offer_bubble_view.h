// The sign-in offer's bubble in a browser window: OmbrevanOfferBubbleView
// shows the offer's dialog model (title, paragraph, accept and decline
// buttons), and OmbrevanOfferBubbleHost is the window's side of the offer.
// The host belongs to the BrowserView of a normal window: it registers itself
// as the offer window of each of the window's tabs, hosts a shown offer in a
// bubble widget anchored to the location bar, and closes that bubble
// unanswered when its tab stops being the active tab or leaves the window.
// UI thread.
#ifndef CHROME_BROWSER_UI_VIEWS_WELM_OMBREVAN_OMBREVAN_OFFER_BUBBLE_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_WELM_OMBREVAN_OMBREVAN_OFFER_BUBBLE_VIEW_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "chrome/browser/welm_ombrevan/ombrevan_offer_bubble.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/views/view.h"

class BrowserView;

namespace views {
class Label;
class MdTextButton;
class Widget;
}  // namespace views

class OmbrevanOfferBubbleView : public views::View {
  METADATA_HEADER(OmbrevanOfferBubbleView, views::View)

 public:
  static constexpr int kWidth = 320;

  // `close` closes the bubble's widget after an answer.
  OmbrevanOfferBubbleView(std::unique_ptr<OmbrevanOfferBubble> bubble,
                          base::RepeatingClosure close);
  OmbrevanOfferBubbleView(const OmbrevanOfferBubbleView&) = delete;
  OmbrevanOfferBubbleView& operator=(const OmbrevanOfferBubbleView&) = delete;
  ~OmbrevanOfferBubbleView() override;

  OmbrevanOfferBubble* bubble() const { return bubble_.get(); }
  views::Label* title() const { return title_; }
  views::Label* paragraph() const { return paragraph_; }
  views::MdTextButton* ok_button() const { return ok_button_; }
  views::MdTextButton* cancel_button() const { return cancel_button_; }

 private:
  void OnOk();
  void OnCancel();

  std::unique_ptr<OmbrevanOfferBubble> bubble_;
  base::RepeatingClosure close_;
  raw_ptr<views::Label> title_ = nullptr;
  raw_ptr<views::Label> paragraph_ = nullptr;
  raw_ptr<views::MdTextButton> ok_button_ = nullptr;
  raw_ptr<views::MdTextButton> cancel_button_ = nullptr;
};

class OmbrevanOfferBubbleHost : public OmbrevanOfferBubbleWindow,
                                public TabStripModelObserver {
 public:
  // `browser_view` must be in its widget and outlive the host.
  explicit OmbrevanOfferBubbleHost(BrowserView* browser_view);
  OmbrevanOfferBubbleHost(const OmbrevanOfferBubbleHost&) = delete;
  OmbrevanOfferBubbleHost& operator=(const OmbrevanOfferBubbleHost&) = delete;
  ~OmbrevanOfferBubbleHost() override;

  // The shown bubble's widget and view; null while none is shown.
  views::Widget* bubble_widget() const { return bubble_widget_; }
  OmbrevanOfferBubbleView* bubble_view() const;

  // OmbrevanOfferBubbleWindow:
  bool IsActiveTab(const content::WebContents* tab) const override;
  bool IsLocationBarShown() const override;
  void ShowBubble(std::unique_ptr<OmbrevanOfferBubble> bubble) override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;

 private:
  class WidgetWatcher;

  views::View* location_bar() const;
  void Register(content::WebContents* tab);
  void Unregister(content::WebContents* tab);
  // The bubble's tab stops being the active tab or leaves the window.
  void CloseForTab(bool detached);
  void CloseBubble();
  void OnBubbleWidgetDestroyed(views::Widget* widget);

  const raw_ptr<BrowserView> browser_view_;
  raw_ptr<views::Widget> bubble_widget_ = nullptr;
  raw_ptr<content::WebContents> bubble_tab_ = nullptr;
  base::ScopedObservation<TabStripModel, TabStripModelObserver>
      tab_strip_observation_{this};
  base::WeakPtrFactory<OmbrevanOfferBubbleHost> weak_factory_{this};
};

#endif  // CHROME_BROWSER_UI_VIEWS_WELM_OMBREVAN_OMBREVAN_OFFER_BUBBLE_VIEW_H_
