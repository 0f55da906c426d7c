// Internal to the search core: upper bounds on the sum of any group that
// completes a state of the best-group search, safe under rounding.
//
// A state (S, X) stands for the groups T of k nodes with S in T, T and X
// disjoint, every member reached from the seed through members. C = T \ S
// has r = k - |S| nodes, all allowed (outside S u X). On a path inside T
// from the seed to a member x of C, the nodes after the last one of S all
// lie in C, and the first of them has an arc from S: it is a frontier node.
#ifndef ZENTROVA_SEARCH_GROUP_BOUNDS_HPP
#define ZENTROVA_SEARCH_GROUP_BOUNDS_HPP

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "bits.hpp"
#include "group_hops.hpp"
#include "group_state.hpp"

namespace zentrova {
namespace detail {

// A group's value is its members' values added in ascending node order
// from 0.0. A bound B adds the values of S and of r chosen nodes, in another
// order. Let s(T) be T's exact sum and s^(T) the rounded one; summing k
// terms in any order, |s^ - s| <= g (sum over T of |v|), g = (k-1) u /
// (1 - (k-1) u), u = 2^-53 (no addition underflows: a sum that lands below
// the normal range is exact). As v + g|v| grows with v, a choice of r nodes
// that maximizes the exact sum of values maximizes the sum of v + g|v| too,
// so s^(T) <= B + g M, M the magnitudes of S and the chosen nodes added;
// the rounded B^ lies within g M of B. So s^(T) <= B^ + 2 g M, and the
// margin 4 (k+2) u M^ + (k+2) 2^-1074, rounded, still covers it and the
// rounding of B^ + margin (M^ the rounded M, within g M of it).
//
// When every value of the ball is a multiple of q = 2^-F (F <= 64, the most
// binary digits after the point of any value) of magnitude at most 2^40 q,
// and k < 4096, every partial sum is a multiple of q below 2^52 q: all sums
// are exact and the margin is 0 (integers: F = 0; scores in eighths: F = 3). No
// bound is used when a value is NaN or infinite or when k times the largest
// magnitude could pass DBL_MAX / 2: then a sum may overflow, or the margin and
// the bound with it.
class SumCap {
 public:
  void prepare(const double* values, int32_t m, int32_t k) {
    k_ = k;
    usable_ = true;
    double largest = 0.0;
    int32_t digits = 0;
    for (int32_t v = 0; v < m; ++v) {
      const double size = std::fabs(values[v]);
      if (!(size <= DBL_MAX)) {
        usable_ = false;  // NaN or infinite
        return;
      }
      largest = std::max(largest, size);
      digits = std::max(digits, fractionDigits(size));
    }
    largest_ = largest;
    if (largest > DBL_MAX / 2 / k) usable_ = false;
    exact_ = k < 4096 && digits <= 64 && std::ldexp(largest, digits) <= 0x1p40;
    swapMargin_ = cap(0.0, static_cast<double>(k) * largest);
  }

  bool usable() const { return usable_; }
  // The largest magnitude of a value (usable() only).
  double largest() const { return largest_; }
  // Whether every sum is exact (then the margin is 0).
  bool exact() const { return exact_; }

  // Whether putting a node of value `in` in place of one of value `out`
  // raises the rounded value of every group (usable() only): the exact
  // sum rises by in - out, and each of the two rounded sums lies within g
  // k L of its exact one, L the largest magnitude; in - out, rounded
  // (no overflow: both are at most DBL_MAX / 2), passes the margin 4
  // (k+2) u k L + (k+2) 2^-1074 only when the exact rise passes 2 g k L.
  bool swapRaises(double in, double out) const {
    if (exact_) return in > out;
    return in - out > swapMargin_;
  }

  // Whether a group with a node of value `in` in place of one of value
  // `out` that comes after it in the order of GroupState::byValue (a lower
  // value, or the same and a higher number) beats it (usable() only): a
  // higher rounded value (swapRaises), or, with exact sums, the same value
  // and the lower number, so that it comes first in lexicographic order
  // (up to the lower of the two numbers both hold the same members).
  bool replacementBeats(double in, double out) const {
    return swapRaises(in, out) || (exact_ && in == out);
  }

