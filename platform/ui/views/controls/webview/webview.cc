/*
 * Keeps a tab the size of the view that shows it and draws a plain heading where its page would
 * be. Setting a tab and changing the view's bounds both lead to one resize step, so either may
 * come first. Painting reads the same pointer, and with no tab it stops after the background.
 */
#include "ui/views/controls/webview/webview.h"

#include <algorithm>

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/color/color_variant.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font.h"
#include "ui/gfx/font_list.h"

namespace views {

WebView::WebView() = default;
WebView::~WebView() = default;

void WebView::SetWebContents(content::WebContents* web_contents) {
  web_contents_ = web_contents;
  SizeWebContents();
}

void WebView::OnBoundsChanged(const gfx::Rect& previous_bounds) {
  SizeWebContents();
}

void WebView::SizeWebContents() {
  // Not yet laid out: the tab keeps the size it had.
  if (web_contents_ && !size().IsEmpty()) {
    web_contents_->Resize(GetLocalBounds());
  }
}

void WebView::OnPaint(gfx::Canvas* canvas) {
  const ui::ColorProvider* provider = GetColorProvider();
  canvas->FillRect(
      GetLocalBounds(),
      ui::ColorVariant(ui::kColorPrimaryBackground).ResolveToSkColor(provider));
  // Comes after the fill, which would otherwise cover whatever the base class paints.
  View::OnPaint(canvas);
  if (!web_contents_) {
    return;
  }
  // The page's URL is the omnibox's to show (it knows the aliases).
  const std::u16string title = web_contents_->GetTitle();
  // A margin of 32 on both sides: a view 200 wide leaves 136 for the text, and one narrower than
  // 64 gets a width of 0, not a negative one.
  canvas->DrawStringRect(
      title.empty() ? base::UTF8ToUTF16(web_contents_->GetVisibleURL().host())
                    : title,
      gfx::FontList().Derive(10, gfx::Font::NORMAL, gfx::Font::Weight::BOLD),
      ui::ColorVariant(ui::kColorLabelForeground).ResolveToSkColor(provider),
      gfx::Rect(32, 28, std::max(0, width() - 64), 32), gfx::ALIGN_LEFT);
}

BEGIN_METADATA(WebView)
END_METADATA

}  // namespace views
