// What the two transliteration data files ("xlit-model.bin" and
// "xlit-words.bin") share: a four-byte magic and the format version 1 (tested
// as one eight-byte value), the length N of the JSON header that follows, and
// little-endian integers. Pure functions.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_FILE_HEADER_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_FILE_HEADER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/values.h"

// The JSON header nests at most this deep.
inline constexpr size_t kXlitHeaderMaxDepth = 200;

struct XlitFileHeader {
  // Bytes 12 .. 12 + N: the JSON text.
  std::string_view header;
  // Offset 12 + N of the rest of the file, and the rest itself.
  size_t rest_offset = 0;
  const uint8_t* rest = nullptr;
  size_t rest_length = 0;
};

// The header of `data` when its first eight bytes are `magic` followed by
// version 1 and N does not pass the end; nothing otherwise.
std::optional<XlitFileHeader> ReadXlitFileHeader(const uint8_t* data,
                                                 size_t length,
                                                 std::string_view magic);

uint16_t ReadXlitU16(const uint8_t* p);
uint32_t ReadXlitU32(const uint8_t* p);

// The member `key` of `dict` when it is an integer of at least 0 (the JSON
// reader makes integers beyond 32 bits doubles, which count as not given).
std::optional<int64_t> FindXlitNonNegativeInt(const base::Value::Dict& dict,
                                              std::string_view key);

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_FILE_HEADER_H_