  // The binary digits after the point of a finite x >= 0: x = a 2^e with a
  // an odd integer (or x = 0) has max(0, -e) of them. Read from the bits:
  // a normal x with biased exponent b is (2^52 + fraction) 2^(b - 1075), a
  // subnormal one fraction 2^-1074.
  static int32_t fractionDigits(double x) {
    if (x == 0.0) return 0;
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const auto biased = static_cast<int32_t>((bits >> 52) & 0x7ff);
    uint64_t significand = bits & ((uint64_t{1} << 52) - 1);
    int32_t digits = 1074;  // x = significand 2^-digits
    if (biased != 0) {
      significand |= uint64_t{1} << 52;
      digits = 1075 - biased;
    }
    return std::max(digits - lowestBit(significand), 0);
  }

  // The most any group the bound covers can sum to, rounded: the bound
  // plus the margin for the magnitudes it added.
  double cap(double bound, double magnitude) const {
    if (exact_) return bound;
    return bound + margin(magnitude);
  }

  // What cap adds to a bound for the magnitudes it added (0 with exact
  // sums), for a caller that caps many bounds of the same magnitudes.
  double margin(double magnitude) const {
    if (exact_) return 0.0;
    const double u = std::numeric_limits<double>::epsilon() / 2;
    const double places = static_cast<double>(k_) + 2.0;
    return 4.0 * places * u * magnitude +
           places * std::numeric_limits<double>::denorm_min();
  }

 private:
  int32_t k_ = 1;
  bool usable_ = false;
  bool exact_ = false;
  double swapMargin_ = 0.0;
  double largest_ = 0.0;
};

// A bound and the magnitudes it added (for the margin).
struct Bound {
  double sum = 0.0;
  double magnitude = 0.0;
};

// The frontier bound: f the allowed frontier node of the highest value, r
// >= 1. Every completion C holds a frontier node g (see above), v(g) <=
// v(f), and its other r-1 nodes lie in A, the allowed nodes within r hops
// of S (see HopReach), so its sum is at most v(g) + best(r-1, A \ {g}),
// best(j, Y) the sum of the j highest values of Y. That is at most v(f) +
// best(r-1, A \ {f}): either f is not among the r-1 best of A \ {g}, which
// then lie in A \ {f}, or it is, and putting g in its place gives r-1
// nodes of A \ {f}. The bound adds the values of S to it.
//
// One pass over the nodes by value finds both f, the first allowed node in
// the frontier, and the r-1 best others; when f lies far down that order
// (the others found, and more than r + 8 nodes passed), the frontier is
// searched for it instead (the same node: the allowed frontier node first
// in that order), and the others, the first r-1 allowed nodes of the
// order, all come before f. Returns f (-1 when the frontier has no allowed
// node); `enough` is false when A holds fewer than r nodes: then no group
// completes the state.
class FrontierBound {
 public:
  // Nodes passed beyond r before the frontier is searched for f instead.
  static constexpr int64_t kFarPass = 8;

  // The allowed nodes the last find passed that lie beyond r hops of S.
  const std::vector<int32_t>& outOfReach() const { return outOfReach_; }

  // rowAllowance: see HopReach::within.
  int32_t find(const GroupState& state, HopReach& reach, int32_t r,
               int64_t rowAllowance, Bound& bound, bool& enough,
               int64_t& work) {
    const int32_t f = scan(state, reach, r, rowAllowance, work);
    enough = f >= 0 && static_cast<int32_t>(others_.size()) == r - 1;
    if (!enough) return f;
    bound.sum = state.sum() + state.value(f);
    bound.magnitude = state.magnitude() + std::fabs(state.value(f));
    for (const int32_t v : others_) {
      bound.sum += state.value(v);
      bound.magnitude += std::fabs(state.value(v));
    }
    return f;
  }

