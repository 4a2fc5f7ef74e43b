#include <gtest/gtest.h>

#include <random>

#include "registry/ProductKeyDecoder.h"
#include "registry/ProductKeyEncoder.h"

namespace {

using registry::DecodeOptions;
using registry::KeyBytes;

struct DecodeCase {
  const char* what;
  KeyBytes keyBytes;
  const char* key;         // the automatic decoding
  const char* classicKey;  // the classic decoding, as older versions gave it
};

// How the Windows 8 cases were worked out by hand: 24^24 = 3^24 * 2^72 and
// 3^24 = 282429536481 = 0x41C21CB8E1, so k * 24^24 is k * 0x41C21CB8E1 shifted up by
// nine bytes. For k = 5: 5 * 0x41C21CB8E1 = 0x148CA8F9C65, i.e. bytes 9..14 are
// 65 9C 8F CA 48 01; add 1 in byte 0 and the flag 0x08 in byte 14 (01 -> 09).
// With the flag cleared, the 25 base-24 digits are 5, twenty-three 0s and a 1:
// "H" + "BBBBBBBBBBBBBBBBBBBBBBB" + "C". The leading digit 5 is the place of the N
// among the 24 letters after it: BBBBB N BBBB...BC.
// For k = 23: 23 * 0x41C21CB8E1 = 0x5E870949C37 (bytes 37 9C 94 70 E8 05, flag -> 0D),
// so the N goes to place 23, right before the last letter. For k = 0 it goes first.
const DecodeCase kDecodeCases[] = {
    {"all zero", {}, "BBBBB-BBBBB-BBBBB-BBBBB-BBBBB", "BBBBB-BBBBB-BBBBB-BBBBB-BBBBB"},
    // The worked example of "Inside Windows Product Activation" (Fully Licensed GmbH, 2001).
    {"published classic example",
     {0x6F, 0xFA, 0x95, 0x45, 0xFC, 0x75, 0xB5, 0x52, 0xBB, 0xEF, 0xB1, 0x17, 0xDA, 0xCD, 0x00},
     "FFFFF-GGGGG-HHHHH-JJJJJ-KKKKK", "FFFFF-GGGGG-HHHHH-JJJJJ-KKKKK"},
    {"classic, one", {0x01}, "BBBBB-BBBBB-BBBBB-BBBBB-BBBBC", "BBBBB-BBBBB-BBBBB-BBBBB-BBBBC"},
    {"Windows 8, N first (index 0)",
     {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08},
     "NBBBB-BBBBB-BBBBB-BBBBB-BBBBC", "KFRF8-C2B2V-RJ6K3-FMQRQ-QRJHP"},
    {"Windows 8, N in the middle (index 5)",
     {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x65, 0x9C, 0x8F, 0xCA, 0x48, 0x09},
     "BBBBB-NBBBB-BBBBB-BBBBB-BBBBC", "TFRF8-C2B2V-RJ6K3-FMQRQ-QRJHP"},
    {"Windows 8, N late (index 23)",
     {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x37, 0x9C, 0x94, 0x70, 0xE8, 0x0D},
     "BBBBB-BBBBB-BBBBB-BBBBB-BBBNC", "JFRF8-C2B2V-RJ6K3-FMQRQ-QRJHP"},
};

TEST(ProductKeyDecoder, DecodesClassicAndWindows8KeyBytes) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(registry::DecodeProductKey(c.keyBytes), c.key);
    EXPECT_EQ(registry::DecodeProductKey(c.keyBytes, DecodeOptions{.classic = true}), c.classicKey);
    // The caller's bytes are left as they were.
    KeyBytes copy = c.keyBytes;
    registry::DecodeProductKey(copy);
    EXPECT_EQ(copy, c.keyBytes);
  }
}

std::vector<uint8_t> ValueWithKeyAt(size_t size, size_t offset, const KeyBytes& keyBytes) {
  std::vector<uint8_t> value(size, 0xEE);  // anything but key bytes around them
  std::ranges::copy(keyBytes, value.begin() + static_cast<std::ptrdiff_t>(offset));
  return value;
}

