/*
 * Cuts strings at separators and hands the pieces back either as copies or as views into the
 * input. The public functions are thin wrappers over SplitPieces, which finds the boundaries and
 * passes each piece to AddPiece for trimming and filtering; the owning variants then copy the
 * views through ToStrings. Key-value parsing is built on SplitStringPiece, with a second search
 * inside each piece. View results hold no characters of their own, so the input's buffer must
 * outlive them.
 */
#include "base/strings/string_split.h"

#include "base/strings/string_util.h"

namespace base {
namespace {

// Picks the trimming set by character type: ASCII whitespace for char, the Unicode set for
// char16_t. Another character type would need its own specialization.
template <typename Char>
std::basic_string_view<Char> WhitespaceFor();
template <>
std::basic_string_view<char> WhitespaceFor<char>() {
  return kWhitespaceASCII;
}
template <>
std::basic_string_view<char16_t> WhitespaceFor<char16_t>() {
  return kWhitespaceUTF16;
}

template <typename Char>
void AddPiece(std::basic_string_view<Char> piece,
              WhitespaceHandling whitespace,
              SplitResult result_type,
              std::vector<std::basic_string_view<Char>>* out) {
  if (whitespace == TRIM_WHITESPACE) {
    piece = TrimString(piece, WhitespaceFor<Char>(), TRIM_ALL);
  }
  // Under TRIM_WHITESPACE a piece such as " " is empty by now, so SPLIT_WANT_NONEMPTY drops it
  // while SPLIT_WANT_ALL keeps an empty entry.
  if (result_type == SPLIT_WANT_ALL || !piece.empty()) {
    out->push_back(piece);
  }
}

template <typename Char>
std::vector<std::basic_string_view<Char>> SplitPieces(
    std::basic_string_view<Char> input,
    std::basic_string_view<Char> delimiter,
    bool whole_delimiter,
    WhitespaceHandling whitespace,
    SplitResult result_type) {
  std::vector<std::basic_string_view<Char>> out;
  // Empty input gives no pieces, even under SPLIT_WANT_ALL. An empty delimiter leaves the input as
  // one piece; in whole-delimiter mode the loop below would otherwise match it forever without
  // advancing.
  if (input.empty() || delimiter.empty()) {
    if (!input.empty()) {
      AddPiece(input, whitespace, result_type, &out);
    }
    return out;
  }
  size_t start = 0;
  while (true) {
    const size_t end = whole_delimiter ? input.find(delimiter, start)
                                       : input.find_first_of(delimiter, start);
    if (end == std::basic_string_view<Char>::npos) {
      // The tail after the last delimiter counts as a piece, so "a," gives "a" and "". Here start
      // may equal input.size(), which substr accepts.
      AddPiece(input.substr(start), whitespace, result_type, &out);
      break;
    }
    AddPiece(input.substr(start, end - start), whitespace, result_type, &out);
    // For "a::b" cut at the whole "::", end is 1 and start becomes 3. With single-character
    // separators start becomes 2, and the second colon then produces an empty piece.
    start = end + (whole_delimiter ? delimiter.size() : 1);
  }
  return out;
}

template <typename Str>
std::vector<Str> ToStrings(
    const std::vector<std::basic_string_view<typename Str::value_type>>& v) {
  // The range constructor builds each Str directly from its view, which works although that
  // conversion is explicit.
  return std::vector<Str>(v.begin(), v.end());
}

}  // namespace

std::vector<std::string> SplitString(StringPiece input,
                                     StringPiece separators,
                                     WhitespaceHandling whitespace,
                                     SplitResult result_type) {
  return ToStrings<std::string>(
      SplitPieces(input, separators, false, whitespace, result_type));
}
std::vector<std::u16string> SplitString(StringPiece16 input,
                                        StringPiece16 separators,
                                        WhitespaceHandling whitespace,
                                        SplitResult result_type) {
  return ToStrings<std::u16string>(
      SplitPieces(input, separators, false, whitespace, result_type));
}
std::vector<StringPiece> SplitStringPiece(StringPiece input,
                                          StringPiece separators,
                                          WhitespaceHandling whitespace,
                                          SplitResult result_type) {
  return SplitPieces(input, separators, false, whitespace, result_type);
}
std::vector<StringPiece16> SplitStringPiece(StringPiece16 input,
                                            StringPiece16 separators,
                                            WhitespaceHandling whitespace,
                                            SplitResult result_type) {
  return SplitPieces(input, separators, false, whitespace, result_type);
}
std::vector<std::string> SplitStringUsingSubstr(StringPiece input,
                                                StringPiece delimiter,
                                                WhitespaceHandling whitespace,
                                                SplitResult result_type) {
  return ToStrings<std::string>(
      SplitPieces(input, delimiter, true, whitespace, result_type));
}
std::vector<StringPiece> SplitStringPieceUsingSubstr(
    StringPiece input,
    StringPiece delimiter,
    WhitespaceHandling whitespace,
    SplitResult result_type) {
  return SplitPieces(input, delimiter, true, whitespace, result_type);
}

// Cuts each pair at its first key_value_delimiter, so "k:v:w" becomes "k" and "v:w". Only the
// outside of a pair is trimmed: "k : v" keeps the spaces next to the colon. Empty input returns
// true with no pairs.
bool SplitStringIntoKeyValuePairs(StringPiece input,
                                  char key_value_delimiter,
                                  char key_value_pair_delimiter,
                                  StringPairs* key_value_pairs) {
  // This runs before input is read, so input must not view strings held in this vector.
  key_value_pairs->clear();
  bool success = true;
  for (StringPiece pair :
       SplitStringPiece(input, StringPiece(&key_value_pair_delimiter, 1),
                        TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY)) {
    const size_t pos = pair.find(key_value_delimiter);
    if (pos == StringPiece::npos) {
      // The whole text becomes the key with an empty value, and parsing goes on with the next
      // pair.
      success = false;
      key_value_pairs->emplace_back(std::string(pair), std::string());
      continue;
    }
    key_value_pairs->emplace_back(std::string(pair.substr(0, pos)),
                                  std::string(pair.substr(pos + 1)));
  }
  return success;
}

}  // namespace base
