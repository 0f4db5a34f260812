// Stand-in for the platform's shared component vector icons.
#ifndef COMPONENTS_VECTOR_ICONS_VECTOR_ICONS_H_
#define COMPONENTS_VECTOR_ICONS_VECTOR_ICONS_H_

#include "ui/gfx/vector_icon_types.h"

namespace vector_icons {

// Defines the shared icons as compile-time constants, each a gfx::VectorIcon built from a name
// that matches its identifier in snake case, without the k and Icon parts. Being inline, a
// constant is one object across all the source files that include it.
inline constexpr gfx::VectorIcon kCloseIcon("close");
inline constexpr gfx::VectorIcon kCloseRoundedIcon("close_rounded");
inline constexpr gfx::VectorIcon kClosedCaptionIcon("closed_caption");
inline constexpr gfx::VectorIcon kLiveCaptionOnIcon("live_caption_on");
inline constexpr gfx::VectorIcon kLiveCaptionOffIcon("live_caption_off");
inline constexpr gfx::VectorIcon kSettingsIcon("settings");
inline constexpr gfx::VectorIcon kContentCopyIcon("content_copy");
inline constexpr gfx::VectorIcon kAccountCircleIcon("account_circle");
inline constexpr gfx::VectorIcon kTranslateIcon("translate");

}  // namespace vector_icons

#endif  // COMPONENTS_VECTOR_ICONS_VECTOR_ICONS_H_
