#include "ui/views/controls/webview/webview.h"

#include "ui/base/metadata/metadata_impl_macros.h"

namespace views {

WebView::WebView() = default;
WebView::~WebView() = default;

void WebView::SetWebContents(content::WebContents* web_contents) {
  web_contents_ = web_contents;
}

BEGIN_METADATA(WebView)
END_METADATA

}  // namespace views
