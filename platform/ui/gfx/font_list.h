// Stand-in for the platform's gfx::FontList. Headless: text is measured with a
// fixed metric (an advance per UTF-16 code unit that grows with size and
// weight, a line height from the size), so layout is deterministic and a
// larger or bolder font measures larger. The process-wide default UI font can
// be changed as on the platform, through SetDefaultFontDescription.
#ifndef UI_GFX_FONT_LIST_H_
#define UI_GFX_FONT_LIST_H_

#include <string>

#include "ui/gfx/font.h"

namespace gfx {

class FontList {
 public:
  // The default UI font at the time of construction.
  FontList();
  explicit FontList(const Font& font);
  // "Family[, Family...], [Bold] [Italic] <size>px", as the platform parses
  // it; an empty description restores the built-in default (12px normal).
  explicit FontList(const std::string& font_description_string);

  // Sets the default UI font for fonts made afterwards.
  static void SetDefaultFontDescription(const std::string& font_description);

  FontList Derive(int size_delta, int font_style, Font::Weight weight) const;
  FontList DeriveWithSizeDelta(int size_delta) const;
  FontList DeriveWithStyle(int font_style) const;
  FontList DeriveWithWeight(Font::Weight weight) const;

  int GetHeight() const;
  int GetBaseline() const;
  int GetFontSize() const { return font_.GetFontSize(); }
  int GetFontStyle() const { return font_.GetStyle(); }
  Font::Weight GetFontWeight() const { return font_.GetWeight(); }
  const Font& GetPrimaryFont() const { return font_; }
  // The advance of one UTF-16 code unit.
  int GetCharacterWidth() const;

  friend bool operator==(const FontList&, const FontList&) = default;

 private:
  Font font_;
};

}  // namespace gfx

#endif  // UI_GFX_FONT_LIST_H_
