#pragma once
// The 80-bit extended-precision floating-point format of table files (64-bit mantissa with
// an explicit integer bit, 15-bit exponent biased by 16383, sign bit; little-endian),
// converted to and from double by bit manipulation, so the result is the same on every
// compiler and processor.
#include <array>
#include <cstdint>
#include <span>

namespace tables {

std::array<uint8_t, 10> EncodeExtended(double value);
double DecodeExtended(std::span<const uint8_t, 10> bytes);

}  // namespace tables
