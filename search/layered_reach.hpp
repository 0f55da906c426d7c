// Internal to the search core: what can be reached from node 0 through a
// prefix's kept members and a limited number of nodes from a floor up,
// which settles whole parts of the walk at once.
#ifndef ZENTROVA_SEARCH_LAYERED_REACH_HPP
#define ZENTROVA_SEARCH_LAYERED_REACH_HPP

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "arcs.hpp"
#include "bits.hpp"
#include "completion_bound.hpp"

namespace zentrova {
namespace detail {

// What no list of a part of the walk can do: be connected, or (being
// connected) beat the incumbent.
enum class Verdict { Maybe, NeverJoined, NeverBeats };

// Of kept members whose reach is flagged in `reached` (by position), the
// first other than node 0 and the last that was not reached, or -1.
inline int32_t unreachedBeforeLastOf(const std::vector<std::uint8_t>& reached,
                                     int32_t keptCount) {
  for (int32_t i = 1; i + 1 < keptCount; ++i) {
    if (reached[i] == 0) return i;
  }
  return -1;
}

// The values, for a verdict on sums as well: the prefix sum as the walk
// added it, and the incumbent to beat.
struct SumTarget {
  const double* values;
  double prefix;
  double incumbent;
};

// The lists that keep the members kept[0..j-1] (kept[0] the start, all in
// increasing order, as the walk's list is) and add `places` more members,
// all at or above `lowest` (which lies above every kept member). In a
// connected such list every kept member is reached from kept[0] along a
// directed path inside the list: through kept members and through at most
// `places` nodes at or above `lowest`, since the list has no more. So
// when some kept member has no such path in the whole graph, no list of
// them is connected.
//
// The search runs in layers: layer L holds what is reached with L added
// nodes on the way (a kept member costs nothing, a node at or above
// `lowest` costs one; other nodes are never entered). So a node's layer
// is the least number of added nodes on any such path to it, the layers
// that CompletionBound works from. It answers NeverJoined only when a kept
// member stays out of reach after `places` layers, and NeverBeats only
// when the bound over the layers' values does not beat the incumbent; both
// are always right; Maybe means it cannot tell.
template <class Rows>
class LayeredReach {
 public:
  LayeredReach(int32_t n, int32_t k)
      : seen_(new Word[static_cast<std::size_t>(wordCount(n))]()),
        found_(Rows::kBitRows ? static_cast<std::size_t>(n) : 0),
        keptReached_(static_cast<std::size_t>(k), 0),
        keptSources_(static_cast<std::size_t>(k)),
        keptQueue_(static_cast<std::size_t>(k)),
        layerEnd_(static_cast<std::size_t>(k) + 2, 0),
        marked_(new Word[static_cast<std::size_t>(wordCount(n))]()),
        bound_(k) {}

  // reached[0..reachedCount-1]: the positions of every kept member reached
  // from kept[0] through kept members alone (position 0 among them).
  // With `target`, also bounds the sums. With `everyLayer`, goes through
  // all `places` layers even once the answer is Maybe, so that
  // enteredSet() tells afterwards which nodes are within reach. Counts the arc
  // tests and the list entries or words it reads on `meter`; its work follows
  // the arcs it visits. Before it reads a row it asks meter.affords() for the
  // row's read cost, so that it never passes the meter's limit by a long row;
  // once meter.spent() turns true it stops and answers Maybe (a verdict it
  // gives with the meter spent only by its last steps is still right).
  template <class Meter>
  Verdict settle(Rows& rows, const int32_t* kept, int32_t keptCount,
                 int32_t lowest, const int32_t* reached, int32_t reachedCount,
                 int32_t places, const SumTarget* target, Meter& meter,
                 bool everyLayer = false) {
    forget(meter);
    everyLayer_ = everyLayer;
    start(keptCount, reached, reachedCount);
    if (left_ == 0 && target == nullptr && !everyLayer) return Verdict::Maybe;
    if (target != nullptr) bound_.start(places);
    for (int32_t i = 0; i < reachedCount; ++i) keptSources_[i] = reached[i];
    return search(rows, kept, keptCount, lowest - 1, reachedCount, places,
                  target, meter);
  }

  // The reach for a pass of the member at `lowest`: as settle with
  // everyLayer, without a bound, but it stops once `lowest` itself is
  // entered, allLayers() then false. The pass stops at the first node
  // entered from `lowest` on, so it would not move.
  template <class Meter>
  Verdict reachForPass(Rows& rows, const int32_t* kept, int32_t keptCount,
                       int32_t lowest, const int32_t* reached,
                       int32_t reachedCount, int32_t places, Meter& meter) {
    passFrom_ = lowest;
    const Verdict verdict = settle(rows, kept, keptCount, lowest, reached,
                                   reachedCount, places, nullptr, meter, true);
    passFrom_ = -1;
    return verdict;
  }

