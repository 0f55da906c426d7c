// Internal to the search core: whether any connected list of a part of the
// walk can beat the incumbent, found by growing connected sets out of the
// kept members instead of walking the part's lists.
#ifndef ZENTROVA_SEARCH_CONNECTED_GROWTH_HPP
#define ZENTROVA_SEARCH_CONNECTED_GROWTH_HPP

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "arcs.hpp"
#include "bits.hpp"
#include "completion_bound.hpp"
#include "layered_reach.hpp"

namespace zentrova {
namespace detail {

// The lists that keep K = kept[0..j-1] and add a set of m = `places`
// nodes at or above `lowest`. Only those that beat the incumbent matter,
// and all their added members lie in the pool Q (see gatherPool); a node
// whose value is NaN is never in it, as a list that holds one never beats.
//
// A state (A, X) stands for the lists that add A and m - |A| more nodes
// of Q \ (A u X). R is what node 0 reaches through K u A; the frontier F
// is the nodes of Q \ (A u X) with an arc from R. A connected list of the
// state that adds a nonempty C beyond A has a node of C in F: on a path
// from node 0 to a node of C inside the list, the first node of C comes
// right after a node of R. Let f be the best of F by value, r = |C| and
// best(r-1, S) the sum of the r-1 best values of S. Then every such list's
// added sum is at most sum(A) + U(f), U(f) = v(f) + best(r-1, Q \ (A u X u
// {f})): C holds some g in F, v(g) <= v(f), and either f is not among the
// r-1 best of Q \ (A u X u {g}), so they lie in Q \ (A u X u {f}), or it
// is, and swapping it for g gives r-1 nodes of that set. The lists of
// (A, X) are those of (A + f, X), which hold f, and those of (A, X + f),
// which do not, so each list is looked at once. When U(f) cannot beat, no
// list of the state does; nor of any later state of its loop, whose f'
// has v(f') <= v(f) and fewer nodes to choose from, so U(f') <= U(f) by
// the same swap: the loop stops there. A state with m nodes added is a
// list; it may beat when every kept member is reached and its sum does.
//
// Sums: the walk adds a list's sum P + x_1 + ... + x_m in member order,
// this search in another, so each comparison takes the margin that
// CompletionBound takes, 2 gamma_(m+2) (|P| + m max|x|), fixed for the
// whole answer so that the stop above stays right; none when the prefix
// and every value are integers of magnitude at most 2^40. With an infinite
// value in the pool or an infinite prefix there is no answer, nor where
// the sums may overflow: when |P| + m max|x| over the values at or above
// the part's floor, NaN left out, passes sumsStayFinite.
template <class Rows>
class ConnectedGrowth {
 public:
  ConnectedGrowth(int32_t n, int32_t k)
      : n_(n),
        seen_(new Word[static_cast<std::size_t>(wordCount(n))]()),
        keptReached_(static_cast<std::size_t>(k), 0) {
    // Room for a small part at once: a call on a small graph makes the
    // growth for a few answers, and filling these one doubling at a time
    // would cost it more than its answers.
    const auto room = static_cast<std::size_t>(std::min(n, kFirstRoom));
    for (auto* list :
         {&pool_, &looked_, &sources_, &links_, &order_, &excluded_}) {
      list->reserve(room);
    }
    ranked_.reserve(room);
  }

  // Takes, for each block of 64 values, the largest and the least value
  // from it on: a pass over the values, counted on `meter`. Once, before
  // any settle.
  template <class Meter>
  void prepare(const double* values, Meter& meter) {
    const int32_t blocks = wordCount(n_);
    largestAfter_.assign(static_cast<std::size_t>(blocks) + 1, {-kInf, kInf});
    for (int32_t b = blocks - 1; b >= 0; --b) {
      const int32_t end = std::min(n_, (b + 1) * kWordBits);
      largestAfter_[b] =
          largestOf(values, b * kWordBits, end, largestAfter_[b + 1]);
    }
    meter.add(n_);
  }

