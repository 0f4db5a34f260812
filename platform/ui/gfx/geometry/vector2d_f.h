// Stand-in for the platform's gfx::Vector2dF (kept beside gfx::Vector2d).
#ifndef UI_GFX_GEOMETRY_VECTOR2D_F_H_
#define UI_GFX_GEOMETRY_VECTOR2D_F_H_

#include "ui/gfx/geometry/vector2d.h"

#endif  // UI_GFX_GEOMETRY_VECTOR2D_F_H_
