// Stand-in for the platform's views vector icons.
#ifndef UI_VIEWS_VECTOR_ICONS_H_
#define UI_VIEWS_VECTOR_ICONS_H_

#include "ui/gfx/vector_icon_types.h"

namespace views {

inline constexpr gfx::VectorIcon kCloseIcon("close");
inline constexpr gfx::VectorIcon kMenuCheckIcon("menu_check");
inline constexpr gfx::VectorIcon kMenuDropArrowIcon("menu_drop_arrow");

}  // namespace views

#endif  // UI_VIEWS_VECTOR_ICONS_H_
