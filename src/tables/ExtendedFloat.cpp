#include "tables/ExtendedFloat.h"

#include <bit>
#include <cmath>
#include <limits>

namespace tables {

namespace {
constexpr int kDoubleBias = 1023;
constexpr int kExtendedBias = 16383;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
}  // namespace

std::array<uint8_t, 10> EncodeExtended(double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  const auto sign = static_cast<uint16_t>(bits >> 63);
  const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);

  uint64_t mantissa = 0;
  int biased = 0;
  if (exponent == 0x7FF) {  // infinity or NaN
    biased = 0x7FFF;
    mantissa = kIntegerBit | (fraction << 11);
    if (fraction != 0) mantissa |= uint64_t{1} << 62;  // keep it a quiet NaN
  } else if (exponent != 0) {
    biased = exponent - kDoubleBias + kExtendedBias;
    mantissa = kIntegerBit | (fraction << 11);
  } else if (fraction != 0) {  // subnormal double: normal in the wider exponent range
    const int shift = std::countl_zero(fraction);
    mantissa = fraction << shift;
    // fraction * 2^-1074 == mantissa * 2^(biased - 16383 - 63)
    biased = -1074 - shift + kExtendedBias + 63;
  }
  std::array<uint8_t, 10> out{};
  for (int i = 0; i < 8; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(mantissa >> (8 * i));
  const auto top = static_cast<uint16_t>((sign << 15) | static_cast<uint16_t>(biased));
  out[8] = static_cast<uint8_t>(top & 0xFF);
  out[9] = static_cast<uint8_t>(top >> 8);
  return out;
}

double DecodeExtended(std::span<const uint8_t, 10> bytes) {
  uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | bytes[static_cast<size_t>(i)];
  const auto top = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
  const bool negative = (top & 0x8000) != 0;
  const int biased = top & 0x7FFF;

  double magnitude;
  if (biased == 0x7FFF)
    magnitude = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
  else if (mantissa == 0)
    magnitude = 0;
  else
    magnitude = std::ldexp(static_cast<double>(mantissa), biased - kExtendedBias - 63);
  return negative ? -magnitude : magnitude;
}

}  // namespace tables
