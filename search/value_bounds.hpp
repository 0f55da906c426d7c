// Internal to the search core: bounds on node values that let the walk
// rule out whole stretches of last members at once.
#ifndef ZENTROVA_SEARCH_VALUE_BOUNDS_HPP
#define ZENTROVA_SEARCH_VALUE_BOUNDS_HPP

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "bits.hpp"

namespace zentrova {
namespace detail {

// The least of entries[0..count-1] (+inf for none), or NaN when one of
// them is NaN. Addition is monotone in each operand, so when prefix + the
// least beats the incumbent, prefix + v beats it for every v of the block:
// a sum that is not NaN can only grow with v, and a beating sum rules out
// the NaN cases (a NaN prefix, or -inf + inf). A NaN summary never beats
// anything, so such a block is always looked at value by value.
//
// Where SSE2 is there it takes two entries at a time: minpd gives its
// second operand when the first is NaN, so NaN never becomes the least, and
// the NaNs are noted apart. Of -0.0 and 0.0 it may keep the other one than
// an entry-by-entry scan would. That changes no verdict: they compare
// equal, and equal operands give equal sums (at most the sign of a zero
// differs), so every sum built on a least compares as it would.
inline double blockMinimum(const double* entries, std::size_t count) {
  double least = std::numeric_limits<double>::infinity();
  bool hasNaN = false;
  std::size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
  if (count >= 2) {
    __m128d pairLeast = _mm_set1_pd(least);
    __m128d pairNaN = _mm_setzero_pd();
    for (; i + 2 <= count; i += 2) {
      const __m128d pair = _mm_loadu_pd(entries + i);
      pairNaN = _mm_or_pd(pairNaN, _mm_cmpunord_pd(pair, pair));
      pairLeast = _mm_min_pd(pair, pairLeast);
    }
    hasNaN = _mm_movemask_pd(pairNaN) != 0;
    const double low = _mm_cvtsd_f64(pairLeast);
    const double high = _mm_cvtsd_f64(_mm_unpackhi_pd(pairLeast, pairLeast));
    least = high < low ? high : low;
  }
#endif
  for (; i < count; ++i) {
    if (std::isnan(entries[i])) hasNaN = true;
    if (entries[i] < least) least = entries[i];
  }
  return hasNaN ? std::numeric_limits<double>::quiet_NaN() : least;
}

// The same minima level upon level: level 0 holds the values, level L+1
// the minima of blocks of 64 entries of level L (NaN where one of them is
// NaN), up to a level of at most 64 entries. By the argument above, applied
// at each level, an entry m with prefix + m > incumbent rules out every
// value below it; and an entry that does not is a NaN, or the minimum of
// its block, so some entry of its block does not either, and so on down to
// a value: that value is pruned.
//
// The levels are built over the first values only, and over more as a
// search runs past them (twice as many each time), so that the work
// follows how far the walk looks, not n.
class ValueLevels {
 public:
  // `covered`: how many values the levels hold at first (all by default).
  ValueLevels(int32_t n, const double* values, int32_t covered = -1)
      : n_(n), values_(values) {
    cover(covered < 0 ? n : std::min(covered, n));
  }

  // How many values the levels hold.
  int32_t covered() const { return covered_; }

  // Builds the levels over the first `count` values (count >= covered()).
  // Only the blocks that hold new entries are summarised again, at every
  // level, so that covering twice as many values costs the new ones.
  void cover(int32_t count) const {
    // The first entry of the level below that no block summarised yet.
    std::size_t firstNew = static_cast<std::size_t>(covered_);
    covered_ = count;
    std::size_t belowSize = static_cast<std::size_t>(count);
    for (std::size_t level = 0;; ++level) {
      if (level == levels_.size()) levels_.emplace_back();
      const double* below = level == 0 ? values_ : levels_[level - 1].data();
      std::vector<double>& minima = levels_[level];
      const std::size_t first = std::min(firstNew / kWordBits, minima.size());
      minima.resize((belowSize + kWordBits - 1) / kWordBits);
      for (std::size_t b = first; b < minima.size(); ++b) {
        const std::size_t begin = b * kWordBits;
        minima[b] = blockMinimum(
            below + begin, std::min<std::size_t>(belowSize - begin, kWordBits));
      }
      if (minima.size() <= kWordBits) return;
      firstNew = first;
      belowSize = minima.size();
    }
  }

  // Covers twice as many values (or all); counts the values read.
  template <class Meter>
  void coverMore(Meter& meter) const {
    cover(static_cast<int32_t>(
        std::min<int64_t>(n_, std::max<int64_t>(2 * int64_t{covered_}, 64))));
    meter.add(covered_);
  }

  // The minima of the 64-value blocks (level 1).
  const double* blockMin() const { return levels_[0].data(); }