 private:
  int32_t scan(const GroupState& state, HopReach& reach, int32_t r,
               int64_t rowAllowance, int64_t& work) {
    others_.clear();
    outOfReach_.clear();
    const auto want = static_cast<std::size_t>(r - 1);
    const int64_t far = kFarPass + r;
    int32_t f = -1;
    int64_t steps = 0;
    const std::vector<int32_t>& byValue = state.byValue();
    // The counts held apart: the flag stores below may alias the vectors'
    // own fields, which would be read again at every step.
    const std::size_t count = byValue.size();
    std::size_t have = 0;  // others_.size()
    for (std::size_t i = 0; i < count; ++i) {
      if (f >= 0 && have == want) break;
      if (f < 0 && have == want && steps > far) {
        f = state.bestFrontier();
        work += state.bestFrontierWork();
        break;
      }
      ++steps;
      if (!state.allowedAtRank(i)) {
        // The ranks up to the next allowed one would each only count a
        // step; when the pass for f ends among them (steps > far, checked
        // before each), it ends at the same step here.
        const std::size_t next = state.nextAllowedRank(i + 1);
        const auto skipped = static_cast<int64_t>(next - i - 1);
        if (f < 0 && have == want && far + 1 - steps < skipped) {
          steps = far + 1;
          f = state.bestFrontier();
          work += state.bestFrontierWork();
          break;
        }
        steps += skipped;
        i = next - 1;
        continue;
      }
      const int32_t v = byValue[i];
      if (f < 0 && state.inFrontier(v)) {
        f = v;
      } else if (have < want) {
        if (reach.within(state.members(), v, r, rowAllowance, work)) {
          others_.push_back(v);
          ++have;
        } else {
          outOfReach_.push_back(v);
        }
      }
    }
    work += steps;
    return f;
  }

  std::vector<int32_t> others_;      // the r-1 best allowed nodes but f
  std::vector<int32_t> outOfReach_;  // allowed nodes passed, not in A
};

// Nodes by layer: those of layer t at nodes[starts[t] .. starts[t+1]-1],
// t = 1..r, each layer best value first.
struct Layered {
  std::vector<int32_t> nodes;
  std::vector<std::size_t> starts;
};

// The layer bound. The layer t(x) of an allowed node x is the least
// number of allowed nodes (x included) on a path from S to x whose nodes
// after S are all allowed. A member x of C at layer t comes with a path
// y_1 .. y_s = x inside C (s >= t) with t(y_i) <= i, so with t-1 other
// members at layers below t; so at most r-t+1 members of C lie at layer t
// or beyond, for every t, and none beyond layer r. Those nested limits
// form a laminar matroid; C is one of its bases of r nodes, so:
//  - the greedy basis by value (each node taken, best value first, when
//    every limit allows it) has the largest sum any C can have, and when
//    it has fewer than r nodes no C exists (DeepestLayerBound, below,
//    bounds the sum more tightly, and is the one used);
//  - the greedy basis by node number is, place by place in ascending
//    order, at most any other basis (Gale), so S with it is the
//    lexicographically first of all groups S u C;
//  - an allowed node beyond layer r is in no C of this state, nor of any
//    state below it: adding a frontier node f to S lowers a layer by at
//    most 1 (a path from f is one from S with f first) while r drops by 1,
//    and adding to X only removes paths. So it may join X.

class LayerBound {
 public:
  // Finds the layers from S, up to r >= 1; returns the work done.
  int64_t measure(const GroupState& state, int32_t r) {
    const auto m = static_cast<std::size_t>(state.ball().size());
    if (stamp_.size() != m) {
      stamp_.assign(m, 0);
      layer_.assign(m, 0);
      epoch_ = 0;
    }
    if (++epoch_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0U);
      epoch_ = 1;
    }
    r_ = r;
    reached_.clear();
    int64_t work = 0;
    for (const int32_t s : state.members()) work += reachFrom(state, s, 1);
    for (std::size_t i = 0; i < reached_.size(); ++i) {
      const int32_t v = reached_[i];
      if (layer_[v] < r) work += reachFrom(state, v, layer_[v] + 1);
    }
    return work;
  }

  bool reached(int32_t v) const { return stamp_[v] == epoch_; }