  // NeverBeats when no list is connected with a sum that beats the
  // incumbent, else Maybe (also once meter.spent() turns true). reached:
  // the positions of the kept members reached from node 0 through kept
  // members alone.
  template <class Meter>
  Verdict settle(Rows& rows, const int32_t* kept, int32_t keptCount,
                 int32_t lowest, const int32_t* reached, int32_t reachedCount,
                 int32_t places, const SumTarget& target, Meter& meter) {
    if (!std::isfinite(target.prefix)) return Verdict::Maybe;
    rows_ = &rows;
    kept_ = kept;
    keptCount_ = keptCount;
    floor_ = lowest - 1;
    target_ = &target;
    places_ = places;
    spent_ = false;
    const Largest from = largestFrom(lowest, meter);
    if (from.value == kInf ||
        !sumsStayFinite(target.prefix, places, from.magnitude())) {
      return Verdict::Maybe;
    }
    others_ = places > 1 ? (places - 1) * from.value : 0.0;
    holdMargin_ = marginFactor(places);
    const int32_t last = lastPossible(lowest, meter);
    const std::size_t lastLayer =
        gatherPool(reached, reachedCount, last, meter);
    const bool outOfReach = someKeptOutOfReach(lastLayer, meter);
    forgetLooked(meter);
    // When the pool's search left out no node it looked at and no ceiling
    // cut its rows, the pool holds every node at or above `lowest` reached
    // through kept members and at most m of them, whatever the values: a
    // kept member out of its reach is then in no connected list at all.
    if (outOfReach) {
      return last == kNoCeiling && !leftOut_ ? Verdict::NeverJoined
                                             : Verdict::NeverBeats;
    }
    if (spent_ ||
        !rankPool(pool_.data(), static_cast<int32_t>(pool_.size()), meter)) {
      return Verdict::Maybe;
    }
    start(reached, reachedCount);
    bool found = false;
    for (int32_t i = 0; i < reachedCount && !spent_; ++i) {
      enter(keptSlot(reached[i]), meter);
    }
    if (!spent_) found = grow(places, target.prefix, meter);
    finish(meter);
    return spent_ || found ? Verdict::Maybe : Verdict::NeverBeats;
  }

  // After a settle that answered NeverJoined: the position of a kept
  // member other than the last that the pool's search did not reach, or
  // -1.
  int32_t unreachedBeforeLast(int32_t keptCount) const {
    return unreachedBeforeLastOf(keptReached_, keptCount);
  }

 private:
  // The largest and the least value of some nodes, NaN left out (-inf and
  // +inf when there is none).
  struct Largest {
    double value;
    double least;
    // Their largest magnitude, at least that of every value but NaN: inf
    // where a value is -inf (so that no bound is used), 0 for none.
    double magnitude() const {
      return least > value ? 0.0 : std::max(std::fabs(value), std::fabs(least));
    }
  };

  // Of values[begin..end-1] and those that `after` stands for.
  static Largest largestOf(const double* values, int32_t begin, int32_t end,
                           Largest after) {
    for (int32_t v = begin; v < end; ++v) {
      after.value = values[v] > after.value ? values[v] : after.value;
      after.least = values[v] < after.least ? values[v] : after.least;
    }
    return after;
  }

  // Of the nodes at or above `lowest`, from the figures of each 64-value
  // block and every block after it (see prepare); the least is that of
  // lowest's whole block on, which can only make the magnitude larger.
  template <class Meter>
  Largest largestFrom(int32_t lowest, Meter& meter) const {
    const double* values = target_->values;
    const int32_t block = lowest / kWordBits;
    const int32_t end = std::min(n_, (block + 1) * kWordBits);
    double most = largestAfter_[block + 1].value;
    for (int32_t v = lowest; v < end; ++v) {
      if (values[v] > most) most = values[v];
    }
    meter.add(end - lowest + 1);
    return {most, largestAfter_[block].least};
  }

