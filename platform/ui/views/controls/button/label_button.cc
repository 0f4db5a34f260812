/*
 * Places an image view and a label side by side in one button and restyles both as the button's
 * state changes. Images and text colours are kept per state; their setters and StateChanged go
 * through UpdateImage or UpdateTextColor, which push the value for the current state into the
 * child views. CalculatePreferredSize and Layout both work from the children's preferred sizes and
 * must agree on when the spacing counts.
 */
#include "ui/views/controls/button/label_button.h"

#include <algorithm>
#include <memory>

#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/views/border.h"
#include "ui/views/controls/image_view.h"

namespace views {

LabelButton::LabelButton(PressedCallback callback,
                         const std::u16string& text,
                         int button_context)
    : Button(std::move(callback)) {
  // The view tree owns both children. They must exist before UpdateTextColor runs below, since it
  // writes to the label.
  image_ = AddChildView(std::make_unique<ImageView>());
  label_ = AddChildView(std::make_unique<Label>(text, button_context));
  label_->SetHorizontalAlignment(gfx::ALIGN_LEFT);
  SetBorder(CreateEmptyBorder(kDefaultBorderInsets));
  SetAccessibleName(text);
  UpdateTextColor();
}

LabelButton::~LabelButton() = default;

void LabelButton::SetText(const std::u16string& text) {
  if (text == label_->GetText()) {
    return;
  }
  label_->SetText(text);
  SetAccessibleName(text);
  PreferredSizeChanged();
}

const std::u16string& LabelButton::GetText() const {
  return label_->GetText();
}

void LabelButton::SetImageModel(
    ButtonState state,
    const std::optional<ui::ImageModel>& image_model) {
  images_[state] = image_model;
  UpdateImage();
}

// Falls back to the normal image when the state's own is unset or empty, and to an empty model
// when there is no normal image either. HasImage applies no such fallback.
ui::ImageModel LabelButton::GetImageModel(ButtonState state) const {
  if (images_[state] && !images_[state]->IsEmpty()) {
    return *images_[state];
  }
  return images_[STATE_NORMAL].value_or(ui::ImageModel());
}

bool LabelButton::HasImage(ButtonState state) const {
  return images_[state].has_value() && !images_[state]->IsEmpty();
}

void LabelButton::SetTextColor(ButtonState state, ui::ColorVariant color) {
  text_colors_[state] = color;
  UpdateTextColor();
}

void LabelButton::SetEnabledTextColors(std::optional<ui::ColorVariant> color) {
  // The disabled colour is left alone. Passing nullopt clears these three, so UpdateTextColor goes
  // back to its default for them.
  for (ButtonState state : {STATE_NORMAL, STATE_HOVERED, STATE_PRESSED}) {
    text_colors_[state] = color;
  }
  UpdateTextColor();
}

std::optional<ui::ColorVariant> LabelButton::GetTextColor(
    ButtonState state) const {
  return text_colors_[state];
}

SkColor LabelButton::GetCurrentTextColor() const {
  return label_->GetEnabledColor();
}

void LabelButton::SetHorizontalAlignment(gfx::HorizontalAlignment alignment) {
  horizontal_alignment_ = alignment;
  InvalidateLayout();
}

void LabelButton::SetMinSize(const gfx::Size& min_size) {
  min_size_ = min_size;
  PreferredSizeChanged();
}

void LabelButton::SetMaxSize(const gfx::Size& max_size) {
  max_size_ = max_size;
  PreferredSizeChanged();
}

void LabelButton::SetImageLabelSpacing(int spacing) {
  image_label_spacing_ = spacing;
  PreferredSizeChanged();
}

gfx::Size LabelButton::CalculatePreferredSize(
    const SizeBounds& available_size) const {
  const gfx::Size image = image_->GetPreferredSize();
  const gfx::Size label = label_->GetPreferredSize();
  int width = image.width() + label.width();
  if (!image.IsEmpty() && !label_->GetText().empty()) {
    width += image_label_spacing_;
  }
  gfx::Size size(width, std::max(image.height(), label.height()));
  const gfx::Insets insets = GetInsets();
  size.Enlarge(insets.width(), insets.height());
  // The minimum is applied before the maximum, so the maximum wins where they conflict; a maximum
  // of 0 on an axis means no limit. With a 16x16 image, a 40x15 label and the default spacing and
  // border, the size is 16 + 40 + 8 + 12 = 76 by 16 + 10 = 26.
  size.SetToMax(min_size_);
  if (max_size_.width() > 0) {
    size.set_width(std::min(size.width(), max_size_.width()));
  }
  if (max_size_.height() > 0) {
    size.set_height(std::min(size.height(), max_size_.height()));
  }
  return size;
}

void LabelButton::Layout(PassKey) {
  const gfx::Rect contents = GetContentsBounds();
  const gfx::Size image = image_->GetPreferredSize();
  const int spacing =
      !image.IsEmpty() && !label_->GetText().empty() ? image_label_spacing_ : 0;
  // The image keeps its full width and the label gives way: in contents 50 wide, a 16 wide image
  // and 8 of spacing leave 26 for a label that wants 40. The inner max keeps the upper bound from
  // falling below 0, as std::clamp requires.
  const int label_width =
      std::clamp(label_->GetPreferredSize().width(), 0,
                 std::max(contents.width() - image.width() - spacing, 0));
  const int content_width = image.width() + spacing + label_width;
  int x = contents.x();
  if (horizontal_alignment_ == gfx::ALIGN_CENTER) {
    // With 100 available and 64 used, centring shifts by 18 and right alignment by 36. Content
    // that is too wide starts at the left edge.
    x += std::max(contents.width() - content_width, 0) / 2;
  } else if (horizontal_alignment_ == gfx::ALIGN_RIGHT) {
    x += std::max(contents.width() - content_width, 0);
  }
  image_->SetBounds(x, contents.y() + (contents.height() - image.height()) / 2,
                    image.width(), image.height());
  label_->SetBounds(x + image.width() + spacing, contents.y(), label_width,
                    contents.height());
}

void LabelButton::StateChanged(ButtonState old_state) {
  UpdateImage();
  UpdateTextColor();
}

void LabelButton::UpdateImage() {
  const ui::ImageModel image = GetImageModel(GetState());
  // Skipping an equal image avoids a needless layout when the state changes but the image does
  // not.
  if (image != image_->GetImageModel()) {
    image_->SetImage(image);
    PreferredSizeChanged();
  }
}

void LabelButton::UpdateTextColor() {
  const ButtonState state = GetState();
  std::optional<ui::ColorVariant> color = text_colors_[state];
  // A disabled button does not borrow the normal colour; without its own it takes the disabled
  // label colour.
  if (!color && state != STATE_DISABLED) {
    color = text_colors_[STATE_NORMAL];
  }
  label_->SetEnabledColor(
      color.value_or(state == STATE_DISABLED
                         ? ui::ColorVariant(ui::kColorLabelForegroundDisabled)
                         : ui::ColorVariant(ui::kColorLabelForeground)));
}

BEGIN_METADATA(LabelButton)
END_METADATA

}  // namespace views