  // The reached nodes layer by layer, each layer best value first: placed
  // by one pass over the nodes by value when they are many, else sorted.
  void sortReached(const GroupState& state, Layered& layered,
                   int64_t& work) const {
    layered.starts.assign(static_cast<std::size_t>(r_) + 2, 0);
    for (const int32_t v : reached_) ++layered.starts[layer_[v] + 1];
    for (int32_t t = 1; t <= r_; ++t) {
      layered.starts[t + 1] += layered.starts[t];
    }
    const std::size_t m = state.byValue().size();
    if (reached_.size() * 16 >= m) {
      placeByValue(state, layered);
      work += static_cast<int64_t>(m + reached_.size());
      return;
    }
    layered.nodes = reached_;  // by layer, as reached
    const auto first = layered.nodes.begin();
    for (int32_t t = 1; t <= r_; ++t) {
      std::sort(first + static_cast<std::ptrdiff_t>(layered.starts[t]),
                first + static_cast<std::ptrdiff_t>(layered.starts[t + 1]),
                [&](int32_t a, int32_t b) {
                  return state.rankOf(a) < state.rankOf(b);
                });
    }
    work += static_cast<int64_t>(2 * reached_.size());
  }

  // Whether some group S u C may come before `incumbent` (k local numbers,
  // ascending) in lexicographic order.
  bool firstMayPrecede(const GroupState& state,
                       const std::vector<int32_t>& incumbent, int64_t& work) {
    byNumber_ = reached_;
    std::sort(byNumber_.begin(), byNumber_.end());
    work += static_cast<int64_t>(byNumber_.size() + incumbent.size());
    first_ = state.members();
    if (!takeGreedily(byNumber_, [&](int32_t v) { first_.push_back(v); })) {
      return false;
    }
    std::sort(first_.begin(), first_.end());
    return std::lexicographical_compare(first_.begin(), first_.end(),
                                        incumbent.begin(), incumbent.end());
  }

 private:
  // Each reached node into the next place of its layer, best value first.
  void placeByValue(const GroupState& state, Layered& layered) const {
    layered.nodes.resize(reached_.size());
    next_.assign(layered.starts.begin(), layered.starts.end());
    for (const int32_t v : state.byValue()) {
      if (reached(v)) layered.nodes[next_[layer_[v]]++] = v;
    }
  }

  // Gives layer t to the allowed out-neighbours of v not reached yet.
  int64_t reachFrom(const GroupState& state, int32_t v, int32_t t) {
    const SeedBall& ball = state.ball();
    for (const int32_t* to = ball.outBegin(v); to != ball.outEnd(v); ++to) {
      if (stamp_[*to] != epoch_ && state.allowed(*to)) {
        stamp_[*to] = epoch_;
        layer_[*to] = t;
        reached_.push_back(*to);
      }
    }
    return 1 + (ball.outEnd(v) - ball.outBegin(v));
  }

  // Takes nodes in the given order, each when every limit allows it, up to
  // r; whether r were taken.
  template <class Take>
  bool takeGreedily(const std::vector<int32_t>& candidates, Take&& take) {
    atOrBeyond_.assign(static_cast<std::size_t>(r_) + 1, 0);
    int32_t taken = 0;
    for (const int32_t v : candidates) {
      if (taken == r_) break;
      const int32_t t = layer_[v];
      bool room = true;
      for (int32_t s = 1; s <= t && room; ++s) {
        room = atOrBeyond_[s] < r_ - s + 1;
      }
      if (!room) continue;
      for (int32_t s = 1; s <= t; ++s) ++atOrBeyond_[s];
      take(v);
      ++taken;
    }
    return taken == r_;
  }