  // A node past which none mayHold, from the block maxima: every value
  // from block b on is at most largestAfter_[b], and the bound in mayHold
  // grows with x (by 1 - gamma_m per unit at least), so when that maximum
  // cannot be a member of a list that beats, no node from block b on can.
  // A binary search finds such a block; it need not be the first.
  template <class Meter>
  int32_t lastPossible(int32_t lowest, Meter& meter) const {
    const int32_t blocks = wordCount(n_);
    int32_t low = lowest / kWordBits + 1;
    int32_t high = blocks;  // largestAfter_[blocks] is -inf: none holds
    int32_t probes = 1;
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      if (mayHold(largestAfter_[middle].value)) {
        low = middle + 1;
      } else {
        high = middle;
      }
      ++probes;
    }
    meter.add(probes);
    return high == blocks ? kNoCeiling : high * kWordBits - 1;
  }

  // Whether x can be a member of a list that beats: the walk's sum of a
  // list that holds it is P + x_1 + ... + x_m rounded, at most P + x +
  // (m-1) largest + gamma_m (|P| + |x| + (m-1) |largest|) as each x_i +
  // gamma |x_i| grows with x_i; with the rounding of that sum too, the
  // margin is doubled, as CompletionBound's. (m-1) largest is others_ and
  // 2 gamma_(m+2) is holdMargin_, both set once per answer.
  bool mayHold(double x) const {
    if (std::isnan(x)) return false;
    const double sum = target_->prefix + x + others_;
    const double magnitude =
        std::fabs(target_->prefix) + std::fabs(x) + std::fabs(others_);
    return sum + roundingMargin(holdMargin_, magnitude) > target_->incumbent;
  }

  // The pool: the nodes at or above `lowest` that mayHold, reached from
  // node 0 through kept members and at most m of them. Each added member
  // of a list that beats is one: the path to it inside the list has at
  // most m added nodes, all members too. Only the rows of nodes in the
  // first m-1 layers are read for it (and those of the kept members they
  // reach, which cost no place), each up to `last` (see lastPossible);
  // those of the last layer only for kept members (someKeptOutOfReach).
  // Returns where the last layer's nodes begin in pool_; the marks of the
  // nodes looked at stay until forgetLooked.
  template <class Meter>
  std::size_t gatherPool(const int32_t* reached, int32_t reachedCount,
                         int32_t last, Meter& meter) {
    const double* values = target_->values;
    pool_.clear();
    looked_.clear();
    sources_.clear();
    markReachedAtStart(reached, reachedCount);
    for (int32_t i = 0; i < reachedCount; ++i) {
      sources_.push_back(kept_[reached[i]]);
    }
    leftOut_ = false;
    auto look = [&](int32_t v) {
      looked_.push_back(v);
      if (mayHold(values[v])) {
        pool_.push_back(v);
      } else {
        leftOut_ = true;
      }
    };
    std::size_t layerBegin = 0;
    for (int32_t layer = 1; layer <= places_ && !spent_; ++layer) {
      // The sources of this layer: the last layer's nodes and the kept
      // members reached so far, with those they reach in turn.
      const std::size_t layerEnd = pool_.size();
      std::size_t s = 0;
      std::size_t f = layerBegin;
      while (!spent_ && (s < sources_.size() || f < layerEnd)) {
        readForPool(s < sources_.size() ? sources_[s++] : pool_[f++], look,
                    last, meter);
      }
      sources_.clear();
      layerBegin = layerEnd;
    }
    return layerBegin;
  }

  // Clears the marks of the nodes the pool's search looked at.
  template <class Meter>
  void forgetLooked(Meter& meter) {
    for (const int32_t v : looked_) seen_[wordOf(v)] = 0;
    meter.add(static_cast<int64_t>(looked_.size()));
  }

  // Whether some kept member is in no list that beats, once the pool's
  // search has read the rows of its first m-1 layers: the rows of the last
  // layer's nodes (pool_ from `lastLayer` on), and of the kept members they
  // reach in turn, are read for kept members alone. On a path
  // from node 0 to a kept member u inside a list that beats, every added
  // node is a pool node at most m added nodes from node 0 (see gatherPool)
  // and the node before u is one of them or a kept member reached before
  // u; every such row has now been read, so u has been reached. A kept
  // member still unreached is in no connected list that beats: the part
  // has none. False when the meter refused a read (spent_ is then set).
  template <class Meter>
  bool someKeptOutOfReach(std::size_t lastLayer, Meter& meter) {
    if (spent_ || left_ == 0) return false;
    std::size_t s = 0;  // sources_: kept members reached here, to read
    std::size_t f = lastLayer;
    while (left_ > 0 && (s < sources_.size() || f < pool_.size())) {
      if (!readForKept(s < sources_.size() ? sources_[s++] : pool_[f++],
                       meter)) {
        return false;
      }
    }
    sources_.clear();
    return left_ > 0;
  }

