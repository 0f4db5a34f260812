#include "chrome/browser/ui/views/tabs/browser_tab_strip_controller.h"

#include "base/check.h"
#include "chrome/browser/ui/views/tabs/tab_strip.h"

// static
void BrowserTabStripController::CreateForTabStrip(TabStripModel* model,
                                                  TabStrip* tab_strip) {
  CHECK(model);
  CHECK(tab_strip);
  CHECK_EQ(tab_strip->GetTabCount(), 0);
  // Owned by itself; deleted when the strip is.
  new BrowserTabStripController(model, tab_strip);
}

BrowserTabStripController::BrowserTabStripController(TabStripModel* model,
                                                     TabStrip* tab_strip)
    : tab_strip_(tab_strip) {
  for (int i = 0; i < model->count(); ++i) {
    tab_strip_->AddTab();
  }
  model_observation_.Observe(model);
  tab_strip_observation_.Observe(tab_strip);
}

BrowserTabStripController::~BrowserTabStripController() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void BrowserTabStripController::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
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
  model_observation_.Reset();
}

void BrowserTabStripController::OnViewIsDeleting(views::View* observed_view) {
  tab_strip_observation_.Reset();
  delete this;
}