  // After a settle with everyLayer that ran to its end (allLayers()): the
  // nodes at or above `lowest` that were entered, as bits, that is, those
  // on a path from node 0 through kept members and at most `places` nodes
  // at or above `lowest`, themselves included.
  bool allLayers() const { return allLayers_; }
  const Word* enteredSet() const { return seen_.get(); }

  // After a settle that answered NeverJoined: the position of a kept
  // member other than the last that was not reached, or -1.
  int32_t unreachedBeforeLast(int32_t keptCount) const {
    return unreachedBeforeLastOf(keptReached_, keptCount);
  }

  // Goes through all `places` layers and gives in `ways` the entered
  // nodes that lie on a way from node 0 to kept[target]: those with
  // layer(y) + back(y) <= places + 1, back(y) the fewest nodes at or above
  // `lowest` (y included) on a path from y to kept[target] through kept
  // members and such nodes (see markBackFrom); none when a kept member
  // other than the last stays out of reach. Returns false when the meter
  // ran out during the layers. The rounds back are counted but never cut
  // short: the ways are asked for only after two parts in a row could not
  // be joined, and they let a member pass for as long as the kept members
  // before it stay, which repays them far more often than an answer.
  template <class Meter>
  bool findWaysTo(Rows& rows, const int32_t* kept, int32_t keptCount,
                  int32_t lowest, const int32_t* reached, int32_t reachedCount,
                  int32_t places, int32_t target, Meter& meter,
                  std::vector<int32_t>& ways) {
    ways.clear();
    settle(rows, kept, keptCount, lowest, reached, reachedCount, places,
           nullptr, meter, true);
    if (!allLayers_) return false;
    if (unreachedBeforeLast(keptCount) >= 0) return true;
    CountedOnly<Meter> counted{meter};
    markBackFrom(rows, kept, keptCount, places, target, counted);
    for (const int32_t v : markedList_) {
      if (v >= lowest) ways.push_back(v);
    }
    meter.add(static_cast<int64_t>(markedList_.size()));
    unmark();
    return true;
  }

 private:
  // Counts work on `meter` and affords every read.
  template <class Meter>
  struct CountedOnly {
    Meter& meter;
    void add(int64_t steps) { meter.add(steps); }
    static bool affords(int64_t) { return true; }
  };

  // The layers; leaves every node it entered in found_ and seen_.
  template <class Meter>
  Verdict search(Rows& rows, const int32_t* kept, int32_t keptCount,
                 int32_t floor, int32_t keptSources, int32_t places,
                 const SumTarget* target, Meter& meter) {
    bool passFromEntered = false;
    auto enter = [&](int32_t v) {
      found_[foundCount_++] = v;
      passFromEntered = passFromEntered || v == passFrom_;
    };
    // Enters the unseen nodes above the floor that `node` has arcs to.
    auto enterFrom = [&](int32_t node) {
      if (!meter.affords(rows.readCost(node))) return;
      const auto row = rows.row(node);
      makeRoom(row);
      meter.add(rows.forEachAbove(row, floor, seen_.get(), enter));
    };
    foundCount_ = 0;
    allLayers_ = false;
    deepestLayer_ = 0;
    for (int32_t t = 0; t <= places + 1; ++t) layerEnd_[t] = 0;
    int32_t layerBegin = 0;  // found_[layerBegin..]: the last layer's nodes
    for (int32_t layer = 1; layer <= places; ++layer) {
      // Nodes above the floor one step from this layer's sources: the kept
      // members reached last, and the nodes entered last.
      const int32_t layerEnd = foundCount_;
      for (int32_t s = 0; s < keptSources && !meter.spent() && !passFromEntered;
           ++s) {
        enterFrom(kept[keptSources_[s]]);
      }
      for (int32_t f = layerBegin;
           f < layerEnd && !meter.spent() && !passFromEntered; ++f) {
        enterFrom(found_[f]);
      }
      // Out of work, or no pass to make: no answer.
      if (meter.spent() || passFromEntered) return Verdict::Maybe;
      allLayers_ = layer == places;
      layerEnd_[layer] = foundCount_;
      layerBegin = layerEnd;
      if (foundCount_ == layerBegin) {  // nothing more to enter
        allLayers_ = true;
        break;
      }
      if (target != nullptr) {
        for (int32_t f = layerBegin; f < foundCount_; ++f) {
          bound_.add(layer, target->values[found_[f]]);
        }
        meter.add(foundCount_ - layerBegin);
      }
      // Kept members they lead to, and what those lead to among the kept.
      int32_t queued = 0;
      for (int32_t f = layerBegin; f < foundCount_ && left_ > 0; ++f) {
        meter.add(reachKept(rows.row(found_[f]), kept, keptCount, queued));
      }
      for (int32_t q = 0; q < queued && left_ > 0; ++q) {
        meter.add(
            reachKept(rows.row(kept[keptQueue_[q]]), kept, keptCount, queued));
      }
      if (queued > 0) {
        deepestLayer_ = layer;
        deepestKept_ = keptQueue_[queued - 1];
      }
      // With every kept member reached through kept members alone, the
      // corridor below has nothing to bound, and more layers only raise the
      // bound.
      if (!everyLayer_ && left_ == 0 && deepestLayer_ == 0 &&
          mayBeat(target, meter)) {
        return Verdict::Maybe;
      }
      // The next layer grows from both.
      keptSources = queued;
      for (int32_t q = 0; q < queued; ++q) keptSources_[q] = keptQueue_[q];
    }
    for (int32_t t = 1; t <= places; ++t) {
      if (layerEnd_[t] < layerEnd_[t - 1]) layerEnd_[t] = layerEnd_[t - 1];
    }
    if (left_ > 0) return Verdict::NeverJoined;
    if (!mayBeat(target, meter)) return Verdict::NeverBeats;
    if (target != nullptr &&
        !corridorMayBeat(rows, kept, keptCount, places, *target, meter)) {
      return Verdict::NeverBeats;
    }
    return Verdict::Maybe;
  }