  // The first x >= from whose value, added to prefix, does not beat the
  // incumbent, or n when there is none. Reads at most 64 entries per level
  // going up and 64 per level going down: O(64 log_64 n).
  template <class Meter>
  int32_t firstPruned(int32_t from, double prefix, double incumbent,
                      Meter& meter) const {
    for (;;) {
      const int32_t found = firstWhere(
          from,
          [&](std::size_t level, std::size_t e) {
            return !(prefix + entry(level, e) > incumbent);
          },
          meter);
      if (found < covered_ || covered_ == n_) return found;
      from = std::max(from, covered_);  // none among the values covered
      coverMore(meter);
    }
  }

  // Entry e of a level: a value (level 0) or the least of a block.
  double entry(std::size_t level, std::size_t e) const { return at(level)[e]; }

  // The first x >= from among the covered values for which mayHold(0, x)
  // is true, or covered() when there is none, given that mayHold(L, e) is true
  // for every entry of level L whose block holds such an x (it may also be true
  // for others: then the block is looked into in vain and the search goes on
  // after it).
  template <class MayHold, class Meter>
  int32_t firstWhere(int32_t from, const MayHold& mayHold, Meter& meter) const {
    if (from >= covered_) return covered_;
    std::size_t index = static_cast<std::size_t>(from);
    for (std::size_t level = 0;; ++level) {
      const std::size_t end =
          std::min(size(level), (index / kWordBits + 1) * kWordBits);
      const int64_t found = firstIn(level, index, end, mayHold, meter);
      if (found >= 0) return static_cast<int32_t>(found);
      // Nothing from `from` to the end of this block of blocks: go on with
      // the next block one level up.
      index = index / kWordBits + 1;
      if (level == levels_.size() || index >= size(level + 1)) {
        return covered_;
      }
    }
  }

 private:
  // The first x in the blocks of entries begin..end-1 of `level`, or -1.
  template <class MayHold, class Meter>
  int64_t firstIn(std::size_t level, std::size_t begin, std::size_t end,
                  const MayHold& mayHold, Meter& meter) const {
    meter.add(static_cast<int64_t>(end - begin));
    for (std::size_t e = begin; e < end; ++e) {
      if (!mayHold(level, e)) continue;  // no x in this block
      if (level == 0) return static_cast<int64_t>(e);
      const std::size_t below = e * kWordBits;
      const int64_t found =
          firstIn(level - 1, below,
                  std::min(size(level - 1), below + kWordBits), mayHold, meter);
      if (found >= 0) return found;
    }
    return -1;
  }

  const double* at(std::size_t level) const {
    return level == 0 ? values_ : levels_[level - 1].data();
  }
  std::size_t size(std::size_t level) const {
    return level == 0 ? static_cast<std::size_t>(covered_)
                      : levels_[level - 1].size();
  }

  int32_t n_;
  const double* values_;
  // Built as searches need them (logically const).
  mutable int32_t covered_ = 0;
  mutable std::vector<std::vector<double>> levels_;  // levels_[L-1]: level L
};

// The same over pairs of neighbouring values: for positions c = 0..n-2,
// whether (prefix + v[c]) + v[c+1], added in that order, beats the
// incumbent. Level L holds, per block, the least v[c] and the least
// v[c+1] over the block's positions; as both additions are monotone,
// (prefix + least v[c]) + least v[c+1] beating the incumbent rules out the
// block. The two least values may come from different positions, so a
// block that is not ruled out may still hold no such c.
class PairLevels {
 public:
  // Covering no value until the first search, as ValueLevels can.
  PairLevels(int32_t n, const double* values)
      : positions_(std::max(n - 1, 0)),
        firsts_(positions_, values, 0),
        seconds_(positions_, n > 0 ? values + 1 : values, 0) {}

  // The first c >= from, c <= n-2, whose pair does not beat the
  // incumbent, or n-1 when there is none; a caller that needs none above
  // `last` gets n-1 also when none lies up to it, and the levels grow only
  // until they cover it.
  template <class Meter>
  int32_t firstPruned(int32_t from, double prefix, double incumbent,
                      int32_t last, Meter& meter) const {
    for (;;) {
      const int32_t found = firsts_.firstWhere(
          from,
          [&](std::size_t level, std::size_t e) {
            return !(prefix + firsts_.entry(level, e) +
                         seconds_.entry(level, e) >
                     incumbent);
          },
          meter);
      const int32_t covered = firsts_.covered();
      if (found < covered || covered == positions_) return found;
      if (covered > last) return positions_;
      from = std::max(from, covered);
      firsts_.coverMore(meter);
      seconds_.coverMore(meter);
    }
  }

 private:
  int32_t positions_;    // n-1 (0 for an empty graph)
  ValueLevels firsts_;   // over v[0..n-2]
  ValueLevels seconds_;  // over v[1..n-1], block for block
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_VALUE_BOUNDS_HPP
