// Stand-in for the platform's views menu anchor positions.
#ifndef UI_VIEWS_CONTROLS_MENU_MENU_TYPES_H_
#define UI_VIEWS_CONTROLS_MENU_MENU_TYPES_H_

namespace views {

enum class MenuAnchorPosition {
  kTopLeft,
  kTopRight,
  kBottomCenter,
  kBubbleTopLeft,
  kBubbleTopRight,
  kBubbleLeft,
  kBubbleRight,
  kBubbleBottomLeft,
  kBubbleBottomRight,
  kNone,
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_MENU_MENU_TYPES_H_
