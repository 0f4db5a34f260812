/*
 * Checks the button's look, size, class metadata and reaction to clicks. LookOf reads a button
 * into one Look value and ExpectedLook builds the value that captions on or off must give, so one
 * comparison covers colours, outline and texts together. The button stands without a window, its
 * colours read as ids, until the last test puts it in a widget that resolves the ids and delivers
 * mouse events.
 */
#include "chrome/browser/ui/views/welm_captions/caption_button_view.h"

#include <memory>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/color/color_id.h"
#include "ui/color/color_provider.h"
#include "ui/events/event.h"
#include "ui/gfx/font.h"
#include "ui/gfx/font_list.h"
#include "ui/views/background.h"
#include "ui/views/border.h"
#include "ui/views/test/button_test_api.h"
#include "ui/views/view_utils.h"
#include "ui/views/widget/widget.h"

namespace welm_captions {
namespace {

// What the user sees of the button, in colour ids.
struct Look {
  // Stays empty when there is no background or when its colour is not given by an id; both fail
  // against ExpectedLook, which sets an id for each colour.
  std::optional<ui::ColorId> background;
  float background_radius = 0;
  views::Border::Kind border_kind = views::Border::Kind::kEmpty;
  std::optional<ui::ColorId> border;
  int border_thickness = 0;
  float border_radius = 0;
  std::optional<ui::ColorId> text_normal;
  std::optional<ui::ColorId> text_hovered;
  std::optional<ui::ColorId> text_pressed;
  std::u16string tooltip;
  std::u16string accessible_name;

  // Compares field by field, so a new field must be filled in both LookOf and ExpectedLook, or it
  // keeps its default on both sides and checks nothing.
  bool operator==(const Look&) const = default;
};

std::optional<ui::ColorId> TextColorId(const WelmCaptionButtonView& button,
                                       views::Button::ButtonState state) {
  // A state without a colour becomes nullopt, which no expected look contains.
  const std::optional<ui::ColorVariant> color = button.GetTextColor(state);
  return color ? color->GetColorId() : std::nullopt;
}

Look LookOf(const WelmCaptionButtonView& button) {
  Look look;
  if (const views::Background* background = button.background()) {
    look.background = background->color().GetColorId();
    look.background_radius = background->radius();
  }
  if (const views::Border* border = button.GetBorder()) {
    look.border_kind = border->kind();
    look.border =
        border->color() ? border->color()->GetColorId() : std::nullopt;
    look.border_thickness = border->thickness();
    look.border_radius = border->corner_radius();
  }
  look.text_normal = TextColorId(button, views::Button::STATE_NORMAL);
  look.text_hovered = TextColorId(button, views::Button::STATE_HOVERED);
  look.text_pressed = TextColorId(button, views::Button::STATE_PRESSED);
  look.tooltip = button.GetTooltipText();
  look.accessible_name = button.GetViewAccessibility().GetCachedName();
  return look;
}

// The on look gives fill and border the same id, so the outline merges with the button; the off
// look draws a separator line around the dialog background. The texts name what a press will do,
// not the current state, so on pairs with TURN_OFF. Radius 6 and thickness 1 are written out, so a
// change of kCornerRadius fails here.
Look ExpectedLook(bool on) {
  const ui::ColorId fill =
      on ? ui::kColorButtonBackgroundProminent : ui::kColorDialogBackground;
  const ui::ColorId text =
      on ? ui::kColorButtonForegroundProminent : ui::kColorLabelForeground;
  const std::u16string tooltip = l10n_util::GetStringUTF16(
      on ? IDS_WELM_CAPTION_BUTTON_TURN_OFF : IDS_WELM_CAPTION_BUTTON_TURN_ON);
  return Look{
      .background = fill,
      .background_radius = 6,
      .border_kind = views::Border::Kind::kRoundedRect,
      .border = on ? ui::kColorButtonBackgroundProminent : ui::kColorSeparator,
      .border_thickness = 1,
      .border_radius = 6,
      .text_normal = text,
      .text_hovered = text,
      .text_pressed = text,
      .tooltip = tooltip,
      .accessible_name = tooltip,
  };
}

TEST(WelmCaptionButtonViewTest, NewButtonShowsCaptionsOff) {
  WelmCaptionButtonView button{views::Button::PressedCallback()};
  EXPECT_EQ(LookOf(button), ExpectedLook(false));
  // ExpectedLook takes its texts from the same string lookup, so two missing strings would still
  // compare equal; these checks require texts that exist and differ.
  EXPECT_FALSE(
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_BUTTON_TURN_ON).empty());
  EXPECT_NE(l10n_util::GetStringUTF16(IDS_WELM_CAPTION_BUTTON_TURN_ON),
            l10n_util::GetStringUTF16(IDS_WELM_CAPTION_BUTTON_TURN_OFF));