  // The kept member u reached last, at layer L = deepestLayer_ (the least
  // number of added nodes on any path from node 0 to it), in a connected
  // list is reached along a path inside the list with added nodes
  // y_1..y_s, s >= L, each y_i at layer <= i. Let back(y) be the least
  // number of added nodes (y included) on a path from y to u through kept
  // and added nodes. Then back(y_i) <= s-i+1, so layer(y_i) + back(y_i) <=
  // s+1 <= m+1: the list holds at least L nodes of the corridor, the
  // entered nodes y with layer(y) + back(y) <= m+1. So its sum is at most
  // the prefix plus the best L values of the corridor plus the best m-L
  // values of all entered nodes (either group may count a node of the
  // other: that only loosens it), with the same margin for rounding as the
  // layers' bound; NaN nodes never beat and are left out.
  //
  // back is found in rounds from u: the kept members that reach u through
  // kept members alone cost nothing; in round t an entered node at layer
  // <= m+1-t with an arc to a node marked before gets back t, and then the
  // kept members with an arc to a marked node are marked too. Every y_i is
  // marked by round s-i+1 (by induction from y_s; its layer i <= m+1-
  // (s-i+1) as s <= m), so no corridor node of a list is missed.
  template <class Meter>
  bool corridorMayBeat(Rows& rows, const int32_t* kept, int32_t keptCount,
                       int32_t places, const SumTarget& target, Meter& meter) {
    const int32_t need = deepestLayer_;
    if (need == 0 || !bound_.usable() || !std::isfinite(target.prefix)) {
      return true;
    }
    if (!markBackFrom(rows, kept, keptCount, places, deepestKept_, meter)) {
      unmark();
      return true;  // out of work: no verdict
    }
    best_.clear();
    rest_.clear();
    for (int32_t f = 0; f < foundCount_; ++f) {
      const double v = target.values[found_[f]];
      if (std::isnan(v)) continue;
      keepBest(rest_, v, places - need);
      if (testBit(marked_.get(), found_[f])) keepBest(best_, v, need);
    }
    meter.add(foundCount_);
    unmark();
    if (static_cast<int32_t>(best_.size()) < need ||
        static_cast<int32_t>(rest_.size()) < places - need) {
      return false;  // no list without a NaN node
    }
    double sum = target.prefix;
    double magnitude = std::fabs(target.prefix);
    for (const double v : best_) {
      sum += v;
      magnitude += std::fabs(v);
    }
    for (const double v : rest_) {
      sum += v;
      magnitude += std::fabs(v);
    }
    return bound_.sumMayBeat(sum, magnitude, target.prefix, target.incumbent);
  }

  // Marks, in marked_, the corridor's nodes to kept[target] and the kept
  // members on the way (see corridorMayBeat); false when the meter would
  // not afford a row, the marks then unfinished.
  template <class Meter>
  bool markBackFrom(Rows& rows, const int32_t* kept, int32_t keptCount,
                    int32_t places, int32_t target, Meter& meter) {
    mark(kept[target]);
    if (!markKeptLeadingIn(rows, kept, keptCount, meter)) return false;
    for (int32_t t = 1; t <= places; ++t) {
      fresh_.clear();
      const int32_t end = layerEnd_[places + 1 - t];
      for (int32_t f = 0; f < end; ++f) {
        if (testBit(marked_.get(), found_[f])) continue;
        if (!meter.affords(rows.readCost(found_[f]))) return false;
        if (meetsMarked(rows, found_[f], meter)) fresh_.push_back(found_[f]);
      }
      if (fresh_.empty()) return true;
      for (const int32_t y : fresh_) mark(y);
      if (!markKeptLeadingIn(rows, kept, keptCount, meter)) return false;
    }
    return true;
  }

