// Stand-in for the platform's gfx::Font: a font face, size, style and weight.
// Nothing is rasterized; metrics come from gfx::FontList.
#ifndef UI_GFX_FONT_H_
#define UI_GFX_FONT_H_

#include <string>

namespace gfx {

// A plain value holding a font's name, size, style and weight, starting as 12 px normal "sans".
// There are no setters: a variant is made with Derive, which copies the font and changes the copy.
// Styles are bits that can be combined, while weights are ordered numbers that can be compared.
class Font {
 public:
  enum FontStyle {
    NORMAL = 0,
    ITALIC = 1 << 0,
    UNDERLINE = 1 << 1,
  };

  enum class Weight {
    INVALID = -1,
    THIN = 100,
    EXTRA_LIGHT = 200,
    LIGHT = 300,
    NORMAL = 400,
    MEDIUM = 500,
    SEMIBOLD = 600,
    BOLD = 700,
    EXTRA_BOLD = 800,
    BLACK = 900,
  };

  Font() = default;
  Font(const std::string& font_name, int font_size)
      : name_(font_name), size_(font_size) {}

  const std::string& GetFontName() const { return name_; }
  int GetFontSize() const { return size_; }
  int GetStyle() const { return style_; }
  Weight GetWeight() const { return weight_; }

  // The size is relative but style and weight replace the old ones, so pass the current values to
  // keep them. The size stops at 1: 12 with a delta of -20 gives 1, not -8.
  Font Derive(int size_delta, int style, Weight weight) const {
    Font font = *this;
    font.size_ = size_ + size_delta < 1 ? 1 : size_ + size_delta;
    font.style_ = style;
    font.weight_ = weight;
    return font;
  }

  friend bool operator==(const Font&, const Font&) = default;

 private:
  std::string name_ = "sans";
  int size_ = 12;
  int style_ = NORMAL;
  Weight weight_ = Weight::NORMAL;
};

}  // namespace gfx

#endif  // UI_GFX_FONT_H_
