/*
 * Builds the panel's child views once, then keeps the row list in step with a CaptionHistory.
 * UpdateFromHistory drops rows whose ids are gone, rewrites those with a new revision, puts new
 * ones above the live label and refreshes the draft. Scrolling shares follow_, unseen_ and
 * last_scroll_y_ with it: OnContentsScrolled decides whether the list follows its end, and the
 * next update either scrolls down or adds to the unseen count that the jump button shows. Rows are
 * matched by id and revision alone, so ClearRows has to come between updates from two histories
 * whose ids may overlap.
 */
#include "chrome/browser/ui/views/welm_captions/caption_history_view.h"

#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "chrome/browser/welm_captions/caption_history.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/base/models/image_model.h"
#include "ui/color/color_id.h"
#include "ui/gfx/font.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/geometry/insets.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/text_constants.h"
#include "ui/views/background.h"
#include "ui/views/border.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/controls/button/image_button.h"
#include "ui/views/controls/button/md_text_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/scroll_view.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/vector_icons.h"
#include "ui/views/widget/widget.h"

namespace welm_captions {

namespace {

// Within this distance of the end the list counts as scrolled to its end.
constexpr int kEndSlack = 4;
constexpr int kCloseIconSize = 16;
constexpr float kNoticeCornerRadius = 6.0f;
// A delta on the label's own font size, not an absolute size.
constexpr int kSmallerFont = -2;

std::unique_ptr<views::Label> MakeLabel(const std::u16string& text,
                                        bool multi_line,
                                        gfx::HorizontalAlignment alignment,
                                        ui::ColorId color) {
  auto label = std::make_unique<views::Label>(text);
  label->SetMultiLine(multi_line);
  label->SetHorizontalAlignment(alignment);
  label->SetEnabledColor(color);
  return label;
}

void MakeSmaller(views::Label* label) {
  label->SetFontList(label->font_list().DeriveWithSizeDelta(kSmallerFont));
}

// A caption or marker row: the line along its top edge separates rows.
std::unique_ptr<views::View> MakeRowView() {
  auto row = std::make_unique<views::View>();
  row->SetLayoutManager(std::make_unique<views::BoxLayout>(
                            views::BoxLayout::Orientation::kVertical,
                            gfx::Insets::TLBR(5, 0, 5, 0)))
      ->SetCrossAxisAlignment(views::BoxLayout::CrossAxisAlignment::kStretch);
  // Drawn on the top edge only, so neighbouring rows share one line.
  row->SetBorder(views::CreateSolidSidedBorder(gfx::Insets::TLBR(1, 0, 0, 0),
                                               ui::kColorSeparator));
  return row;
}

// Every kind other than kNewStreamMarker gets the resumed text, so a further marker kind would
// need its own case here. The caller has already ruled out kCaption.
std::u16string MarkerText(int32_t kind) {
  return l10n_util::GetStringUTF16(kind == CaptionHistory::kNewStreamMarker
                                       ? IDS_WELM_CAPTION_HISTORY_NEW_STREAM
                                       : IDS_WELM_CAPTION_HISTORY_RESUMED);
}

}  // namespace

// Merges the lists in one pass; the cursor into b only moves forward, so the cost is linear in
// both lengths. With a = {1, 2, 3, 5} and b = {2, 3, 4}, id 1 stops at 2 and is kept, 2 and 3 meet
// their equals and are left out, and 5 runs the cursor off the end and is kept: {1, 5}.
std::vector<int64_t> SortedIdDifference(const std::vector<int64_t>& a,
                                        const std::vector<int64_t>& b) {
  std::vector<int64_t> result;
  auto cursor = b.begin();
  for (int64_t id : a) {
    // Order is that of the unsigned values: -1 becomes the largest 64-bit value and sorts after
    // every non-negative id. With input not ascending in this order the cursor could pass a match.
    const uint64_t key = static_cast<uint64_t>(id);
    while (cursor != b.end() && static_cast<uint64_t>(*cursor) < key) {
      ++cursor;
    }
    if (cursor == b.end() || static_cast<uint64_t>(*cursor) != key) {
      result.push_back(id);
    }
  }
  return result;
}

// Children are added from top to bottom: header, notice, trimmed note, scroll view, jump button.
// The header buttons hold the delegate unretained, so it must outlive them.
WelmCaptionHistoryView::WelmCaptionHistoryView(Delegate* delegate)
    : delegate_(delegate) {
  // Has to come first: the labels and buttons below look up their texts while they are built.
  AddCaptionHistoryStrings();
  SetLayoutManager(std::make_unique<views::BoxLayout>(
                       views::BoxLayout::Orientation::kVertical,
                       gfx::Insets::TLBR(10, 12, 10, 12), 6))
      ->SetCrossAxisAlignment(views::BoxLayout::CrossAxisAlignment::kStretch);
  SetBackground(views::CreateSolidBackground(ui::kColorDialogBackground));

  auto* header = AddChildView(std::make_unique<views::View>());
  auto* header_layout =
      header->SetLayoutManager(std::make_unique<views::BoxLayout>(
          views::BoxLayout::Orientation::kHorizontal, gfx::Insets(), 6));
  header_layout->SetCrossAxisAlignment(
      views::BoxLayout::CrossAxisAlignment::kCenter);
  title_label_ = header->AddChildView(MakeLabel(
      std::u16string(), false, gfx::ALIGN_LEFT, ui::kColorLabelForeground));
  title_label_->SetElideBehavior(gfx::ELIDE_TAIL);
  title_label_->SetFontList(
      title_label_->font_list().DeriveWithWeight(gfx::Font::Weight::SEMIBOLD));
  // The title takes the spare width, which pushes the buttons to the far edge; a title too long
  // for it is elided at its tail.
  header_layout->SetFlexForView(title_label_, 1);
  header->AddChildView(std::make_unique<views::MdTextButton>(
      base::BindRepeating(&Delegate::OnCopyHistoryPressed,
                          base::Unretained(delegate_)),
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_HISTORY_COPY)));
  auto* close_button = header->AddChildView(
      std::make_unique<views::ImageButton>(base::BindRepeating(
          &Delegate::OnCloseHistoryPressed, base::Unretained(delegate_))));
  close_button->SetImageModel(
      views::Button::STATE_NORMAL,
      ui::ImageModel::FromVectorIcon(views::kCloseIcon, ui::kColorIcon,
                                     kCloseIconSize));
  close_button->SetImageModel(
      views::Button::STATE_DISABLED,
      ui::ImageModel::FromVectorIcon(views::kCloseIcon, ui::kColorIconDisabled,
                                     kCloseIconSize));
  close_button->SetImageModel(
      views::Button::STATE_HOVERED,
      ui::ImageModel::FromVectorIcon(views::kCloseIcon, ui::kColorIconHovered,
                                     kCloseIconSize));
  const std::u16string close_text =
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_HISTORY_CLOSE);
  close_button->SetTooltipText(close_text);
  close_button->SetAccessibleName(close_text);

  notice_label_ = AddChildView(MakeLabel(
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_HISTORY_CAPTIONS_OFF), true,
      gfx::ALIGN_LEFT, ui::kColorLabelForegroundSecondary));
  notice_label_->SetBackground(views::CreateRoundedRectBackground(
      ui::kColorSubtleEmphasisBackground, kNoticeCornerRadius));
  notice_label_->SetBorder(
      views::CreateEmptyBorder(gfx::Insets::TLBR(3, 8, 3, 8)));
  // Nothing else in this class changes the notice's visibility; that is left to callers of
  // notice_label(), and ClearRows keeps it as it is.
  notice_label_->SetVisible(false);

  trimmed_label_ = AddChildView(
      MakeLabel(l10n_util::GetStringUTF16(IDS_WELM_CAPTION_HISTORY_TRIMMED),
                false, gfx::ALIGN_LEFT, ui::kColorLabelForegroundSecondary));
  trimmed_label_->SetVisible(false);

  scroll_view_ = AddChildView(std::make_unique<views::ScrollView>());
  // Without sideways scrolling the contents keep to the viewport's width, so long captions wrap
  // and make the list taller.
  scroll_view_->SetHorizontalScrollBarMode(
      views::ScrollView::ScrollBarMode::kDisabled);
  // Unbounded: the list takes the height it needs, up to what the flex gives.
  scroll_view_->ClipHeightTo(0, std::numeric_limits<int>::max());
  scroll_view_->SetBackgroundColor(std::nullopt);
  static_cast<views::BoxLayout*>(GetLayoutManager())
      ->SetFlexForView(scroll_view_, 1);
  contents_ = scroll_view_->SetContents(std::make_unique<views::View>());
  contents_
      ->SetLayoutManager(std::make_unique<views::BoxLayout>(
          views::BoxLayout::Orientation::kVertical))
      ->SetCrossAxisAlignment(views::BoxLayout::CrossAxisAlignment::kStretch);
  // Must stay the last child of the list, because new rows are inserted at the index just before
  // it. While hidden it takes no room but still holds that place.
  live_label_ = contents_->AddChildView(
      MakeLabel(std::u16string(), true, gfx::ALIGN_LEFT,
                ui::kColorLabelForegroundSecondary));
  live_label_->SetBorder(
      views::CreateEmptyBorder(gfx::Insets::TLBR(5, 0, 5, 0)));
  live_label_->SetVisible(false);
  // Callbacks end when the subscription is destroyed or replaced, so it is kept in a member.
  scroll_subscription_ = scroll_view_->AddContentsScrolledCallback(
      base::BindRepeating(&WelmCaptionHistoryView::OnContentsScrolled,
                          base::Unretained(this)));

  jump_button_ = AddChildView(std::make_unique<views::MdTextButton>(
      base::BindRepeating(&WelmCaptionHistoryView::OnJumpPressed,
                          base::Unretained(this)),
      std::u16string()));
  jump_button_->SetStyle(ui::ButtonStyle::kProminent);
  jump_button_->SetVisible(false);
}

