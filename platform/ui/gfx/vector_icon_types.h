// Stand-in for the platform's gfx::VectorIcon: a named icon. There is no path
// data; painting draws a plain glyph for the name.
#ifndef UI_GFX_VECTOR_ICON_TYPES_H_
#define UI_GFX_VECTOR_ICON_TYPES_H_

#include <string_view>

namespace gfx {

struct VectorIcon {
  constexpr VectorIcon() = default;
  constexpr explicit VectorIcon(const char* icon_name) : name(icon_name) {}

  bool is_empty() const { return std::string_view(name).empty(); }

  const char* name = "";
};

}  // namespace gfx

#endif  // UI_GFX_VECTOR_ICON_TYPES_H_
