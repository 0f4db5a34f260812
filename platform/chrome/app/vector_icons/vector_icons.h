// Stand-in for the platform's browser vector icons.
#ifndef CHROME_APP_VECTOR_ICONS_VECTOR_ICONS_H_
#define CHROME_APP_VECTOR_ICONS_VECTOR_ICONS_H_

#include "ui/gfx/vector_icon_types.h"

// Names the browser's icons as compile-time constants; being inline, each is one object shared by
// all the source files that include this header.
inline constexpr gfx::VectorIcon kProductIcon("product");
inline constexpr gfx::VectorIcon kTranslateIcon("translate");
inline constexpr gfx::VectorIcon kUserAccountAvatarIcon("user_account_avatar");
inline constexpr gfx::VectorIcon kIncognitoIcon("incognito");

#endif  // CHROME_APP_VECTOR_ICONS_VECTOR_ICONS_H_
