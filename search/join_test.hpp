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
      : seen_(static_cast<std::size_t>(wordCount(n)), 0),
        found_(static_cast<std::size_t>(n)),
        keptReached_(static_cast<std::size_t>(k), 0),
        keptSources_(static_cast<std::size_t>(k)),
        keptQueue_(static_cast<std::size_t>(k)) {}

  // reached[0..reachedCount-1]: the positions of every kept member reached
  // from kept[0] through kept members alone (position 0 among them).
  // Counts the arc tests and the list entries or words it reads on `meter`;
  // its work follows the arcs it visits.
  template <class Meter>
  bool neverJoins(Rows& rows, const int32_t* kept, int32_t keptCount,
                  const int32_t* reached, int32_t reachedCount, int32_t budget,
                  Meter& meter) {
    start(keptCount, reached, reachedCount);
    if (left_ == 0) return false;
    int32_t keptSources = reachedCount;
    for (int32_t i = 0; i < reachedCount; ++i) keptSources_[i] = reached[i];
    const bool never =
        search(rows, kept, keptCount, keptSources, budget, meter);
    for (int32_t f = 0; f < foundCount_; ++f) {
      seen_[found_[f] / kWordBits] = 0;
    }
    meter.add(foundCount_);
    return never;
  }

 private:
  // The layers; leaves every node it entered in found_ and seen_.
  template <class Meter>
  bool search(Rows& rows, const int32_t* kept, int32_t keptCount,
              int32_t keptSources, int32_t budget, Meter& meter) {
    const int32_t floor = kept[keptCount - 1];
    auto enter = [this](int32_t v) { found_[foundCount_++] = v; };
    foundCount_ = 0;
    int32_t layerBegin = 0;  // found_[layerBegin..]: the last layer's nodes
    for (int32_t layer = 1; layer <= budget; ++layer) {
      // Nodes above the floor one step from this layer's sources: the kept
      // members reached last, and the nodes entered last.
      const int32_t layerEnd = foundCount_;
      for (int32_t s = 0; s < keptSources; ++s) {
        meter.add(rows.forEachAbove(rows.row(kept[keptSources_[s]]), floor,
                                    seen_.data(), enter));
      }
      for (int32_t f = layerBegin; f < layerEnd; ++f) {
        meter.add(
            rows.forEachAbove(rows.row(found_[f]), floor, seen_.data(), enter));
      }
      layerBegin = layerEnd;
      if (foundCount_ == layerBegin) return true;
      // Kept members they lead to, and what those lead to among the kept.
      int32_t queued = 0;
      for (int32_t f = layerBegin; f < foundCount_ && left_ > 0; ++f) {
        meter.add(reachKept(rows.row(found_[f]), kept, keptCount, queued));
      }
      for (int32_t q = 0; q < queued && left_ > 0; ++q) {
        meter.add(
            reachKept(rows.row(kept[keptQueue_[q]]), kept, keptCount, queued));
      }
      if (left_ == 0) return false;
      // The next layer grows from both.
      keptSources = queued;
      for (int32_t q = 0; q < queued; ++q) keptSources_[q] = keptQueue_[q];
    }
    return true;
  }

  // Marks the kept members already reached, and how many are left.
  void start(int32_t keptCount, const int32_t* reached, int32_t reachedCount) {
    for (int32_t i = 0; i < keptCount; ++i) keptReached_[i] = 0;
    for (int32_t i = 0; i < reachedCount; ++i) keptReached_[reached[i]] = 1;
    left_ = keptCount - reachedCount;
  }

  // Marks the unreached kept members that `row` has arcs to; returns the
  // number of arc tests.
  int64_t reachKept(typename Rows::Handle row, const int32_t* kept,
                    int32_t keptCount, int32_t& queued) {
    int32_t i = 1;
    for (; i < keptCount && left_ > 0; ++i) {
      if (keptReached_[i] == 0 && Rows::has(row, kept[i])) {
        keptReached_[i] = 1;
        keptQueue_[queued++] = i;
        --left_;
      }
    }
    return i;
  }

  std::vector<Word> seen_;      // nodes above the floor entered
  std::vector<int32_t> found_;  // those nodes, layer after layer
  int32_t foundCount_ = 0;
  std::vector<std::uint8_t> keptReached_;
  std::vector<int32_t> keptSources_;  // positions of kept members
  std::vector<int32_t> keptQueue_;
  int32_t left_ = 0;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_JOIN_TEST_HPP