WelmCaptionHistoryView::~WelmCaptionHistoryView() {
  // The scroll view's callbacks must not reach a half-destroyed view.
  scroll_subscription_ = {};
}

void WelmCaptionHistoryView::SetTitle(const std::u16string& tab_title) {
  title_label_->SetText(
      l10n_util::GetStringFUTF16(IDS_WELM_CAPTION_HISTORY_TITLE, tab_title));
}

std::u16string WelmCaptionHistoryView::title_text() const {
  return title_label_->GetText();
}

// With rows 1, 2, 3 and entries 3, 4, rows 1 and 2 go, row 3 stays the same view object, row 4 is
// added, and the unseen count rises by one if the list is not following. New entries are expected
// after those already shown, since a new row goes to the end of the list whatever its id.
void WelmCaptionHistoryView::UpdateFromHistory(const CaptionHistory& history) {
  const auto& entries = history.entries();

  std::vector<int64_t> shown;
  shown.reserve(rows_.size());
  for (const auto& [id, row] : rows_) {
    shown.push_back(id);
  }
  std::vector<int64_t> current;
  current.reserve(entries.size());
  for (const CaptionHistory::Entry& entry : entries) {
    current.push_back(entry.id);
  }
  // Each id reported here was read from rows_ above, so find() cannot miss.
  for (int64_t id : SortedIdDifference(shown, current)) {
    auto it = rows_.find(id);
    RemoveRow(it->second);
    rows_.erase(it);
  }

  int added = 0;
  for (const CaptionHistory::Entry& entry : entries) {
    auto it = rows_.find(entry.id);
    if (it != rows_.end()) {
      HistoryRow& row = it->second;
      // An equal revision means this content is already in the labels, so they are left untouched.
      if (row.revision == entry.revision) {
        continue;
      }
      row.revision = entry.revision;
      // A marker row has no source label and nothing to rewrite. In a caption row the time label
      // stays as it was set when the row was made.
      if (row.source) {
        row.source->SetText(entry.text);
        row.translation->SetText(entry.translation);
        row.translation->SetVisible(!entry.translation.empty());
      }
      continue;
    }

    std::unique_ptr<views::View> row_view = MakeRowView();
    HistoryRow row;
    row.revision = entry.revision;
    if (entry.kind == CaptionHistory::kCaption) {
      views::Label* time = row_view->AddChildView(
          MakeLabel(FormatElapsed(entry.elapsed), false, gfx::ALIGN_LEFT,
                    ui::kColorLabelForegroundSecondary));
      MakeSmaller(time);
      row.source = row_view->AddChildView(MakeLabel(
          entry.text, true, gfx::ALIGN_LEFT, ui::kColorLabelForeground));
      row.translation = row_view->AddChildView(
          MakeLabel(entry.translation, true, gfx::ALIGN_LEFT,
                    ui::kColorButtonBackgroundProminent));
      // The label exists even without a translation, so a later revision only has to fill and show
      // it; hidden, it leaves no gap.
      row.translation->SetVisible(!entry.translation.empty());
    } else {
      views::Label* marker = row_view->AddChildView(
          MakeLabel(MarkerText(entry.kind), false, gfx::ALIGN_CENTER,
                    ui::kColorLabelForegroundSecondary));
      MakeSmaller(marker);
    }
    // Rows stay in history order above the live label.
    row.view = contents_->AddChildViewAt(std::move(row_view),
                                         contents_->children().size() - 1);
    // The map keeps plain pointers; the view tree owns the row and its labels.
    rows_.emplace(entry.id, row);
    ++added;
  }

  const std::u16string& draft = history.draft_text();
  // Visibility depends on the draft alone: a translation without a draft is not shown.
  live_label_->SetVisible(!draft.empty());
  if (history.draft_translation().empty()) {
    live_label_->SetText(draft);
  } else {
    live_label_->SetText(draft + u"\n" + history.draft_translation());
  }

  trimmed_label_->SetVisible(history.trimmed());

  // A following list brings new rows into view at once, so only a list left scrolled up collects a
  // count.
  if (!follow_) {
    unseen_ += added;
  }

  // Comes before ScrollToEnd(), whose forced layout has to measure the rows changed above.
  InvalidateLayout();
  if (follow_) {
    ScrollToEnd();
  }
  UpdateJumpButton();
}