  // Reads node's row for the unreached kept members alone; false, with
  // spent_ set, when the meter does not afford it.
  template <class Meter>
  bool readForKept(int32_t node, Meter& meter) {
    if (!meter.affords(rows_->readCost(node))) {
      spent_ = true;
      return false;
    }
    reachKept(rows_->row(node), meter);
    return true;
  }

  // Reads node's row for the pool: the unseen nodes above the floor, up to
  // `last`, are looked at, and the unreached kept members it has arcs to
  // become sources.
  template <class Fn, class Meter>
  void readForPool(int32_t node, Fn& look, int32_t last, Meter& meter) {
    if (!meter.affords(rows_->readCost(node))) {
      spent_ = true;
      return;
    }
    const auto row = rows_->row(node);
    meter.add(rows_->forEachAbove(row, floor_, seen_.get(), look, last));
    reachKept(row, meter);
  }

  // Marks the unreached kept members that `row` has arcs to as reached,
  // and makes them sources. Over lists the kept members, which increase,
  // are each looked for from where the one before would be.
  template <class Meter>
  void reachKept(typename Rows::Handle row, Meter& meter) {
    if constexpr (Rows::kBitRows) {
      for (int32_t i = 1; i < keptCount_ && left_ > 0; ++i) {
        if (keptReached_[i] == 0) {
          meter.add(1);
          if (Rows::has(row, kept_[i])) markKept(i);
        }
      }
    } else {
      using Index = typename Rows::Index;
      auto at = row.begin;
      for (int32_t i = 1; i < keptCount_ && left_ > 0; ++i) {
        if (keptReached_[i] != 0) continue;
        meter.add(1);
        const auto u = static_cast<Index>(kept_[i]);
        at = gallopTo(at, row.end, u);
        if (at == row.end) return;  // none of the rest is in it
        if (*at == u) markKept(i);
      }
    }
  }

  void markKept(int32_t i) {
    keptReached_[i] = 1;
    --left_;
    sources_.push_back(kept_[i]);
  }

  // Ranks the pool's nodes by value, best first (ties by node), keeping
  // only those that may be in a list that beats: P + v(x) plus the best
  // m-1 values of the pool bounds every list that holds x. False when a
  // value is infinite.
  template <class Meter>
  bool rankPool(const int32_t* pool, int32_t poolCount, Meter& meter) {
    const double* values = target_->values;
    exact_ = isSmallInteger(target_->prefix);
    double maxAbs = 0;
    top_.clear();
    for (int32_t i = 0; i < poolCount; ++i) {
      const double v = values[pool[i]];
      if (std::isnan(v)) continue;
      if (std::isinf(v)) return false;
      if (exact_ && !isSmallInteger(v)) exact_ = false;
      maxAbs = std::max(maxAbs, std::fabs(v));
      keepBest(top_, v, places_ - 1);
    }
    meter.add(static_cast<int64_t>(poolCount) * 2);
    margin_ = marginFor(maxAbs);
    double others = 0;
    for (const double v : top_) others += v;
    // Sorted with their values beside them, so that no comparison reads
    // the values array.
    ranked_.clear();
    for (int32_t i = 0; i < poolCount; ++i) {
      const double v = values[pool[i]];
      if (!std::isnan(v) && mayBeat(target_->prefix + v + others)) {
        ranked_.push_back({v, pool[i]});
      }
    }
    std::sort(
        ranked_.begin(), ranked_.end(), [](const Ranked& a, const Ranked& b) {
          return a.value > b.value || (a.value == b.value && a.node < b.node);
        });
    const auto count = static_cast<int32_t>(ranked_.size());
    meter.add(count + count * static_cast<int64_t>(std::log2(count + 1)));
    order_.resize(ranked_.size());
    rankValue_.resize(ranked_.size());
    ceiling_ = floor_;
    for (int32_t r = 0; r < count; ++r) {
      order_[r] = ranked_[r].node;
      rankValue_[r] = ranked_[r].value;
      ceiling_ = std::max(ceiling_, ranked_[r].node);
    }
    if (rankOf_.size() <= static_cast<std::size_t>(ceiling_)) {
      rankOf_.resize(static_cast<std::size_t>(ceiling_) + 1, -1);
    }
    for (int32_t r = 0; r < count; ++r) rankOf_[order_[r]] = r;
    return true;
  }