TEST(ProductKeyDecoder, FindsTheKeyBytesOfAValue) {
  const KeyBytes middleN = kDecodeCases[4].keyBytes;
  const DecodeOptions classic{.classic = true};

  // A value of exactly 67 bytes holds a key; one of 66 does not; nor does an empty one.
  EXPECT_EQ(registry::DecodeDigitalProductId(ValueWithKeyAt(67, 52, middleN)), "BBBBB-NBBBB-BBBBB-BBBBB-BBBBC");
  EXPECT_EQ(registry::DecodeDigitalProductId(std::vector<uint8_t>(66, 0)), std::nullopt);
  EXPECT_EQ(registry::DecodeDigitalProductId({}), std::nullopt);

  // The newer layout announces 1272 bytes and keeps the key at 808.
  const auto layout1272 = registry::BuildDigitalProductId(middleN, registry::DigitalProductIdLayout::Layout1272);
  ASSERT_EQ(layout1272.size(), 1272u);
  EXPECT_EQ(registry::DecodeDigitalProductId(layout1272), "BBBBB-NBBBB-BBBBB-BBBBB-BBBBC");
  EXPECT_EQ(registry::DecodeDigitalProductId(layout1272, classic), "BBBBB-BBBBB-BBBBB-BBBBB-BBBBB");  // bytes 52..66

  // Cut short, a value of the newer layout holds no key; the classic reading still takes 52..66.
  const std::vector<uint8_t> cut(layout1272.begin(), layout1272.begin() + 822);
  EXPECT_EQ(registry::DecodeDigitalProductId(cut), std::nullopt);
  EXPECT_EQ(registry::DecodeDigitalProductId(cut, classic), "BBBBB-BBBBB-BBBBB-BBBBB-BBBBB");

  // Only the exact length 1272 in the first four bytes means the newer layout.
  auto notQuite = ValueWithKeyAt(1272, 52, middleN);
  const uint8_t almost1272[] = {0xF8, 0x04, 0x00, 0x01};  // 1272 + 2^24
  std::ranges::copy(almost1272, notQuite.begin());
  EXPECT_EQ(registry::DecodeDigitalProductId(notQuite), "BBBBB-NBBBB-BBBBB-BBBBB-BBBBC");

  const auto classicValue = registry::BuildDigitalProductId(middleN, registry::DigitalProductIdLayout::Classic);
  EXPECT_EQ(classicValue.size(), 164u);
  EXPECT_EQ(classicValue[0], 0xA4);
  EXPECT_EQ(registry::KeyBytesOf(classicValue), middleN);
}

std::string RandomKey(std::mt19937& rng, bool windows8) {
  std::uniform_int_distribution<size_t> letter(0, registry::kProductKeyAlphabet.size() - 1);
  std::string letters;
  for (size_t i = 0; i < (windows8 ? 24u : 25u); ++i) letters += registry::kProductKeyAlphabet[letter(rng)];
  if (windows8) letters.insert(std::uniform_int_distribution<size_t>(0, 23)(rng), 1, 'N');
  std::string key;
  for (size_t i = 0; i < letters.size(); ++i) key += (i > 0 && i % 5 == 0 ? "-" : "") + letters.substr(i, 1);
  return key;
}

TEST(ProductKeyEncoder, DecodingUndoesEncodingForBothForms) {
  std::mt19937 rng(20240517);
  for (const bool windows8 : {false, true}) {
    for (int i = 0; i < 2000; ++i) {
      const std::string key = RandomKey(rng, windows8);
      const auto keyBytes = registry::EncodeProductKey(key);
      ASSERT_TRUE(keyBytes) << key;
      ASSERT_EQ(registry::IsWindows8KeyBytes(*keyBytes), windows8) << key;
      ASSERT_EQ(registry::DecodeProductKey(*keyBytes), key);
      for (const auto layout :
           {registry::DigitalProductIdLayout::Classic, registry::DigitalProductIdLayout::Layout1272})
        ASSERT_EQ(registry::DecodeDigitalProductId(registry::BuildDigitalProductId(*keyBytes, layout)), key);
    }
  }
  // The fixed cases, the published example among them, encode to their bytes.
  for (const DecodeCase& c : kDecodeCases) EXPECT_EQ(registry::EncodeProductKey(c.key), c.keyBytes) << c.what;
}

TEST(ProductKeyEncoder, AcceptsUndashedAndLowerCaseKeysAndExplainsBadOnes) {
  EXPECT_EQ(registry::EncodeProductKey("bbbbbnbbbbbbbbbbbbbbbbbbc"), kDecodeCases[4].keyBytes);

  const struct {
    const char* key;
    const char* reason;
  } bad[] = {
      {"", "has 25 letters"},
      {"BBBBB-BBBBB-BBBBB-BBBBB-BBBB", "has 25 letters"},
      {"BBBBB-BBBBB-BBBBB-BBBBBB-BBBB", "joined by dashes"},
      {"BBBBB-BBBBB-BBBBB-BBBBB-BBBBA", "'A' is not a letter"},
      {"BBBBB-BBBBB-BBBBB-BBBBB-BBBB0", "'0' is not a letter"},
      {"NBBBB-BBBBB-BBBBB-BBBBB-BBBBN", "at most one N"},
      {"BBBBB-BBBBB-BBBBB-BBBBB-BBBBN", "cannot be its last letter"},
  };
  for (const auto& c : bad) {
    std::string error;
    EXPECT_EQ(registry::EncodeProductKey(c.key, &error), std::nullopt) << c.key;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.key << ": " << error;
  }
}

}  // namespace
