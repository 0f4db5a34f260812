/*
 * Mirrors a tab strip model into a TabStrip view. The strip holds only a number of tabs, so
 * inserts and removals are passed on as counts, while titles and the active state are read from
 * the model when the strip asks. The controller lives on the heap and deletes itself when the
 * strip is deleted; the model may go earlier.
 */
#include "chrome/browser/ui/views/tabs/browser_tab_strip_controller.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/views/tabs/tab_strip.h"
#include "content/public/browser/web_contents.h"

// static
void BrowserTabStripController::CreateForTabStrip(TabStripModel* model,
                                                  TabStrip* tab_strip) {
  CHECK(model);
  CHECK(tab_strip);
  // The constructor adds one tab view per model tab, so tabs already present would put the counts
  // out of step for good.
  CHECK_EQ(tab_strip->GetTabCount(), 0);
  // Owned by itself; deleted when the strip is.
  new BrowserTabStripController(model, tab_strip);
}

BrowserTabStripController::BrowserTabStripController(TabStripModel* model,
                                                     TabStrip* tab_strip)
    : tab_strip_(tab_strip), model_(model) {
  // Observing reports only later changes, so the existing tabs are added by hand first.
  for (int i = 0; i < model->count(); ++i) {
    tab_strip_->AddTab();
  }
  model_observation_.Observe(model);
  tab_strip_observation_.Observe(tab_strip);
  // The strip goes before this controller (which it deletes), so the callback
  // never outlives it.
  tab_strip_->SetTabPaintInfoCallback(base::BindRepeating(
      &BrowserTabStripController::GetTabPaintInfo, base::Unretained(this)));
}

TabStrip::TabPaintInfo BrowserTabStripController::GetTabPaintInfo(
    int index) const {
  // After the model has gone the strip can still ask, and gets an untitled, inactive tab.
  if (!model_ || index < 0 || index >= model_->count()) {
    return {};
  }
  content::WebContents* const contents = model_->GetWebContentsAt(index);
  std::u16string title = contents->GetTitle();
  if (title.empty()) {
    const GURL& url = contents->GetVisibleURL();
    title = base::UTF8ToUTF16(url.path() == "/" ? url.host()
                                                : url.host() + url.path());
  }
  return {std::move(title), index == model_->active_index()};
}

BrowserTabStripController::~BrowserTabStripController() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void BrowserTabStripController::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Changes that are neither inserts nor removals leave the number of tabs alone, so they need no
  // step here.
  if (const TabStripModelChange::Insert* insert = change.GetInsert()) {
    for (size_t i = 0; i < insert->contents.size(); ++i) {
      tab_strip_->AddTab();
    }
  } else if (const TabStripModelChange::Remove* remove = change.GetRemove()) {
    // The model does not say how a close was asked for; only a close by mouse
    // keeps the tab widths.
    for (size_t i = 0; i < remove->contents.size(); ++i) {
      tab_strip_->CloseTab(/*by_mouse=*/false);
    }
  }
}

void BrowserTabStripController::OnTabStripModelDestroyed(
    TabStripModel* tab_strip_model) {
  // Stops observing while the model still exists; the strip keeps its tab count.
  model_observation_.Reset();
  model_ = nullptr;
}

void BrowserTabStripController::OnViewIsDeleting(views::View* observed_view) {
  tab_strip_observation_.Reset();
  // No member may be touched after this.
  delete this;
}