  // Marks the kept members with an arc to a marked node, until none is
  // left to mark; false as markBackFrom.
  template <class Meter>
  bool markKeptLeadingIn(Rows& rows, const int32_t* kept, int32_t keptCount,
                         Meter& meter) {
    for (bool more = true; more;) {
      more = false;
      for (int32_t i = 0; i < keptCount; ++i) {
        if (testBit(marked_.get(), kept[i])) continue;
        if (!meter.affords(rows.readCost(kept[i]))) return false;
        if (meetsMarked(rows, kept[i], meter)) {
          mark(kept[i]);
          more = true;
        }
      }
    }
    return true;
  }

  // Whether `node` has an arc to a marked node.
  template <class Meter>
  bool meetsMarked(Rows& rows, int32_t node, Meter& meter) {
    int64_t work = 0;
    const bool meets = rows.meets(rows.row(node), marked_.get(), work);
    meter.add(work);
    return meets;
  }

  void mark(int32_t v) {
    setBit(marked_.get(), v);
    markedList_.push_back(v);
  }

  void unmark() {
    for (const int32_t v : markedList_) marked_[wordOf(v)] = 0;
    markedList_.clear();
  }

  // Over lists, found_ grows to hold every node `row` may add, as most
  // searches enter few; over bit rows it holds n from the start.
  void makeRoom(typename Rows::Handle row) {
    if constexpr (!Rows::kBitRows) {
      const std::size_t need = static_cast<std::size_t>(foundCount_) +
                               static_cast<std::size_t>(row.end - row.begin);
      if (need > found_.size()) {
        found_.resize(std::max(need, 2 * found_.size()));
      }
    }
  }

  // Clears what the last search entered.
  template <class Meter>
  void forget(Meter& meter) {
    for (int32_t f = 0; f < foundCount_; ++f) {
      seen_[wordOf(found_[f])] = 0;
    }
    meter.add(foundCount_);
    foundCount_ = 0;
    allLayers_ = false;
  }

  // With the layers so far: more nodes can only raise the bound.
  template <class Meter>
  bool mayBeat(const SumTarget* target, Meter& meter) {
    if (target == nullptr) return true;
    meter.add(4);
    return bound_.mayBeat(target->prefix, target->incumbent);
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
    if constexpr (Rows::kBitRows) {
      for (; i < keptCount && left_ > 0; ++i) {
        if (keptReached_[i] == 0 && Rows::has(row, kept[i])) {
          markReached(i, queued);
        }
      }
    } else {
      // The kept members increase, as a list does: each is looked for from
      // where the one before it would be, and none past the list's end.
      using Index = typename Rows::Index;
      auto at = row.begin;
      for (; i < keptCount && left_ > 0; ++i) {
        if (keptReached_[i] != 0) continue;
        const auto u = static_cast<Index>(kept[i]);
        at = gallopTo(at, row.end, u);
        if (at == row.end) return keptCount;  // none of the rest is in it
        if (*at == u) markReached(i, queued);
      }
    }
    return i;
  }

  void markReached(int32_t i, int32_t& queued) {
    keptReached_[i] = 1;
    keptQueue_[queued++] = i;
    --left_;
  }

  std::unique_ptr<Word[]> seen_;  // nodes above the floor entered
  std::vector<int32_t> found_;    // those nodes, layer after layer
  int32_t foundCount_ = 0;
  std::vector<std::uint8_t> keptReached_;
  std::vector<int32_t> keptSources_;  // positions of kept members
  std::vector<int32_t> keptQueue_;
  int32_t left_ = 0;
  bool everyLayer_ = false;
  int32_t passFrom_ = -1;           // see reachForPass
  std::vector<int32_t> layerEnd_;   // found_ index after each layer
  int32_t deepestLayer_ = 0;        // layer of the kept member reached last
  int32_t deepestKept_ = 0;         // its position
  std::unique_ptr<Word[]> marked_;  // the corridor and kept members on it
  std::vector<int32_t> markedList_;
  std::vector<int32_t> fresh_;
  std::vector<double> best_;  // the corridor's best values
  std::vector<double> rest_;  // all entered nodes' best values
  bool allLayers_ = false;    // the last search went through every layer
  CompletionBound bound_;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_LAYERED_REACH_HPP
