// Stand-in for the platform's BrowserTabStripController: keeps a browser
// window's TabStrip view in step with the window's TabStripModel, one tab
// view for every tab of the model. It goes with the tab strip (the platform's
// strip owns its controller; the stand-in strip has no slot for one, so the
// controller watches the strip and deletes itself with it). UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_TABS_BROWSER_TAB_STRIP_CONTROLLER_H_
#define CHROME_BROWSER_UI_VIEWS_TABS_BROWSER_TAB_STRIP_CONTROLLER_H_

#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "chrome/browser/ui/views/tabs/tab_strip.h"
#include "ui/views/view.h"
#include "ui/views/view_observer.h"


class BrowserTabStripController : public TabStripModelObserver,
                                  public views::ViewObserver {
 public:
  // Gives `tab_strip` (which must be empty) the tabs of `model` and keeps
  // them in step until the strip goes.
  static void CreateForTabStrip(TabStripModel* model, TabStrip* tab_strip);

  BrowserTabStripController(const BrowserTabStripController&) = delete;
  BrowserTabStripController& operator=(const BrowserTabStripController&) =
      delete;
  ~BrowserTabStripController() override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;
  void OnTabStripModelDestroyed(TabStripModel* tab_strip_model) override;

  // views::ViewObserver:
  void OnViewIsDeleting(views::View* observed_view) override;

 private:
  BrowserTabStripController(TabStripModel* model, TabStrip* tab_strip);
  // The title (the page's, else its URL) and whether it is the active tab.
  TabStrip::TabPaintInfo GetTabPaintInfo(int index) const;

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ptr<TabStrip> tab_strip_;
  // Null once the model goes.
  raw_ptr<TabStripModel> model_;
  base::ScopedObservation<TabStripModel, TabStripModelObserver>
      model_observation_{this};
  base::ScopedObservation<views::View, views::ViewObserver>
      tab_strip_observation_{this};
};

#endif  // CHROME_BROWSER_UI_VIEWS_TABS_BROWSER_TAB_STRIP_CONTROLLER_H_
