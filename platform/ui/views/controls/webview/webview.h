// Stand-in for the platform's views::WebView: the view that shows a
// WebContents. Pages have no renderer here: the view's bounds are where the
// page would be (the tab it shows is sized to them), and it paints a blank
// page headed by the page's title (or its host).
#ifndef UI_VIEWS_CONTROLS_WEBVIEW_WEBVIEW_H_
#define UI_VIEWS_CONTROLS_WEBVIEW_WEBVIEW_H_

#include "base/memory/raw_ptr.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/views/view.h"

namespace content {
class WebContents;
}  // namespace content

namespace views {

class WebView : public View {
  METADATA_HEADER(WebView, View)

 public:
  WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;
  ~WebView() override;

  // Not owned; the caller keeps it alive while shown or sets another.
  void SetWebContents(content::WebContents* web_contents);
  content::WebContents* GetWebContents() const { return web_contents_; }
  content::WebContents* web_contents() const { return web_contents_; }

 protected:
  // View:
  void OnPaint(gfx::Canvas* canvas) override;
  void OnBoundsChanged(const gfx::Rect& previous_bounds) override;

 private:
  // The shown tab's view takes the bounds of this one, as the platform's
  // native view of the tab does.
  void SizeWebContents();

  raw_ptr<content::WebContents> web_contents_ = nullptr;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_WEBVIEW_WEBVIEW_H_