// Following is switched back on so that the next update scrolls to the newest row. The live label
// is only hidden; its old text is overwritten by that update. The title stays.
void WelmCaptionHistoryView::ClearRows() {
  for (const auto& [id, row] : rows_) {
    RemoveRow(row);
  }
  rows_.clear();
  follow_ = true;
  unseen_ = 0;
  last_scroll_y_ = 0;
  live_label_->SetVisible(false);
  trimmed_label_->SetVisible(false);
  UpdateJumpButton();
  InvalidateLayout();
}

views::View* WelmCaptionHistoryView::row_for_testing(int64_t id) const {
  auto it = rows_.find(id);
  return it == rows_.end() ? nullptr : it->second.view;
}

// With contents 600 high and a viewport of 200, y = 396 sums to 600 and counts as the end, while y
// = 395 sums to 599 and does not. The end is tested first, so a small upward move that stays
// within the slack keeps the list following.
void WelmCaptionHistoryView::OnContentsScrolled() {
  const gfx::Rect visible = scroll_view_->GetVisibleRect();
  const int y = visible.y();
  if (y + visible.height() + kEndSlack >= contents_->height()) {
    follow_ = true;
    unseen_ = 0;
  } else if (y < last_scroll_y_) {
    // Only an upward move stops following. Contents that grow below a followed list, or a downward
    // move short of the end, leave follow_ and the count as they were.
    follow_ = false;
  }
  last_scroll_y_ = y;
  UpdateJumpButton();
}

