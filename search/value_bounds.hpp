// Internal to the search core: bounds on node values that let the walk
// rule out whole stretches of last members at once.
#ifndef ZENTROVA_SEARCH_VALUE_BOUNDS_HPP
#define ZENTROVA_SEARCH_VALUE_BOUNDS_HPP

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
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

// The same minima level upon level: level 0 holds the values, level L+1
// the minima of blocks of 64 entries of level L (NaN where one of them is
// NaN), up to a level of at most 64 entries. By the argument above, applied
// at each level, an entry m with prefix + m > incumbent rules out every
// value below it; and an entry that does not is a NaN, or the minimum of
// its block, so some entry of its block does not either, and so on down to
// a value: that value is pruned.
class ValueLevels {
 public:
  ValueLevels(int32_t n, const double* values) : n_(n), values_(values) {
    levels_.push_back(blockMinima(n, values));
    while (levels_.back().size() > kWordBits) {
      const std::vector<double>& below = levels_.back();
      std::vector<double> above((below.size() - 1) / kWordBits + 1);
      for (std::size_t b = 0; b < above.size(); ++b) {
        double least = std::numeric_limits<double>::infinity();
        const std::size_t end = std::min(below.size(), (b + 1) * kWordBits);
        for (std::size_t i = b * kWordBits; i < end; ++i) {
          if (std::isnan(below[i]) || std::isnan(least)) {
            least = std::numeric_limits<double>::quiet_NaN();
          } else if (below[i] < least) {
            least = below[i];
          }
        }
        above[b] = least;
      }
      levels_.push_back(std::move(above));
    }
  }

  // The minima of the 64-value blocks (level 1).
  const double* blockMin() const { return levels_[0].data(); }

  // The first x >= from whose value, added to prefix, does not beat the
  // incumbent, or n when there is none. Reads at most 64 entries per level
  // going up and 64 per level going down: O(64 log_64 n).
  template <class Meter>
  int32_t firstPruned(int32_t from, double prefix, double incumbent,
                      Meter& meter) const {
    if (from >= n_) return n_;
    auto pruned = [&](double m) { return !(prefix + m > incumbent); };
    std::size_t index = static_cast<std::size_t>(from);
    for (std::size_t level = 0;; ++level) {
      const double* entries = at(level);
      const std::size_t end =
          std::min(size(level), (index / kWordBits + 1) * kWordBits);
      meter.add(static_cast<int64_t>(end - index));
      for (std::size_t e = index; e < end; ++e) {
        if (pruned(entries[e])) return descend(level, e, pruned, meter);
      }
      // Everything from `from` to the end of this block of blocks beats
      // the incumbent: go on with the next block one level up.
      index = index / kWordBits + 1;
      if (level == levels_.size() || index >= size(level + 1)) return n_;
    }
  }

 private:
  template <class Pruned, class Meter>
  int32_t descend(std::size_t level, std::size_t entry, Pruned& pruned,
                  Meter& meter) const {
    // Entry `entry` of `level` does not rule out its block, so one of its
    // 64 entries one level down does not either: the first such, down to
    // level 0, is the first pruned value.
    for (; level > 0; --level) {
      const double* entries = at(level - 1);
      const std::size_t end =
          std::min(size(level - 1), (entry + 1) * kWordBits);
      std::size_t e = entry * kWordBits;
      while (e + 1 < end && !pruned(entries[e])) ++e;
      meter.add(static_cast<int64_t>(e + 1 - entry * kWordBits));
      entry = e;
    }
    return static_cast<int32_t>(entry);
  }

  const double* at(std::size_t level) const {
    return level == 0 ? values_ : levels_[level - 1].data();
  }
  std::size_t size(std::size_t level) const {
    return level == 0 ? static_cast<std::size_t>(n_)
                      : levels_[level - 1].size();
  }

  int32_t n_;
  const double* values_;
  std::vector<std::vector<double>> levels_;  // levels_[L-1]: level L
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_VALUE_BOUNDS_HPP
