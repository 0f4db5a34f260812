// Stand-in for the platform's gfx text constants: alignment and elision.
#ifndef UI_GFX_TEXT_CONSTANTS_H_
#define UI_GFX_TEXT_CONSTANTS_H_

namespace gfx {

enum HorizontalAlignment {
  ALIGN_LEFT = 0,
  ALIGN_CENTER,
  ALIGN_RIGHT,
  ALIGN_TO_HEAD,
};

enum VerticalAlignment {
  ALIGN_TOP = 0,
  ALIGN_MIDDLE,
  ALIGN_BOTTOM,
};

enum ElideBehavior {
  NO_ELIDE = 0,
  TRUNCATE,
  ELIDE_HEAD,
  ELIDE_MIDDLE,
  ELIDE_TAIL,
  ELIDE_EMAIL,
  FADE_TAIL,
};

}  // namespace gfx

#endif  // UI_GFX_TEXT_CONSTANTS_H_
