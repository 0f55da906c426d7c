// Internal to the search core: node sets as bit words.
#ifndef ZENTROVA_SEARCH_BITS_HPP
#define ZENTROVA_SEARCH_BITS_HPP

#include <cstdint>

#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace zentrova {
namespace detail {

using Word = std::uint64_t;
constexpr int32_t kWordBits = 64;

// Words for n bits, without overflow for n up to 2^31-1.
inline int32_t wordCount(int32_t n) {
  return static_cast<int32_t>((static_cast<int64_t>(n) + kWordBits - 1) /
                              kWordBits);
}

// The word and the bit of index i >= 0, in unsigned arithmetic, which
// needs no correction for rounding toward zero as signed division does.
inline std::uint32_t wordOf(int32_t i) {
  return static_cast<std::uint32_t>(i) / kWordBits;
}
inline Word bitOf(int32_t i) {
  return Word(1) << (static_cast<std::uint32_t>(i) % kWordBits);
}

inline bool testBit(const Word* bits, int32_t i) {
  return (bits[wordOf(i)] & bitOf(i)) != 0;
}

inline void setBit(Word* bits, int32_t i) { bits[wordOf(i)] |= bitOf(i); }

// Position of the lowest set bit; bits is never 0.
inline int lowestBit(Word bits) {
#if defined(_MSC_VER)
  unsigned long index = 0;
  _BitScanForward64(&index, bits);
  return static_cast<int>(index);
#else
  return __builtin_ctzll(bits);
#endif
}

// Bits at or above position `from` of a word.
inline Word bitsFrom(int32_t from) { return ~Word(0) << from; }

// Bits strictly below the lowest set bit of `bits` (all bits when none).
inline Word bitsBelowLowest(Word bits) {
  return bits == 0 ? ~Word(0) : (bits & (~bits + 1)) - 1;
}

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_BITS_HPP
