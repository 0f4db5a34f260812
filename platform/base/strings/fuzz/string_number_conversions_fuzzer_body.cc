/*
 * Checks the number conversions on arbitrary bytes and reports a broken promise as false. Integer
 * readers are compared with ReferenceRead, which is built on std::from_chars, while doubles and
 * hex are converted there and back. StringNumberConversionsHold runs the checks in turn and stops
 * at the first that fails.
 */
#include "base/strings/fuzz/string_number_conversions_fuzzer_body.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"

namespace base {
namespace {

// The reference: an optional sign, then decimal digits and nothing else; the
// value by std::from_chars; out of range gives the nearer limit.
template <typename T>
bool ReferenceRead(std::string_view input, T* value) {
  *value = 0;
  std::string_view digits = input;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    digits.remove_prefix(1);
  }
  if (digits.empty()) {
    return false;
  }
  for (char c : digits) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  // A minus sign is refused for unsigned types even in "-0", matching StringToIntImpl, and the
  // value stays 0.
  if (negative && std::is_unsigned_v<T>) {
    return false;
  }
  // from_chars reads the minus sign itself and no plus sign.
  std::string text = negative ? "-" + std::string(digits) : std::string(digits);
  const auto result =
      std::from_chars(text.data(), text.data() + text.size(), *value);
  if (result.ec == std::errc::result_out_of_range) {
    *value = negative ? std::numeric_limits<T>::min()
                      : std::numeric_limits<T>::max();
    return false;
  }
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

template <typename T, typename Reader>
bool IntegerReadHolds(std::string_view input, Reader read) {
  T expected, got;
  const bool expected_ok = ReferenceRead(input, &expected);
  const bool ok = read(StringPiece(input.data(), input.size()), &got);
  // Only an accepted value and a clamped one are promised.
  if (ok != expected_ok) {
    return false;
  }
  // ReferenceRead leaves 0 after a syntax error and a limit after an overflow, so a failure with a
  // nonzero value means clamping. For int, "2147483648" must give 2147483647, while for "12a" the
  // 12 left by the reader is not compared.
  const bool out_of_range = !expected_ok && (expected != 0);
  return (!ok && !out_of_range) || got == expected;
}

template <typename T, typename Reader16>
bool SixteenBitReadHolds(std::string_view input, Reader16 read16) {
  T narrow, wide;
  std::u16string text(input.begin(), input.end());
  for (char16_t& c : text) {
    // Where char is signed, widening turns byte 0xE9 into 0xFFE9; the cast brings it back to
    // 0x00E9.
    c = static_cast<unsigned char>(c);
  }
  const bool narrow_ok = ReferenceRead(input, &narrow);
  return read16(StringPiece16(text), &wide) == narrow_ok &&
         (!narrow_ok || wide == narrow);
}

bool DoubleComesBack(double value) {
  // NaN never equals itself and StringToDouble refuses the text of infinities, so neither can make
  // the round trip. Negative zero can: its text "0" reads back as 0, which compares equal.
  if (!std::isfinite(value)) {
    return true;
  }
  double back;
  return StringToDouble(NumberToString(value), &back) && back == value;
}

bool HexHolds(std::string_view input) {
  std::vector<uint8_t> bytes;
  // The decoder takes either case but the encoder writes upper case, so the input is upper-cased
  // before comparing. Input that is not valid hex skips this half.
  if (HexStringToBytes(StringPiece(input.data(), input.size()), &bytes) &&
      HexEncode(bytes) != ToUpperASCII(std::string(input))) {
    return false;
  }
  std::string back;
  // The other direction must hold for any bytes, since encoding cannot fail.
  return HexStringToString(HexEncode(StringPiece(input.data(), input.size())),
                           &back) &&
         back == input;
}

}  // namespace

bool StringNumberConversionsHold(std::string_view input) {
  // StringToInt and StringToInt64 are overloaded, so their bare names could not be passed as a
  // template argument; each lambda picks one overload by its parameter types.
  const auto as_int = [](StringPiece s, int* v) { return StringToInt(s, v); };
  const auto as_uint = [](StringPiece s, unsigned* v) {
    return StringToUint(s, v);
  };
  const auto as_int64 = [](StringPiece s, int64_t* v) {
    return StringToInt64(s, v);
  };
  const auto as_uint64 = [](StringPiece s, uint64_t* v) {
    return StringToUint64(s, v);
  };
  const auto as_size = [](StringPiece s, size_t* v) {
    return StringToSizeT(s, v);
  };
  const auto as_int16 = [](StringPiece16 s, int* v) {
    return StringToInt(s, v);
  };
  const auto as_int64_16 = [](StringPiece16 s, int64_t* v) {
    return StringToInt64(s, v);
  };
  if (!IntegerReadHolds<int>(input, as_int) ||
      !IntegerReadHolds<unsigned>(input, as_uint) ||
      !IntegerReadHolds<int64_t>(input, as_int64) ||
      !IntegerReadHolds<uint64_t>(input, as_uint64) ||
      !IntegerReadHolds<size_t>(input, as_size) ||
      !SixteenBitReadHolds<int>(input, as_int16) ||
      !SixteenBitReadHolds<int64_t>(input, as_int64_16)) {
    return false;
  }
  double parsed;
  // An accepted number must also be finite, because the reader promises to refuse infinities and
  // NaN.
  if (StringToDouble(StringPiece(input.data(), input.size()), &parsed) &&
      (!std::isfinite(parsed) || !DoubleComesBack(parsed))) {
    return false;
  }
  if (input.size() >= sizeof(double)) {
    double raw;
    // Copying avoids an unaligned read. The same eight bytes serve first as a double and then as
    // an int64_t.
    std::memcpy(&raw, input.data(), sizeof raw);
    if (!DoubleComesBack(raw)) {
      return false;
    }
    int64_t whole;
    std::memcpy(&whole, input.data(), sizeof whole);
    int64_t back;
    if (!StringToInt64(NumberToString(whole), &back) || back != whole) {
      return false;
    }
  }
  return HexHolds(input);
}

}  // namespace base
