// Internal to the search core: bounds on node values that let the walk
// rule out whole stretches of last members at once.
#ifndef ZENTROVA_SEARCH_VALUE_BOUNDS_HPP
#define ZENTROVA_SEARCH_VALUE_BOUNDS_HPP

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "bits.hpp"

namespace zentrova {
namespace detail {

// Per 64-node block, the smallest value, or NaN when the block holds a NaN.
// Addition is monotone in each operand, so when prefix + blockMin beats the
// incumbent, prefix + v beats it for every v of the block: a sum that is
// not NaN can only grow with v, and a beating sum rules out the NaN cases
// (a NaN prefix, or -inf + inf). A NaN summary never beats anything, so such
// a block is always looked at value by value.
inline std::vector<double> blockMinima(int32_t n, const double* values) {
  std::vector<double> minima(static_cast<std::size_t>(wordCount(n)));
  for (int32_t w = 0; w < wordCount(n); ++w) {
    double least = std::numeric_limits<double>::infinity();
    bool hasNaN = false;
    const int32_t base = w * kWordBits;
    const int32_t count = n - base < kWordBits ? n - base : kWordBits;
    for (int32_t i = base; i < base + count; ++i) {
      if (std::isnan(values[i])) hasNaN = true;
      if (values[i] < least) least = values[i];
    }
    minima[w] = hasNaN ? std::numeric_limits<double>::quiet_NaN() : least;
  }
  return minima;
}

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_VALUE_BOUNDS_HPP
