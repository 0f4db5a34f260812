/*
 * Measures, wraps and shortens text by giving each UTF-16 code unit the font list's character
 * width. WrapText splits at newlines and passes each non-empty paragraph to WrapParagraph, which
 * appends its lines to the shared output. The character width is used as a divisor, so it must not
 * be zero.
 */
#include "ui/gfx/text_utils.h"

namespace gfx {
namespace {

// Counts code units, so a surrogate pair measures as two characters.
int Width(size_t code_units, const FontList& font_list) {
  return static_cast<int>(code_units) * font_list.GetCharacterWidth();
}

// Wraps one line that holds no '\n'.
void WrapParagraph(const std::u16string& paragraph,
                   const FontList& font_list,
                   int width,
                   std::vector<std::u16string>* lines) {
  // At least one code unit goes on each line, so the loop advances even when the width is narrower
  // than a character.
  const size_t per_line =
      width <= 0
          ? paragraph.size()
          : std::max<size_t>(
                1, static_cast<size_t>(width / font_list.GetCharacterWidth()));
  size_t start = 0;
  while (start < paragraph.size()) {
    if (paragraph.size() - start <= per_line) {
      lines->push_back(paragraph.substr(start));
      return;
    }
    // Break at the last space that keeps the line within the width.
    size_t cut = paragraph.rfind(u' ', start + per_line);
    // The search includes the position just past a full line, so "hello world" at 5 per line
    // breaks at index 5. A space at start itself is refused because it would give an empty line.
    if (cut == std::u16string::npos || cut <= start) {
      lines->push_back(paragraph.substr(start, per_line));
      start += per_line;
      continue;
    }
    lines->push_back(paragraph.substr(start, cut - start));
    // Skips the space at the break, so it appears on neither line.
    start = cut + 1;
  }
}

}  // namespace

int GetStringWidth(const std::u16string& text, const FontList& font_list) {
  return Width(text.size(), font_list);
}

std::vector<std::u16string> WrapText(const std::u16string& text,
                                     const FontList& font_list,
                                     int width) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (true) {
    const size_t newline = text.find(u'\n', start);
    const std::u16string paragraph = text.substr(
        start, newline == std::u16string::npos ? std::u16string::npos
                                               : newline - start);
    // WrapParagraph adds nothing for empty text, so blank lines are added here: "a\n" gives "a"
    // and an empty line.
    if (paragraph.empty()) {
      lines.emplace_back();
    } else {
      WrapParagraph(paragraph, font_list, width, &lines);
    }
    if (newline == std::u16string::npos) {
      break;
    }
    start = newline + 1;
  }
  return lines;
}

std::u16string ElideText(const std::u16string& text,
                         const FontList& font_list,
                         int width) {
  if (GetStringWidth(text, font_list) <= width) {
    return text;
  }
  const int char_width = font_list.GetCharacterWidth();
  // One character is kept back for the ellipsis: width 50 at 8 per character gives 6 - 1 = 5 kept
  // code units.
  const int fit = width / char_width - 1;
  if (fit <= 0) {
    return width >= char_width ? std::u16string(u"\u2026") : std::u16string();
  }
  return text.substr(0, static_cast<size_t>(fit)) + u"\u2026";
}

}  // namespace gfx