  double marginFor(double maxAbs) const {
    if (exact_ && places_ < 4096) return 0;
    return roundingMargin(marginFactor(places_),
                          std::fabs(target_->prefix) + places_ * maxAbs);
  }

  bool mayBeat(double sum) const { return sum + margin_ > target_->incumbent; }

  void start(const int32_t* reached, int32_t reachedCount) {
    const auto ranks = static_cast<int32_t>(order_.size());
    const int32_t words = wordCount(ranks);
    frontier_.assign(static_cast<std::size_t>(words), 0);
    used_.assign(static_cast<std::size_t>(words), 0);
    seenRanks_.assign(static_cast<std::size_t>(words), 0);
    // A rank is seen at most once at a time, so the ranks hold every
    // touched one: room for all of them, written without checks.
    if (touched_.size() < order_.size()) touched_.resize(order_.size());
    touchedCount_ = 0;
    keptLog_.clear();
    excluded_.clear();
    markReachedAtStart(reached, reachedCount);
    links_.clear();
    linksOf_.assign(order_.size() + static_cast<std::size_t>(keptCount_),
                    Links{});
  }

  // Marks the kept members reached through kept members alone, and lists
  // the positions of the others.
  void markReachedAtStart(const int32_t* reached, int32_t reachedCount) {
    for (int32_t i = 0; i < keptCount_; ++i) keptReached_[i] = 0;
    for (int32_t i = 0; i < reachedCount; ++i) keptReached_[reached[i]] = 1;
    left_ = keptCount_ - reachedCount;
    unreachedKept_.clear();
    for (int32_t i = 1; i < keptCount_; ++i) {
      if (keptReached_[i] == 0) unreachedKept_.push_back(i);
    }
  }

  // Clears what the answer marked.
  template <class Meter>
  void finish(Meter& meter) {
    for (const int32_t v : order_) rankOf_[v] = -1;
    meter.add(static_cast<int64_t>(order_.size()));
  }

  // A node to enter: a pool node by its rank, a kept member after them.
  int32_t keptSlot(int32_t position) const {
    return static_cast<int32_t>(order_.size()) + position;
  }

  int32_t nodeOf(int32_t slot) const {
    const auto ranks = static_cast<int32_t>(order_.size());
    return slot < ranks ? order_[slot] : kept_[slot - ranks];
  }

  // The node of `slot` is now reached, and so are the unreached kept
  // members it leads to through kept members: the pool nodes they have
  // arcs to that were never seen join the frontier.
  template <class Meter>
  void enter(int32_t slot, Meter& meter) {
    std::size_t next = keptLog_.size();
    enterOne(slot, meter);
    for (; next < keptLog_.size() && !spent_; ++next) {
      enterOne(keptSlot(keptLog_[next]), meter);
    }
  }

  template <class Meter>
  void enterOne(int32_t slot, Meter& meter) {
    if (linksOf_[slot].begin < 0 && !readLinks(slot, meter)) return;
    const Links& links = linksOf_[slot];
    Word* const seen = seenRanks_.data();
    Word* const frontier = frontier_.data();
    int32_t* const touched = touched_.data();
    const int32_t* const ranks = links_.data();
    int32_t count = touchedCount_;
    for (int64_t at = links.begin; at < links.ranksEnd; ++at) {
      const int32_t r = ranks[at];
      if (!testBit(seen, r)) {
        setBit(seen, r);
        setBit(frontier, r);
        touched[count++] = r;
      }
    }
    touchedCount_ = count;
    for (int64_t at = links.ranksEnd; at < links.end; ++at) {
      const int32_t i = links_[at];
      if (keptReached_[i] == 0) {
        keptReached_[i] = 1;
        --left_;
        keptLog_.push_back(i);
      }
    }
    meter.add(1 + links.end - links.begin);
  }