  int32_t r_ = 0;
  uint32_t epoch_ = 0;
  std::vector<uint32_t> stamp_;  // reached in this measure when == epoch_
  std::vector<int32_t> layer_;
  std::vector<int32_t> reached_;  // in the order reached, so by layer
  std::vector<int32_t> byNumber_;
  std::vector<int32_t> first_;
  mutable std::vector<std::size_t> next_;  // scratch of placeByValue
  std::vector<int32_t> atOrBeyond_;        // taken at layers >= s
};

// The deepest-layer bound, tighter than the greedy basis by value. It
// asks of the layers only that (a) an allowed frontier node has layer 1,
// (b) along an arc between allowed nodes the layer rises by at most 1,
// and (c) every allowed node has one (those beyond layer r joined X).
// The layers LayerBound found for (S, X) keep (a)-(c) in every state (S,
// X') with X' holding X, as X' only takes nodes away: so they serve the
// later states of the loop at S too.
//
// Let T be the deepest layer of a completion C. On a path inside the group
// from the seed to a member at layer T, the nodes after the last one of S
// lie in C; the first is a frontier node, of layer 1 (a), and from there
// the layer rises by at most 1 an arc (b) up to T: so C holds a node of
// each layer 1..T, and all its r nodes lie in layers 1..T (c). With c_t
// >= 1 the members of C at layer t, sum(C) is at most the best c_1 values
// of layer 1 plus the best c_2 of layer 2, and so on; those always hold
// each layer's best value, and the other r - T picks are at most the r - T
// best of layers 1..T once each layer's best is taken. So sum(C) <= B_T,
// the best value of each layer 1..T plus the r - T best of the rest of
// those layers, and the largest B_T over the T whose layers 1..T are all
// reached and hold r nodes in all bounds every C of the state; when no T
// does, no C exists. (The choice for a T keeps the limits of LayerBound,
// so B_T never passes the greedy basis's sum.) As the choice for each T
// follows only the order of the values, it maximizes the sum of v + g|v|
// as well, so SumCap::cap of B_T with the magnitudes it added covers every
// rounded sum (see SumCap).
class DeepestLayerBound {
 public:
  // Of the layered nodes the allowed ones count. Returns false when no C
  // exists; else `most` is the largest cap of a B_T.
  bool most(const GroupState& state, const Layered& layered, int32_t r,
            const SumCap& cap, double& most, int64_t& work) {
    r_ = r;
    bool any = false;
    Bound mandatory{state.sum(), state.magnitude()};
    pool_.clear();
    for (int32_t t = 1; t <= r; ++t) {
      const int32_t best = splitLayer(state, layered, t, work);
      if (best < 0) break;
      mandatory.sum += state.value(best);
      mandatory.magnitude += std::fabs(state.value(best));
      addToPool(state);
      work += r;
      const auto need = static_cast<std::size_t>(r - t);
      if (pool_.size() < need) continue;
      Bound bound = mandatory;
      for (std::size_t i = 0; i < need; ++i) {
        bound.sum += state.value(pool_[i]);
        bound.magnitude += std::fabs(state.value(pool_[i]));
      }
      const double capped = cap.cap(bound.sum, bound.magnitude);
      most = any ? std::max(most, capped) : capped;
      any = true;
    }
    return any;
  }

 private:
  // Layer t's best allowed node (-1 for none), its next r - 1 allowed ones
  // into rest_: no B_T takes more of one layer's rest.
  int32_t splitLayer(const GroupState& state, const Layered& layered, int32_t t,
                     int64_t& work) {
    rest_.clear();
    takeBest(state, layered, t, work);
    if (rest_.empty()) return -1;
    const int32_t best = rest_.front();
    rest_.erase(rest_.begin());
    return best;
  }

  // Appends the r best allowed nodes of layer t to rest_.
  void takeBest(const GroupState& state, const Layered& layered, int32_t t,
                int64_t& work) {
    int32_t taken = 0;
    for (std::size_t i = layered.starts[t];
         i < layered.starts[t + 1] && taken < r_; ++i) {
      ++work;
      const int32_t v = layered.nodes[i];
      if (!state.allowed(v)) continue;
      rest_.push_back(v);
      ++taken;
    }
  }

  // Merges a layer's rest into the pool, best first, keeping the r best.
  void addToPool(const GroupState& state) {
    merged_.clear();
    std::merge(pool_.begin(), pool_.end(), rest_.begin(), rest_.end(),
               std::back_inserter(merged_), [&](int32_t a, int32_t b) {
                 return state.rankOf(a) < state.rankOf(b);
               });
    if (static_cast<int32_t>(merged_.size()) > r_) merged_.resize(r_);
    pool_.swap(merged_);
  }

  int32_t r_ = 0;
  std::vector<int32_t> rest_;    // of one layer, best first
  std::vector<int32_t> pool_;    // the rest of layers 1..t, best first
  std::vector<int32_t> merged_;  // scratch for the pool
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_BOUNDS_HPP