void WelmCaptionHistoryView::OnJumpPressed() {
  follow_ = true;
  unseen_ = 0;
  // Taken before the jump, so the scroll events it causes are compared with the present position
  // and read as downward moves.
  last_scroll_y_ = scroll_view_->GetVisibleRect().y();
  ScrollToEnd();
  UpdateJumpButton();
}

// Has to run after each change to follow_ or unseen_. The text is set only when the button is to
// be shown, so a hidden button may carry an old count.
void WelmCaptionHistoryView::UpdateJumpButton() {
  const bool show = !follow_ && unseen_ > 0;
  if (show) {
    jump_button_->SetText(l10n_util::GetStringFUTF16(
        IDS_WELM_CAPTION_HISTORY_UNSEEN, base::NumberToString16(unseen_)));
  }
  // Showing or hiding the button changes the height left for the scroll view, hence the new
  // layout.
  if (jump_button_->GetVisible() != show) {
    jump_button_->SetVisible(show);
    InvalidateLayout();
  }
}

void WelmCaptionHistoryView::ScrollToEnd() {
  // Lay out now so that the contents' height includes the newest rows.
  if (views::Widget* widget = GetWidget()) {
    // Outside a widget this step is skipped, and the scroll below works with the height of the
    // last layout.
    widget->GetRootView()->DeprecatedLayoutImmediately();
  }
  // A single pixel on the bottom line is enough: bringing it into view from above moves the
  // viewport down to the end.
  contents_->ScrollRectToVisible(
      gfx::Rect(0, contents_->height() - 1, 1, 1));
}

// Leaves rows_ alone: the caller must drop the map entry next, as its pointers no longer refer to
// live views.
void WelmCaptionHistoryView::RemoveRow(const HistoryRow& row) {
  // Destroys the row view with its labels.
  contents_->RemoveChildViewAndDelete(row.view);
}

BEGIN_METADATA(WelmCaptionHistoryView)
END_METADATA

}  // namespace welm_captions
