// Internal to the search core: a sound test that no list of a subtree of
// the walk can be connected.
#ifndef ZENTROVA_SEARCH_JOIN_TEST_HPP
#define ZENTROVA_SEARCH_JOIN_TEST_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bits.hpp"

namespace zentrova {
namespace detail {

// The lists that keep the members kept[0..j-1] (increasing, kept[0] the
// start) and add `budget` more members, all above kept[j-1]. In a connected
// such list every kept member is reached from kept[0] along a directed path
// inside the list: through kept members and through at most `budget` nodes
// above kept[j-1], since the list has no more. So when some kept member has
// no such path in the whole graph, no list of the subtree is connected.
//
// neverJoins looks for those paths with a search in layers: layer L holds
// what is reached with L nodes above kept[j-1] on the way (a kept member
// costs nothing, a node above kept[j-1] costs one; other nodes are never
// entered). It answers true only when a kept member stays out of reach
// after `budget` layers, so true is always right; false means "maybe".
template <class Rows>
class JoinTest {
 public:
  JoinTest(int32_t n, int32_t k)
      : n_(n),
        seen_(static_cast<std::size_t>(wordCount(n)), 0),
        layer_(static_cast<std::size_t>(n)),
        next_(static_cast<std::size_t>(n)),
        keptReached_(static_cast<std::size_t>(k), 0),
        keptQueue_(static_cast<std::size_t>(k)) {}

  // reached[0..reachedCount-1]: the positions of every kept member reached
  // from kept[0] through kept members alone (position 0 among them).
  // Counts the arc tests and words it reads on `meter`.
  template <class Meter>
  bool neverJoins(Rows& rows, const int32_t* kept, int32_t keptCount,
                  const int32_t* reached, int32_t reachedCount, int32_t budget,
                  Meter& meter) {
    const int32_t floor = kept[keptCount - 1];
    start(keptCount, reached, reachedCount);
    if (left_ == 0) return false;
    int32_t sources = 0;
    for (int32_t i = 0; i < reachedCount; ++i) {
      layer_[sources++] = kept[reached[i]];
    }
    const int32_t firstWord = (floor + 1) / kWordBits;
    const int32_t words = wordCount(n_);
    for (int32_t w = firstWord; w < words; ++w) seen_[w] = 0;
    meter.add(words - firstWord);

    for (int32_t layer = 1; layer <= budget; ++layer) {
      // Nodes above the floor one step from this layer's sources.
      int32_t found = 0;
      for (int32_t s = 0; s < sources; ++s) {
        const Word* row = rows.row(layer_[s]);
        for (int32_t w = firstWord; w < words; ++w) {
          Word fresh = row[w] & ~seen_[w];
          if (w == firstWord) fresh &= bitsFrom((floor + 1) % kWordBits);
          seen_[w] |= fresh;
          while (fresh != 0) {
            next_[found++] = w * kWordBits + lowestBit(fresh);
            fresh &= fresh - 1;
          }
        }
        meter.add(words - firstWord);
      }
      if (found == 0) return true;
      // Kept members they lead to, and what those lead to among the kept.
      int32_t queued = 0;
      for (int32_t f = 0; f < found; ++f) {
        meter.add(reachKept(rows.row(next_[f]), kept, keptCount, queued));
      }
      for (int32_t q = 0; q < queued && left_ > 0; ++q) {
        meter.add(
            reachKept(rows.row(kept[keptQueue_[q]]), kept, keptCount, queued));
      }
      if (left_ == 0) return false;
      // The next layer grows from both.
      sources = 0;
      for (int32_t f = 0; f < found; ++f) layer_[sources++] = next_[f];
      for (int32_t q = 0; q < queued; ++q) {
        layer_[sources++] = kept[keptQueue_[q]];
      }
    }
    return true;
  }

 private:
  // Marks the kept members already reached, and how many are left.
  void start(int32_t keptCount, const int32_t* reached, int32_t reachedCount) {
    for (int32_t i = 0; i < keptCount; ++i) keptReached_[i] = 0;
    for (int32_t i = 0; i < reachedCount; ++i) keptReached_[reached[i]] = 1;
    left_ = keptCount - reachedCount;
  }

  // Marks the unreached kept members that `row` has arcs to; returns the
  // number of arc tests.
  int64_t reachKept(const Word* row, const int32_t* kept, int32_t keptCount,
                    int32_t& queued) {
    int32_t i = 1;
    for (; i < keptCount && left_ > 0; ++i) {
      if (keptReached_[i] == 0 && testBit(row, kept[i])) {
        keptReached_[i] = 1;
        keptQueue_[queued++] = i;
        --left_;
      }
    }
    return i;
  }

  int32_t n_;
  std::vector<Word> seen_;  // nodes above the floor already in a layer
  std::vector<int32_t> layer_;
  std::vector<int32_t> next_;
  std::vector<std::uint8_t> keptReached_;
  std::vector<int32_t> keptQueue_;
  int32_t left_ = 0;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_JOIN_TEST_HPP
