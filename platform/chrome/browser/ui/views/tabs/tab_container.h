// Stand-in for the platform's TabContainer: how the tab strip lays out its
// tabs, with its layout animations and the tab-closing mode in which the
// tabs keep their widths after a tab was closed by mouse (so that the next
// close button sits under the pointer) until the pointer leaves the strip.
// Owned by its tab strip; UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_TABS_TAB_CONTAINER_H_
#define CHROME_BROWSER_UI_VIEWS_TABS_TAB_CONTAINER_H_

#include <optional>

class TabContainer {
 public:
  // Kinds of layout animation, numbered as the platform numbers them; 6 is
  // the animation of the tabs closing up while their widths stay fixed.
  enum class LayoutAnimationKind {
    kOther = 0,
    kTabCloseWithFixedWidths = 6,
  };

  TabContainer() = default;
  TabContainer(const TabContainer&) = delete;
  TabContainer& operator=(const TabContainer&) = delete;

  std::optional<LayoutAnimationKind> layout_animation() const {
    return layout_animation_;
  }
  void StartLayoutAnimation(LayoutAnimationKind kind) {
    layout_animation_ = kind;
  }
  void CompleteLayoutAnimation() { layout_animation_.reset(); }

  // The tab width held while in tab-closing mode.
  std::optional<int> tab_close_width() const { return tab_close_width_; }
  bool InTabClose() const { return tab_close_width_.has_value(); }
  void EnterTabClosingMode(int tab_width) { tab_close_width_ = tab_width; }
  void ExitTabClosingMode() { tab_close_width_.reset(); }

 private:
  std::optional<LayoutAnimationKind> layout_animation_;
  std::optional<int> tab_close_width_;
};

#endif  // CHROME_BROWSER_UI_VIEWS_TABS_TAB_CONTAINER_H_