  EXPECT_EQ(button.GetText(), u"CC");
  EXPECT_EQ(button.GetHorizontalAlignment(), gfx::ALIGN_CENTER);
  // Built without a description, this is the default font. With a default size of 12, the button's
  // font must have size 10.
  const gfx::FontList default_font;
  const gfx::FontList& font = button.label()->font_list();
  EXPECT_EQ(font.GetFontSize(), default_font.GetFontSize() - 2);
  EXPECT_EQ(font.GetFontWeight(), gfx::Font::Weight::BOLD);
  EXPECT_EQ(font.GetFontStyle(), default_font.GetFontStyle());
}

TEST(WelmCaptionButtonViewTest, SetOnSwitchesTheLookBothWays) {
  // The steps cover all four transitions, starting from the off look of a new button. A SetOn that
  // toggled instead of setting would fail at the second step.
  WelmCaptionButtonView button{views::Button::PressedCallback()};
  // Each step states the look it must leave, repeats included.
  for (const bool on : {true, true, false, true, false, false}) {
    button.SetOn(on);
    EXPECT_EQ(LookOf(button), ExpectedLook(on)) << "on=" << on;
  }
}

TEST(WelmCaptionButtonViewTest, PreferredSizeIgnoresTextAndFont) {
  for (const char* font : {"", "Sans 40px", "Sans Bold 6px"}) {
    gfx::FontList::SetDefaultFontDescription(font);
    // Built after the default font changes, so that its label starts from the new default.
    WelmCaptionButtonView button{views::Button::PressedCallback()};
    EXPECT_EQ(button.GetPreferredSize(), gfx::Size(30, 22)) << font;
    EXPECT_EQ(button.GetPreferredSize(views::SizeBounds(10, 10)),
              gfx::Size(30, 22))
        << font;
    button.SetText(u"a much longer text than two letters");
    EXPECT_EQ(button.GetPreferredSize(), gfx::Size(30, 22)) << font;
  }
  // The default description is shared by the whole process; left alone, the 6px bold font would
  // reach later tests.
  gfx::FontList::SetDefaultFontDescription("");
}

TEST(WelmCaptionButtonViewTest, ClassMetadataNamesTheLabelButtonAsParent) {
  WelmCaptionButtonView button{views::Button::PressedCallback()};
  EXPECT_EQ(button.GetClassName(), "WelmCaptionButtonView");
  EXPECT_EQ(button.GetClassMetaData(), WelmCaptionButtonView::MetaData());
  // IsViewClass follows the chain of parent metadata, so a wrong parent in METADATA_HEADER would
  // break type checks against LabelButton and, through it, Button.
  EXPECT_EQ(button.GetClassMetaData()->parent_class_meta_data(),
            views::LabelButton::MetaData());
  EXPECT_TRUE(views::IsViewClass<views::LabelButton>(&button));
  EXPECT_TRUE(views::IsViewClass<views::Button>(&button));
}

// In its own window, a real click runs the callback and the colour ids
// resolve through the window's colour provider.
TEST(WelmCaptionButtonViewTest, ClickInItsWindowRunsTheCallback) {
  // Declared before the widget so that it outlives the button's callback, which holds its address.
  int presses = 0;
  views::Widget widget;
  views::Widget::InitParams params(
      views::Widget::InitParams::CLIENT_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_POPUP);
  params.bounds = gfx::Rect(100, 100, 30, 22);
  widget.Init(std::move(params));
  auto* button = widget.SetContentsView(std::make_unique<WelmCaptionButtonView>(
      base::BindRepeating([](int* presses) { ++*presses; }, &presses)));
  widget.ShowInactive();
  EXPECT_EQ(button->bounds(), gfx::Rect(0, 0, 30, 22));

  const ui::ColorProvider* provider = widget.GetColorProvider();
  EXPECT_EQ(button->label()->GetEnabledColor(),
            provider->GetColor(ui::kColorLabelForeground));
  button->SetOn(true);
  EXPECT_EQ(button->label()->GetEnabledColor(),
            provider->GetColor(ui::kColorButtonForegroundProminent));

  // Both events land on the centre of the 30 by 22 button. The pair must run the callback once,
  // not once per event.
  for (const ui::EventType type :
       {ui::EventType::kMousePressed, ui::EventType::kMouseReleased}) {
    ui::MouseEvent event(type, gfx::PointF(15, 11), gfx::PointF(15, 11),
                         ui::EventTimeForNow(), ui::EF_LEFT_MOUSE_BUTTON,
                         ui::EF_LEFT_MOUSE_BUTTON);
    widget.OnMouseEvent(&event);
  }
  EXPECT_EQ(presses, 1);

  // Reaches the button directly, past the widget's event handling, and counts as a second press.
  views::test::ButtonTestApi(button).NotifyClick(
      ui::MouseEvent(ui::EventType::kMouseReleased, gfx::PointF(),
                     gfx::PointF(), ui::EventTimeForNow(),
                     ui::EF_LEFT_MOUSE_BUTTON, ui::EF_LEFT_MOUSE_BUTTON));
  EXPECT_EQ(presses, 2);
}

}  // namespace
}  // namespace welm_captions
