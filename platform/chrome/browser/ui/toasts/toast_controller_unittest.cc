/*
 * Tests the toast controller against a small registry of two toasts and a mock clock. Each toast
 * made by Params carries a numeric tag, which its close callback appends to closed_, so the tests
 * can check which toasts closed and in what order. The action callback records the window it was
 * given and, when show_on_action_ is set, shows a second toast from inside the action.
 */
#include "chrome/browser/ui/toasts/toast_controller.h"

#include <memory>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/toasts/api/toast_registry.h"
#include "chrome/browser/ui/toasts/api/toast_specification.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "ui/base/l10n/l10n_util.h"

namespace {

constexpr int kBodyId = 990001;
constexpr int kActionId = 990002;

class ToastControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    l10n_util::AddLocalizedStringResource(kBodyId, u"Copied $1");
    l10n_util::AddLocalizedStringResource(kActionId, u"Undo");
    // The link toast has both an action and a close button, while the image toast below has
    // neither, which gives the tests one toast for each timeout. Registering after the controller
    // was made works because it looks ids up when a toast is shown.
    registry_.RegisterToast(
        ToastId::kLinkCopied,
        ToastSpecification::Builder(0, kBodyId)
            .AddActionButton(kActionId,
                             base::BindRepeating(&ToastControllerTest::OnAction,
                                                 base::Unretained(this)))
            .AddCloseButton()
            .Build());
    registry_.RegisterToast(ToastId::kImageCopied,
                            ToastSpecification::Builder(0, kBodyId).Build());
  }

  ToastParams Params(ToastId id, int tag) {
    ToastParams params(id);
    // The callback holds a pointer to closed_, so the vector must still exist when the last toast
    // closes.
    params.toast_close_callback = base::BindOnce(
        [](std::vector<int>* closed, int tag) { closed->push_back(tag); },
        &closed_, tag);
    return params;
  }

  void OnAction(Browser* browser) {
    action_browsers_.push_back(browser);
    if (show_on_action_) {
      // Tag 9 marks the toast shown from within the action.
      controller_->MaybeShowToast(Params(ToastId::kImageCopied, 9));
    }
  }

  // Declared first, so that the mock clock exists before the controller's timer and is destroyed
  // after it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Outlive the controller, whose end closes its toast.
  std::vector<int> closed_;
  std::vector<Browser*> action_browsers_;
  bool show_on_action_ = false;
  Profile profile_{base::FilePath(), nullptr, nullptr};
  std::unique_ptr<Browser> browser_ =
      Browser::Create(Browser::CreateParams(&profile_, true));
  // Declared before the controller, which keeps a pointer to it and must be destroyed first.
  ToastRegistry registry_;
  std::unique_ptr<ToastController> controller_ =
      std::make_unique<ToastController>(browser_.get(), &registry_);
};

TEST_F(ToastControllerTest, UnregisteredToastIsRefusedAndClosed) {
  // SetUp does not register this id, so the controller refuses it but still runs the callback,
  // leaving tag 1 in closed_.
  EXPECT_FALSE(
      controller_->MaybeShowToast(Params(ToastId::kAddedToReadingList, 1)));
  EXPECT_FALSE(controller_->IsShowingToast());
  EXPECT_EQ(closed_, std::vector<int>{1});
}

TEST_F(ToastControllerTest, ShowsOneToastAtATime) {
  ToastParams params = Params(ToastId::kLinkCopied, 1);
  // Replaces $1 in the body text, giving "Copied link".
  params.body_string_replacement_params = {u"link"};
  ASSERT_TRUE(controller_->MaybeShowToast(std::move(params)));
  EXPECT_EQ(controller_->GetCurrentToastId(), ToastId::kLinkCopied);
  EXPECT_EQ(controller_->GetCurrentBodyText(), u"Copied link");
  EXPECT_EQ(controller_->GetCurrentActionButtonText(), u"Undo");

  // Showing toast 2 closes toast 1 first, so closed_ already holds 1 while toast 2 is up.
  ASSERT_TRUE(controller_->MaybeShowToast(Params(ToastId::kImageCopied, 2)));
  EXPECT_EQ(closed_, std::vector<int>{1});
  EXPECT_EQ(controller_->GetCurrentActionButtonText(), u"");
  controller_->OnCloseButtonPressed();
  EXPECT_EQ(closed_, (std::vector<int>{1, 2}));
  EXPECT_FALSE(controller_->IsShowingToast());
}

TEST_F(ToastControllerTest, TimesOut) {
  controller_->MaybeShowToast(Params(ToastId::kImageCopied, 1));
  // Stops at 7,999 ms, just short of the 8-second limit; the next millisecond reaches it.
  task_environment_.FastForwardBy(ToastController::kToastDefaultTimeout -
                                  base::Milliseconds(1));
  EXPECT_TRUE(controller_->IsShowingToast());
  task_environment_.FastForwardBy(base::Milliseconds(1));
  EXPECT_FALSE(controller_->IsShowingToast());

  // A toast with an action stays longer.
  controller_->MaybeShowToast(Params(ToastId::kLinkCopied, 2));
  // At 8 seconds the link toast must still show, as its limit is 30. The next step brings the
  // total to 38 seconds, past that limit.
  task_environment_.FastForwardBy(ToastController::kToastDefaultTimeout);
  EXPECT_TRUE(controller_->IsShowingToast());
  task_environment_.FastForwardBy(ToastController::kToastWithActionTimeout);
  EXPECT_EQ(closed_, (std::vector<int>{1, 2}));
}

TEST_F(ToastControllerTest, ActionRunsForTheWindowBeforeTheToastCloses) {
  controller_->MaybeShowToast(Params(ToastId::kLinkCopied, 1));
  controller_->OnActionButtonPressed();
  EXPECT_EQ(action_browsers_, std::vector<Browser*>{browser_.get()});
  EXPECT_EQ(closed_, std::vector<int>{1});
  EXPECT_FALSE(controller_->IsShowingToast());

  // An action that shows another toast keeps it.
  show_on_action_ = true;
  // Toast 2 is the second shown; its action shows toast 9 as the third, which closes toast 2. The
  // changed count then keeps the controller from closing toast 9, so closed_ ends as 1, 2 without
  // a 9.
  controller_->MaybeShowToast(Params(ToastId::kLinkCopied, 2));
  controller_->OnActionButtonPressed();
  EXPECT_EQ(controller_->GetCurrentToastId(), ToastId::kImageCopied);
  EXPECT_EQ(closed_, (std::vector<int>{1, 2}));

  // No action button: nothing happens.
  controller_->OnActionButtonPressed();
  EXPECT_TRUE(controller_->IsShowingToast());
}

TEST_F(ToastControllerTest, WindowEndClosesTheToast) {
  controller_->MaybeShowToast(Params(ToastId::kLinkCopied, 1));
  // Destroying the controller stands for the window's end; its destructor must run the callback of
  // the open toast.
  controller_.reset();
  EXPECT_EQ(closed_, std::vector<int>{1});
}

}  // namespace
