// Stand-in for the platform's views::internal::RootView: the top of a
// widget's view tree, filled by the contents view.
#ifndef UI_VIEWS_WIDGET_ROOT_VIEW_H_
#define UI_VIEWS_WIDGET_ROOT_VIEW_H_

#include "base/memory/raw_ptr.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/views/view.h"

namespace views {

class Widget;

namespace internal {

class RootView : public View {
  METADATA_HEADER(RootView, View)

 public:
  explicit RootView(Widget* widget);
  RootView(const RootView&) = delete;
  RootView& operator=(const RootView&) = delete;
  ~RootView() override;

 private:
  Widget* GetWidgetForRoot() const override;

  const raw_ptr<Widget> widget_;
};

}  // namespace internal
}  // namespace views

#endif  // UI_VIEWS_WIDGET_ROOT_VIEW_H_