  // Reads the row of the node of `slot` once per answer: the ranks of the
  // pool nodes it has arcs to (none lies past the pool's last node), then
  // the positions of the kept members unreached at the start that it has
  // arcs to. False, with spent_ set, when the meter does not afford it.
  template <class Meter>
  bool readLinks(int32_t slot, Meter& meter) {
    const int32_t node = nodeOf(slot);
    if (!meter.affords(rows_->readCost(node))) {
      spent_ = true;
      return false;
    }
    const auto row = rows_->row(node);
    Links links;
    links.begin = static_cast<int64_t>(links_.size());
    // seen_ only keeps a row's entries apart, which are distinct: each
    // mark is undone at once, so it stays clear.
    meter.add(rows_->forEachAbove(
        row, floor_, seen_.get(),
        [this](int32_t v) {
          seen_[wordOf(v)] &= ~bitOf(v);
          const int32_t r = rankOf_[v];
          if (r >= 0) links_.push_back(r);
        },
        ceiling_));
    links.ranksEnd = static_cast<int64_t>(links_.size());
    keptLinks(row, meter);
    links.end = static_cast<int64_t>(links_.size());
    linksOf_[slot] = links;
    return true;
  }

  // The positions of the kept members unreached at the start that `row`
  // has arcs to. Over lists the kept members, which increase, are each
  // looked for from where the one before would be.
  template <class Meter>
  void keptLinks(typename Rows::Handle row, Meter& meter) {
    meter.add(static_cast<int64_t>(unreachedKept_.size()));
    if constexpr (Rows::kBitRows) {
      for (const int32_t i : unreachedKept_) {
        if (Rows::has(row, kept_[i])) links_.push_back(i);
      }
    } else {
      using Index = typename Rows::Index;
      auto at = row.begin;
      for (const int32_t i : unreachedKept_) {
        const auto u = static_cast<Index>(kept_[i]);
        at = gallopTo(at, row.end, u);
        if (at == row.end) return;  // none of the rest is in it
        if (*at == u) links_.push_back(i);
      }
    }
  }

  // The best frontier rank, or -1.
  int32_t bestFrontier() const {
    for (std::size_t w = 0; w < frontier_.size(); ++w) {
      if (frontier_[w] != 0) {
        return static_cast<int32_t>(w) * kWordBits + lowestBit(frontier_[w]);
      }
    }
    return -1;
  }

  // The best `count` values of ranks neither added nor excluded, rank f
  // left out, summed (fewer when there are not so many).
  double bestOthers(int32_t count, int32_t f) const {
    double sum = 0;
    const auto ranks = static_cast<int32_t>(order_.size());
    for (std::size_t w = 0; w < used_.size() && count > 0; ++w) {
      Word free = ~used_[w];
      if (wordOf(f) == w) free &= ~bitOf(f);
      for (; free != 0 && count > 0; free &= free - 1, --count) {
        const int32_t r = static_cast<int32_t>(w) * kWordBits + lowestBit(free);
        if (r >= ranks) return sum;
        sum += rankValue_[r];
      }
    }
    return sum;
  }

