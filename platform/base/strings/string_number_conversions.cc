/*
 * Converts numbers to text and back, and bytes to hex and back. The public integer and hex
 * overloads are thin wrappers round a few shared templates, while doubles take their shortest
 * digits from std::to_chars and are then laid out by hand. The numeric readers write their output
 * even when they return false, so callers must test the result and not the value.
 */
#include "base/strings/string_number_conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

namespace base {
namespace {

template <typename T>
std::string IntToString(T value) {
  // The longest 64-bit values take 20 characters, as "-9223372036854775808" does, so to_chars
  // cannot run out of room.
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof(buf), value);
  return std::string(buf, result.ptr);
}

std::u16string Widen(const std::string& ascii) {
  // Copying character by character is right for ASCII only, which is all that NumberToString
  // produces.
  return std::u16string(ascii.begin(), ascii.end());
}

template <typename T, typename Char>
bool StringToIntImpl(std::basic_string_view<Char> input, T* output) {
  *output = 0;
  size_t i = 0;
  bool negative = false;
  if (i < input.size() && (input[i] == '-' || input[i] == '+')) {
    negative = input[i] == '-';
    ++i;
  }
  // Catches both empty input and a sign with nothing after it.
  if (i == input.size()) {
    return false;
  }
  if (negative && std::is_unsigned_v<T>) {
    return false;
  }
  T value = 0;
  for (; i < input.size(); ++i) {
    const Char c = input[i];
    if (!IsAsciiDigit(c)) {
      *output = value;
      return false;
    }
    const int digit = c - '0';
    if (negative) {
      // Tested before multiplying, so the arithmetic cannot overflow. For int with value
      // -214748364, digit 8 gives the bound -214748364 and passes, reaching the minimum; digit 9
      // gives -214748363 and clamps. Negative numbers are built downwards because the minimum has
      // no positive counterpart.
      if (value < (std::numeric_limits<T>::min() + digit) / 10) {
        *output = std::numeric_limits<T>::min();
        return false;
      }
      value = static_cast<T>(value * 10 - digit);
    } else {
      // The mirror of the test above: for int with value 214748364, digit 7 gives the bound
      // 214748364 and passes, while digit 8 gives 214748363 and clamps.
      if (value > (std::numeric_limits<T>::max() - digit) / 10) {
        *output = std::numeric_limits<T>::max();
        return false;
      }
      value = static_cast<T>(value * 10 + digit);
    }
  }
  *output = value;
  return true;
}

template <typename T>
bool HexStringToIntImpl(StringPiece input, T* output) {
  *output = 0;
  if (input.size() >= 2 && input[0] == '0' &&
      (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
  }
  // Leading zeros count towards the length, so nine digits are refused for a 32-bit type whatever
  // their value. A bare "0x" is empty by now and fails too.
  if (input.empty() || input.size() > sizeof(T) * 2) {
    return false;
  }
  T value = 0;
  for (const char c : input) {
    if (!IsHexDigit(c)) {
      *output = value;
      return false;
    }
    const int digit = IsAsciiDigit(c) ? c - '0' : ToLowerASCII(c) - 'a' + 10;
    value = static_cast<T>((value << 4) | static_cast<T>(digit));
  }
  *output = value;
  return true;
}

// Passes each byte to push as soon as its pair is read, so a bad digit later on leaves the earlier
// bytes delivered. Odd length is refused before any byte is pushed.
template <typename Push>
bool DecodeHex(StringPiece input, Push push) {
  if (input.size() % 2 != 0) {
    return false;
  }
  for (size_t i = 0; i < input.size(); i += 2) {
    const int hi = base::HexDigitToInt(input[i]);
    const int lo = base::HexDigitToInt(input[i + 1]);
    if (hi < 0 || lo < 0) {
      return false;
    }
    push(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

}  // namespace

std::string NumberToString(int value) {
  return IntToString(value);
}
std::string NumberToString(unsigned int value) {
  return IntToString(value);
}
// With overloads for both long and long long, int64_t matches one exactly whichever of the two the
// platform uses for it.
std::string NumberToString(long value) {
  return IntToString(value);
}
std::string NumberToString(unsigned long value) {
  return IntToString(value);
}
std::string NumberToString(long long value) {
  return IntToString(value);
}
std::string NumberToString(unsigned long long value) {
  return IntToString(value);
}

std::string NumberToString(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-Infinity" : "Infinity";
  }
  // Catches negative zero as well, which therefore loses its sign.
  if (value == 0) {
    return "0";
  }
  char buf[64];
  // Without a precision, to_chars gives the fewest digits that read back as the same double. The
  // scientific form is asked for because the code below relies on finding an 'e'.
  auto result = std::to_chars(buf, buf + sizeof(buf), value,
                              std::chars_format::scientific);
  std::string_view text(buf, result.ptr);
  std::string out;
  if (text.front() == '-') {
    out.push_back('-');
    text.remove_prefix(1);
  }
  const size_t e_pos = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, e_pos)) {
    if (c != '.') {
      digits.push_back(c);
    }
  }
  int exponent = 0;
  // from_chars reads a minus sign but no plus sign, so the '+' in "1e+21" is stepped over.
  std::from_chars(text.data() + e_pos + 1 + (text[e_pos + 1] == '+'),
                  text.data() + text.size(), exponent);
  // ECMAScript Number::toString: value = 0.d1d2...dk * 10^n.
  const int k = static_cast<int>(digits.size());
  // n is the place of the decimal point counted from the first digit. For 1500 the text is
  // "1.5e+03", so the digits are "15", k is 2 and n is 4, and two zeros are added to make "1500".
  const int n = exponent + 1;
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: for 123.45 they are "12345" with n 3.
    out += digits.substr(0, static_cast<size_t>(n));
    out.push_back('.');
    out += digits.substr(static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    // For 0.000001 the exponent is -6 and n is -5, giving five zeros after the point. For 1e-7 n
    // is -6, which goes to the exponent form below.
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (k > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    out.push_back(n - 1 < 0 ? '-' : '+');
    // Printing the exponent as an integer drops the padding zero of to_chars, so "1e-07" becomes
    // "1e-7".
    out += IntToString(std::abs(n - 1));
  }
  return out;
}

std::string NumberToString(float value) {
  // Shortest text for the float, not for its widened double ("0.1", not
  // "0.10000000149011612").
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof(buf), value);
  double reparsed = 0;
  // Reading the short text as a double gives the double nearest to it, so 0.1f passes through
  // "0.1" and comes out as "0.1" again.
  std::from_chars(buf, result.ptr, reparsed);
  return NumberToString(reparsed);
}

std::u16string NumberToString16(int value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(unsigned int value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(long value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(unsigned long value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(long long value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(unsigned long long value) {
  return Widen(NumberToString(value));
}
std::u16string NumberToString16(double value) {
  return Widen(NumberToString(value));
}

bool StringToInt(StringPiece input, int* output) {
  return StringToIntImpl(input, output);
}
bool StringToInt(StringPiece16 input, int* output) {
  return StringToIntImpl(input, output);
}
bool StringToUint(StringPiece input, unsigned* output) {
  return StringToIntImpl(input, output);
}
bool StringToInt64(StringPiece input, int64_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToInt64(StringPiece16 input, int64_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToUint64(StringPiece input, uint64_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToSizeT(StringPiece input, size_t* output) {
  return StringToIntImpl(input, output);
}

bool StringToDouble(StringPiece input, double* output) {
  *output = 0;
  if (input.empty()) {
    return false;
  }
  // from_chars takes no '+'; accept one so "+1.5" parses like the platform
  // does.
  StringPiece number = input;
  if (number.front() == '+') {
    number.remove_prefix(1);
    // from_chars would accept a minus here, so without this test "+-1" would be read as -1.
    if (number.empty() || number.front() == '-' || number.front() == '+') {
      return false;
    }
  }
  // Letters other than an exponent mark mean "inf", "nan" or hex.
  for (const char c : number) {
    if (IsAsciiAlpha(c) && c != 'e' && c != 'E') {
      return false;
    }
  }
  const auto result =
      std::from_chars(number.data(), number.data() + number.size(), *output,
                      std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    *output = number.front() == '-' ? -std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::infinity();
    return false;
  }
  // from_chars stops quietly at the first character it cannot use, so the end must be compared to
  // refuse "1 " or "1e".
  return result.ec == std::errc() &&
         result.ptr == number.data() + number.size();
}

bool StringToDouble(StringPiece16 input, double* output) {
  if (!IsStringASCII(input)) {
    *output = 0;
    return false;
  }
  return StringToDouble(UTF16ToASCII(input), output);
}

std::string HexEncode(const void* bytes, size_t size) {
  static constexpr char kHexChars[] = "0123456789ABCDEF";
  const auto* data = static_cast<const uint8_t*>(bytes);
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(kHexChars[data[i] >> 4]);
    out.push_back(kHexChars[data[i] & 0xF]);
  }
  return out;
}
std::string HexEncode(span<const uint8_t> bytes) {
  return HexEncode(bytes.data(), bytes.size());
}
std::string HexEncode(StringPiece chars) {
  return HexEncode(chars.data(), chars.size());
}

// Decoded bytes are appended, so whatever *output already holds is kept.
bool HexStringToBytes(StringPiece input, std::vector<uint8_t>* output) {
  return DecodeHex(input, [output](uint8_t b) { output->push_back(b); });
}

bool HexStringToString(StringPiece input, std::string* output) {
  return DecodeHex(
      input, [output](uint8_t b) { output->push_back(static_cast<char>(b)); });
}

bool HexStringToSpan(StringPiece input, span<uint8_t> output) {
  // The lambda writes without a bounds check of its own, so the sizes must match before decoding
  // starts.
  if (input.size() != output.size() * 2) {
    return false;
  }
  size_t i = 0;
  return DecodeHex(input, [&](uint8_t b) { output[i++] = b; });
}

bool HexStringToInt(StringPiece input, int* output) {
  // Reading as unsigned lets all eight digits through: "FFFFFFFF" becomes 4294967295 and then -1
  // in the cast.
  uint32_t value = 0;
  const bool ok = HexStringToIntImpl(input, &value);
  *output = static_cast<int>(value);
  return ok;
}
bool HexStringToUInt(StringPiece input, uint32_t* output) {
  return HexStringToIntImpl(input, output);
}
bool HexStringToUInt64(StringPiece input, uint64_t* output) {
  return HexStringToIntImpl(input, output);
}

}  // namespace base
