// Stand-in for the platform's base::StringPiece: an alias of std::string_view.
#ifndef BASE_STRINGS_STRING_PIECE_H_
#define BASE_STRINGS_STRING_PIECE_H_

#include <string_view>

namespace base {

using StringPiece = std::string_view;
using StringPiece16 = std::u16string_view;
using WStringPiece = std::wstring_view;

}  // namespace base

#endif  // BASE_STRINGS_STRING_PIECE_H_
