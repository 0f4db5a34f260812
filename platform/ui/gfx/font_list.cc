/*
 * Turns font descriptions into a single Font and derives text metrics from its size and weight by
 * integer arithmetic alone. Each FontList holds its own copy of a Font; the default constructor
 * copies it from one process-wide default, so changing that default leaves existing lists as they
 * were.
 */
#include "ui/gfx/font_list.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace gfx {
namespace {

// Splits at the last comma: "Arial, Helvetica, Bold 14px" gives the families "Arial, Helvetica"
// and the words "Bold" and "14px", and only Arial is kept. With no comma, words that are neither
// size nor style form the name, so "Open Sans 14px" gives "Open Sans".
Font ParseDescription(const std::string& description) {
  if (description.empty()) {
    return Font();
  }
  std::string families = description;
  std::string rest;
  if (const size_t comma = description.rfind(','); comma != std::string::npos) {
    families = description.substr(0, comma);
    rest = description.substr(comma + 1);
  } else {
    rest = description;
    families.clear();
  }
  std::istringstream words(rest);
  std::vector<std::string> tokens;
  for (std::string word; words >> word;) {
    tokens.push_back(word);
  }
  int size = Font().GetFontSize();
  int style = Font::NORMAL;
  Font::Weight weight = Font::Weight::NORMAL;
  std::vector<std::string> name_words;
  for (const std::string& token : tokens) {
    // The length test keeps a bare "px" from counting as a size, and the digit test lets a name
    // that ends in "px" stay a name.
    if (token.size() > 2 && token.ends_with("px") &&
        std::isdigit(static_cast<unsigned char>(token[0]))) {
      size = std::stoi(token.substr(0, token.size() - 2));
    } else if (token == "Bold") {
      weight = Font::Weight::BOLD;
    } else if (token == "Italic") {
      style |= Font::ITALIC;
    } else {
      name_words.push_back(token);
    }
  }
  std::string name = families;
  if (name.empty()) {
    for (const std::string& word : name_words) {
      name += (name.empty() ? "" : " ") + word;
    }
  }
  if (const size_t comma = name.find(','); comma != std::string::npos) {
    name = name.substr(0, comma);
  }
  // Going through Derive also raises a parsed size of 0 to 1.
  return Font(name.empty() ? Font().GetFontName() : name, size)
      .Derive(0, style, weight);
}

// Built on first use and returned by reference, so the setter can assign to it.
Font& DefaultFont() {
  static Font font;
  return font;
}

}  // namespace

FontList::FontList() : font_(DefaultFont()) {}

FontList::FontList(const Font& font) : font_(font) {}

FontList::FontList(const std::string& font_description_string)
    : font_(ParseDescription(font_description_string)) {}

// static
void FontList::SetDefaultFontDescription(const std::string& font_description) {
  DefaultFont() = ParseDescription(font_description);
}

FontList FontList::Derive(int size_delta,
                          int font_style,
                          Font::Weight weight) const {
  return FontList(font_.Derive(size_delta, font_style, weight));
}

FontList FontList::DeriveWithSizeDelta(int size_delta) const {
  // Passes the current style and weight along because Derive overwrites both.
  return Derive(size_delta, GetFontStyle(), GetFontWeight());
}

FontList FontList::DeriveWithStyle(int font_style) const {
  return Derive(0, font_style, GetFontWeight());
}

FontList FontList::DeriveWithWeight(Font::Weight weight) const {
  return Derive(0, GetFontStyle(), weight);
}

int FontList::GetHeight() const {
  const int size = GetFontSize();
  // The size plus a quarter of it rounded up: 12 gives 15, 13 gives 17.
  return size + (size + 3) / 4;
}

int FontList::GetBaseline() const {
  // The baseline lies one font size below the top, which leaves the extra quarter of the height
  // for descenders.
  return GetFontSize();
}

int FontList::GetCharacterWidth() const {
  // Half the size, a tenth more from semibold up.
  const int size = GetFontSize();
  const int bold = static_cast<int>(GetFontWeight()) >=
                           static_cast<int>(Font::Weight::SEMIBOLD)
                       ? 1
                       : 0;
  // Both parts round up: size 12 gives 6, or 6 + 2 = 8 from semibold up. The floor of 1 below
  // keeps text from measuring zero wide at size 0.
  const int width = (size + 1) / 2 + bold * ((size + 9) / 10);
  return width < 1 ? 1 : width;
}

}  // namespace gfx
