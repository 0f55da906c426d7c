// Internal to the search core: stretches of the walk in which one member
// steps on node after node while nothing else can happen, passed at once.
#ifndef ZENTROVA_SEARCH_MEMBER_PASSES_HPP
#define ZENTROVA_SEARCH_MEMBER_PASSES_HPP

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "bits.hpp"
#include "value_bounds.hpp"

namespace zentrova {
namespace detail {

// The candidate list as the walk holds it: members c[0..k-1] and the
// prefix sums prefixSum[t] of c[0..t-1], added in member order.
struct ListView {
  const int32_t* c;
  const double* prefixSum;
  const double* values;
  int32_t n;
  int32_t k;

  // Whether the list c[0..d-1], x, x+1, ... (the tail consecutive) does
  // not beat the incumbent, its sum added as the walk adds it.
  bool prunedWithMemberAt(int32_t d, int32_t x, double incumbent) const {
    double sum = prefixSum[d];
    for (int32_t t = d; t < k; ++t) sum += values[x + (t - d)];
    return !(sum > incumbent);
  }
};

// Whether stopOfMemberPass, at x0 (a multiple of 64 above c[d]), passes
// all of x0..x0+63 at once: none is in `allowed`, the last member stays
// below n-1 for all (x0+63+tail < n-1), and none is pruned. For the last,
// let lo be the least of the block minima over the values the lists read,
// v[x0..x0+63+tail] (all covered by the levels, none NaN). Rounded
// addition is monotone in each operand, so adding lo in place of each
// member's value, in the same order from the same prefix, gives at most
// the list's sum; and a chain that beats the incumbent never meets
// inf + -inf, so neither does the list's, whose sum then beats it too.
inline bool passesWord(const ListView& list, int32_t d, int32_t x0,
                       double incumbent, const Word* allowed,
                       const ValueLevels& levels) {
  const int32_t lastRead = x0 + (kWordBits - 1) + (list.k - 1 - d);
  if (allowed[wordOf(x0)] != 0 || lastRead >= list.n - 1 ||
      lastRead >= levels.covered()) {
    return false;
  }
  double lo = std::numeric_limits<double>::infinity();
  for (int32_t b = x0 / kWordBits; b <= lastRead / kWordBits; ++b) {
    const double least = levels.blockMin()[b];
    if (std::isnan(least)) return false;
    lo = std::min(lo, least);
  }
  double sum = list.prefixSum[d];
  for (int32_t t = d; t < list.k; ++t) sum += lo;
  return sum > incumbent;
}

// Member d was just raised to a = c[d] (the list is the first of the
// subtree at depth d+1, and its first candidate beats the incumbent), and
// `allowed` holds every node x >= a that can be member d of a connected
// list keeping c[0..d-1]. For a node x >= a outside it, the subtree at
// depth d+1 with c[d] = x holds no connected list; when its first run also
// steps (its first candidate, c[d] = x and the tail consecutive, beats the
// incumbent, and its last member x+k-1-d is below n-1), the subtree skip
// settles it and the walk advances at level d: c[d] becomes x+1. So from a
// on, the walk passes x after x until the first x in `allowed`, or whose
// run would not step, and goes on from there as if the advance at level d
// had produced that list. Returns that x; costs O(k) per node passed, or
// per 64 where passesWord holds (the meter counts each node alike).
template <class Meter>
int32_t stopOfMemberPass(const ListView& list, int32_t d, double incumbent,
                         const Word* allowed, const ValueLevels& levels,
                         Meter& meter) {
  const int32_t from = list.c[d];
  const int32_t tail = list.k - 1 - d;  // members after d
  // At `from` the caller has seen the run's first candidate beat the
  // incumbent; further on it is checked.
  int32_t x = from;
  while (!testBit(allowed, x) && x + tail < list.n - 1) {
    if (x > from) {
      if (x % kWordBits == 0 &&
          passesWord(list, d, x, incumbent, allowed, levels)) {
        meter.add(int64_t{kWordBits} * (list.k - d));
        x += kWordBits;
        continue;
      }
      meter.add(list.k - d);
      if (list.prunedWithMemberAt(d, x, incumbent)) break;
    }
    ++x;
  }
  return x;
}

// When a prefix member lies outside the ball around node 0, no candidate
// of the run connects, and the run (not pruned at its first candidate,
// which the caller has seen) steps unless its first last member is n-1. A
// run that steps without raising the incumbent is followed by the advance
// at level k-2: member k-2 moves up by one, the same prefix c[0..k-3]
// kept. So from c[k-2] = a on, the walk settles run after run in that way,
// each changing nothing but member k-2, until the first c >= a at which
// one of these holds:
//   - c is not known to lie outside the ball while c[1..k-3] all are not
//     (the run may connect);
//   - the run's first candidate, last member c+1, is pruned: its sum
//     (S + v[c]) + v[c+1], S = c[0..k-3] summed, does not beat the
//     incumbent, which none of the runs before could raise;
//   - c = n-2, so that the first last member is n-1.
// The walk goes on from there as if it had settled those runs: member k-2
// set to c and the run it starts settled as any other, with the advance
// that started it counted at level k-2. `onlyLastOutside`: c[1..k-3] all
// inside, so that the first condition can hold. Returns that c.
template <class Ball, class Meter>
int32_t stopOfStretch(const ListView& list, bool onlyLastOutside,
                      const Ball& ball, const PairLevels& pairs,
                      double incumbent, Meter& meter) {
  const int32_t last = list.k - 2;
  const int32_t from = list.c[last];
  int32_t stop = list.n - 2;
  if (onlyLastOutside) {
    stop = std::min(stop, ball.firstNotOutsideAtOrAbove(from));
  }
  // A pruned pair after `stop` would not change it: looked for up to it.
  return std::min(stop, pairs.firstPruned(from, list.prefixSum[last], incumbent,
                                          stop, meter));
}

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_MEMBER_PASSES_HPP
