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
}

void WebView::OnPaint(gfx::Canvas* canvas) {
  const ui::ColorProvider* provider = GetColorProvider();
  canvas->FillRect(
      GetLocalBounds(),
      ui::ColorVariant(ui::kColorPrimaryBackground).ResolveToSkColor(provider));
  View::OnPaint(canvas);
  if (!web_contents_) {
    return;
  }
  const gfx::FontList base;
  const std::u16string title = web_contents_->GetTitle();
  const std::u16string url =
      base::UTF8ToUTF16(web_contents_->GetVisibleURL().spec());
  const int width = std::max(0, this->width() - 64);
  canvas->DrawStringRect(
      title.empty() ? base::UTF8ToUTF16(web_contents_->GetVisibleURL().host())
                    : title,
      base.Derive(10, gfx::Font::NORMAL, gfx::Font::Weight::BOLD),
      ui::ColorVariant(ui::kColorLabelForeground).ResolveToSkColor(provider),
      gfx::Rect(32, 28, width, 32), gfx::ALIGN_LEFT);
  canvas->DrawStringRect(url, base,
                         ui::ColorVariant(ui::kColorLabelForegroundSecondary)
                             .ResolveToSkColor(provider),
                         gfx::Rect(32, 64, width, 18), gfx::ALIGN_LEFT);
}

BEGIN_METADATA(WebView)
END_METADATA

}  // namespace views
