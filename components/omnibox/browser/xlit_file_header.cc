/*
 * Checks the fixed 12 bytes at the front of a data file and splits what follows into the header
 * text and the rest. The results are views into the caller's buffer, which must outlive them. The
 * integer readers put values together byte by byte, so neither alignment nor the machine's byte
 * order matters.
 */
#include "components/omnibox/browser/xlit_file_header.h"

#include <cstring>

#include "base/check.h"

namespace {

constexpr size_t kMagicAndVersionSize = 8;
constexpr size_t kFixedHeaderSize = 12;

}  // namespace

std::optional<XlitFileHeader> ReadXlitFileHeader(const uint8_t* data,
                                                 size_t length,
                                                 std::string_view magic) {
  CHECK_EQ(magic.size(), 4u);
  uint8_t expected[kMagicAndVersionSize] = {0, 0, 0, 0, 1, 0, 0, 0};
  std::memcpy(expected, magic.data(), magic.size());
  // The order matters: null and the length are tested before memcmp reads eight bytes.
  if (!data || length < kMagicAndVersionSize ||
      std::memcmp(data, expected, kMagicAndVersionSize) != 0 ||
      length < kFixedHeaderSize) {
    return std::nullopt;
  }
  const size_t header_length = ReadXlitU32(data + 8);
  // The length is at least 12 here, so the subtraction cannot wrap, whereas adding 12 to a huge
  // header length could. A file of 20 bytes allows a header of up to 8.
  if (header_length > length - kFixedHeaderSize) {
    return std::nullopt;
  }
  XlitFileHeader header;
  header.header = std::string_view(
      reinterpret_cast<const char*>(data + kFixedHeaderSize), header_length);
  header.rest_offset = kFixedHeaderSize + header_length;
  header.rest = data + header.rest_offset;
  header.rest_length = length - header.rest_offset;
  return header;
}

uint16_t ReadXlitU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t ReadXlitU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

std::optional<int64_t> FindXlitNonNegativeInt(const base::Value::Dict& dict,
                                              std::string_view key) {
  std::optional<int> value = dict.FindInt(key);
  if (!value || *value < 0) {
    return std::nullopt;
  }
  return *value;
}