  // Whether some list of the current state with `places` more members,
  // its sum so far `sum`, may beat the incumbent (see the class comment).
  template <class Meter>
  bool grow(int32_t places, double sum, Meter& meter) {
    if (places == 0) return left_ == 0 && mayBeat(sum);
    const std::size_t excludedBefore = excluded_.size();
    bool found = false;
    while (!found && !spent_) {
      meter.add(places);
      if (meter.spent()) {
        spent_ = true;
        break;
      }
      const int32_t f = bestFrontier();
      if (f < 0) break;
      if (!mayBeat(sum + rankValue_[f] + bestOthers(places - 1, f))) break;
      // The lists with f.
      const int32_t touchedBefore = touchedCount_;
      const std::size_t keptBefore = keptLog_.size();
      frontier_[wordOf(f)] &= ~bitOf(f);
      setBit(used_.data(), f);
      enter(f, meter);
      if (!spent_) found = grow(places - 1, sum + rankValue_[f], meter);
      undoSince(touchedBefore, keptBefore);
      // Then those without it: f stays used, out of the frontier.
      excluded_.push_back(f);
    }
    for (std::size_t e = excludedBefore; e < excluded_.size(); ++e) {
      const int32_t f = excluded_[e];
      used_[wordOf(f)] &= ~bitOf(f);
      setBit(frontier_.data(), f);
    }
    excluded_.resize(excludedBefore);
    return found;
  }

  // Forgets the pool nodes seen and the kept members reached since.
  void undoSince(int32_t touchedBefore, std::size_t keptBefore) {
    for (int32_t t = touchedBefore; t < touchedCount_; ++t) {
      const int32_t r = touched_[t];
      seenRanks_[wordOf(r)] &= ~bitOf(r);
      frontier_[wordOf(r)] &= ~bitOf(r);
    }
    touchedCount_ = touchedBefore;
    for (std::size_t t = keptBefore; t < keptLog_.size(); ++t) {
      keptReached_[keptLog_[t]] = 0;
      ++left_;
    }
    keptLog_.resize(keptBefore);
  }

  static constexpr double kInf = std::numeric_limits<double>::infinity();
  static constexpr int32_t kFirstRoom = 64;

  int32_t n_;

  std::vector<Largest> largestAfter_;  // per block, from it on (prepare)
  std::vector<int32_t> pool_;
  std::vector<int32_t> looked_;   // nodes the pool's search looked at
  std::vector<int32_t> sources_;  // kept members reached, to read
  std::unique_ptr<Word[]> seen_;  // nodes looked at by the pool's search
  // Where the arcs of an entered node lead, read once per answer: from
  // begin to ranksEnd in links_ the ranks of pool nodes, then to end the
  // positions of kept members.
  struct Links {  // at most one entry per arc of the graph
    int64_t begin = -1;
    int64_t ranksEnd = -1;
    int64_t end = -1;
  };
  std::vector<Links> linksOf_;  // per slot (see keptSlot)
  std::vector<int32_t> links_;
  std::vector<int32_t> unreachedKept_;  // positions unreached at the start
  std::vector<Word> seenRanks_;         // pool ranks seen from R
  std::vector<int32_t> touched_;        // those ranks, in the order seen,
  int32_t touchedCount_ = 0;            // the first touchedCount_ of them
  // Per node up to the last pool node yet, its rank in the pool or -1: as
  // the pool holds the best values, little more than its own nodes when
  // the nodes are numbered by value.
  std::vector<int32_t> rankOf_;
  struct Ranked {
    double value;
    int32_t node;
  };
  std::vector<Ranked> ranked_;  // the pool's nodes that may beat, to sort
  std::vector<int32_t> order_;  // the pool's nodes by rank
  std::vector<double> rankValue_;
  std::vector<double> top_;
  std::vector<Word> frontier_;  // ranks in F
  std::vector<Word> used_;      // ranks added or excluded
  std::vector<int32_t> excluded_;
  std::vector<std::uint8_t> keptReached_;
  std::vector<int32_t> keptLog_;  // kept positions reached, in order
  Rows* rows_ = nullptr;
  const int32_t* kept_ = nullptr;
  int32_t keptCount_ = 0;
  int32_t floor_ = 0;
  int32_t ceiling_ = 0;  // the pool's last node: rows are read up to it
  int32_t places_ = 0;
  int32_t left_ = 0;  // kept members not yet reached
  const SumTarget* target_ = nullptr;
  bool spent_ = false;
  bool leftOut_ = false;  // the pool's search looked at a node not in it
  bool exact_ = true;
  double margin_ = 0;
  double others_ = 0;      // (m-1) times the largest value above the floor
  double holdMargin_ = 0;  // 2 gamma_(m+2)
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_CONNECTED_GROWTH_HPP
