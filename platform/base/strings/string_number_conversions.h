// Stand-in for the platform's number/string conversions: strict parsing,
// shortest doubles, hex.
#ifndef BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_
#define BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/span.h"
#include "base/strings/string_piece.h"

namespace base {

std::string NumberToString(int value);
std::string NumberToString(unsigned int value);
std::string NumberToString(long value);
std::string NumberToString(unsigned long value);
std::string NumberToString(long long value);
std::string NumberToString(unsigned long long value);
// The shortest text that reads back as the same double, formatted as ECMAScript
// does
// ("1", "0.1", "1e+21", "1e-7").
std::string NumberToString(double value);
std::string NumberToString(float value);
std::u16string NumberToString16(int value);
std::u16string NumberToString16(unsigned int value);
std::u16string NumberToString16(long value);
std::u16string NumberToString16(unsigned long value);
std::u16string NumberToString16(long long value);
std::u16string NumberToString16(unsigned long long value);
std::u16string NumberToString16(double value);

// Strict: the whole input must be the number (an optional sign, decimal
// digits). Returns false on anything else; on overflow |*output| is clamped to
// the type's range, on other failures it holds the value of the digits read
// before the fault.
bool StringToInt(StringPiece input, int* output);
bool StringToInt(StringPiece16 input, int* output);
bool StringToUint(StringPiece input, unsigned* output);
bool StringToInt64(StringPiece input, int64_t* output);
bool StringToInt64(StringPiece16 input, int64_t* output);
bool StringToUint64(StringPiece input, uint64_t* output);
bool StringToSizeT(StringPiece input, size_t* output);
// Decimal or exponent notation only; no whitespace, hex, infinities or NaN.
bool StringToDouble(StringPiece input, double* output);
bool StringToDouble(StringPiece16 input, double* output);

// Upper-case hex.
std::string HexEncode(const void* bytes, size_t size);
std::string HexEncode(span<const uint8_t> bytes);
std::string HexEncode(StringPiece chars);
// Hex input of even length, either case; false (with the bytes decoded so far)
// on anything else.
bool HexStringToBytes(StringPiece input, std::vector<uint8_t>* output);
bool HexStringToString(StringPiece input, std::string* output);
// |input| must decode to exactly |output.size()| bytes.
bool HexStringToSpan(StringPiece input, span<uint8_t> output);
// Up to 8 hex digits with an optional "0x"; two's complement above INT_MAX as
// the platform does.
bool HexStringToInt(StringPiece input, int* output);
bool HexStringToUInt(StringPiece input, uint32_t* output);
bool HexStringToUInt64(StringPiece input, uint64_t* output);

}  // namespace base

#endif  // BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_
