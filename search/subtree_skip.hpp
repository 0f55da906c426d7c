// Internal to the search core: settling a whole part of the walk at once
// when none of its lists can raise the incumbent.
#ifndef ZENTROVA_SEARCH_SUBTREE_SKIP_HPP
#define ZENTROVA_SEARCH_SUBTREE_SKIP_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "layered_reach.hpp"
#include "prefix_reach.hpp"
#include "search_forms.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {

// The part of the walk at depth d (1 <= d <= k-2), after an advance at
// level r produced the list c: the lists still to come that keep
// c[0..d-1]. Every one of them takes its other k-d members at or above
// c[d]: for d <= r they are the lists from c on in lexicographic order
// (member d at least c[d], the later ones above it); for d > r, c is the
// first list of the subtree and c[d] = c[d-1] + 1.
//
// Rule: when no list of the part at depth d is connected with a sum that
// beats the incumbent, the walk goes on with the advance at level d-1 (the
// walk ends when d = 1), with the incumbent as it is. Proof: the level of
// each advance is k-2 after a run that stepped past its first candidate,
// and one less than the level before otherwise. Inside the part only
// levels >= d are advanced, which change members from d on; so the first
// level below d that the walk reaches is exactly d-1, with c[0..d-1] as
// they are now, provided that the walk does not drop from the current
// level to below d-1 at once. For d <= r it cannot: the next level is
// k-2 or r-1 >= d-1. For d > r the run that starts at c must step, which
// it does when its first candidate is neither pruned nor (as nothing in
// the part improves) connected nor has last member n-1; the caller says
// so. In between, the incumbent can only be raised by a connected list of
// the part whose sum beats it, and there is none; the advance at d-1
// depends only on c[0..d-1]. So the walk arrives at level d-1 exactly as
// if it had settled the part list by list.
//
// Whether the part can raise the incumbent is asked of LayeredReach,
// shallowest depth first (a shallower part is larger). The answers cost
// work, so each depth has an allowance: a little work for free, a share of
// the walk's work, and half of what its skips have saved, each skip
// counted at the mean work of the parts at that depth that were walked;
// the walk's work there counts the answers asked at deeper depths, which
// a skip at this depth saves too.
// A part whose kept members, floor and incumbent have not changed since
// it last answered Maybe is not asked again. Not asking only means not
// skipping, so the outputs never depend on the allowance.
template <class Rows>
class SubtreeSkips {
 public:
  SubtreeSkips(int32_t n, int32_t k)
      : k_(k),
        reach_(n, k),
        spent_(static_cast<std::size_t>(k), 0),
        need_(static_cast<std::size_t>(k), 0.0),
        retryAt_(static_cast<std::size_t>(k), 0),
        skips_(static_cast<std::size_t>(k), 0),
        walked_(static_cast<std::size_t>(k), 0),
        askedFloor_(static_cast<std::size_t>(k), -1),
        askedIncumbent_(0.0) {}

  // A run was settled on its own.
  void countRun() { ++runs_; }

  // Member `position` was raised: the parts below it are new.
  void changedFrom(int32_t position) {
    for (int32_t d = position + 1; d < k_; ++d) askedFloor_[d] = -1;
  }

  // What levelAfterSkip found: the level of the next advance when a part
  // could be settled at once (else -1); else, when the part at depth
  // passDepth = raised could not, but the nodes within its reach are known
  // (reachable()), that depth, so that member passDepth may pass over the
  // nodes outside it (else 0).
  struct Found {
    int32_t level;
    int32_t passDepth;
  };

  // Whether node x, at or above c[passDepth], can be member passDepth of a
  // connected list that keeps c[0..passDepth-1]: it must be reached from
  // node 0 through them and at most k - passDepth nodes at or above
  // c[passDepth] (itself among them), which is what the search in layers
  // entered. Valid right after levelAfterSkip gave passDepth.
  bool reachable(int32_t x) const { return reach_.entered(x); }

  // The part at depth d with member d at `floor` needs no answer.
  void markAsked(int32_t d, int32_t floor) { askedFloor_[d] = floor; }

  // The level of the next advance when the part at some depth below
  // `below` can be settled at once, or -1. `steps`: whether the run that
  // starts at c steps when nothing in it improves.
  Found levelAfterSkip(int32_t raised, int32_t below, bool steps,
                       const int32_t* c, const double* prefixSum,
                       const double* values, double incumbent,
                       PrefixReach<Rows>& prefixReach, Rows& rows,
                       WorkMeter& meter, WalkCounters& counters) {
    if (!(incumbent == askedIncumbent_)) {  // every answer may change
      for (int32_t d = 1; d < k_; ++d) askedFloor_[d] = -1;
      askedIncumbent_ = incumbent;
    }
    // Parts at depths below `raised` have not changed since they were last
    // looked at.
    for (int32_t d = std::max(raised, 1); d < below; ++d) {
      const bool whole = d > raised;
      if (whole && !steps) break;
      if (!whole && askedFloor_[d] == c[d]) continue;  // answered Maybe
      if (meter.total() < retryAt_[d]) continue;       // cannot afford it yet
      // What a skip at depth d saves includes the answers asked deeper.
      const double walkWork = static_cast<double>(meter.total() - spentUpTo(d));
      const double left =
          allowance(d, walkWork) - static_cast<double>(spent_[d]);
      const double missing = std::max(need_[d], 1.0) - left;
      if (missing > 0) {
        // The allowance grows by at least kWalkShare / (k-2) of the work
        // done: look again only once that can have made up the rest.
        retryAt_[d] =
            meter.total() + static_cast<int64_t>(std::min(
                                missing * (k_ - 2) / kWalkShare, 1e18));
        continue;
      }
      prefixReach.extendTo(d, c, rows, meter);
      const SumTarget target{values, prefixSum[d], incumbent};
      Tally tally{meter, 0, static_cast<int64_t>(std::min(left, 1e18))};
      const bool passable = d == raised;
      const Verdict verdict =
          reach_.settle(rows, c, d, c[d], prefixReach.order(),
                        prefixReach.count(d), k_ - d, &target, tally, passable);
      spent_[d] += tally.work;
      counters.testWork += tally.work;
      // An answer cut short says nothing: ask again once twice that much
      // may be spent. Otherwise expect the next to cost about as much.
      need_[d] = tally.spent() ? 2.0 * static_cast<double>(tally.work)
                               : static_cast<double>(tally.work);
      if (tally.spent()) continue;
      if (verdict != Verdict::Maybe) {
        ++skips_[d];
        if (verdict == Verdict::NeverBeats) ++counters.boundSkips;
        countWalked(raised, d);
        return {d - 1, 0};
      }
      askedFloor_[d] = c[d];
      if (passable && reach_.allLayers()) return {-1, d};
    }
    countWalked(raised, below);
    return {-1, 0};
  }

 private:
  // Counts work on the walk's meter and on its own.
  struct Tally {
    WorkMeter& meter;
    int64_t work;
    int64_t limit;
    void add(int64_t steps) {
      work += steps;
      meter.add(steps);
    }
    bool spent() const { return work > limit; }
  };

  static constexpr double kFreeWork = 4096;
  static constexpr double kWalkShare = 1.0 / 16;
  static constexpr double kPayback = 0.5;
  static constexpr double kRunsPerSkip = 4096;

  // A little for free, a share of the walk's own work, and half of what
  // the skips at depth d saved: each counted at the mean work of a walked
  // part at that depth, but at most kRunsPerSkip runs' work.
  double allowance(int32_t d, double walkWork) const {
    const double meanPart =
        walkWork / static_cast<double>(std::max<int64_t>(walked_[d], 1));
    const double meanRun =
        walkWork / static_cast<double>(std::max<int64_t>(runs_, 1));
    const double saved = static_cast<double>(skips_[d]) *
                         std::min(meanPart, kRunsPerSkip * meanRun);
    return kFreeWork + kWalkShare * walkWork / (k_ - 2) + kPayback * saved;
  }

  // The work of the answers at depths 1..d.
  int64_t spentUpTo(int32_t d) const {
    int64_t sum = 0;
    for (int32_t e = 1; e <= d; ++e) sum += spent_[e];
    return sum;
  }

  // The parts at depths raised+1..end-1 begin at c and are walked.
  void countWalked(int32_t raised, int32_t end) {
    for (int32_t d = raised + 1; d < end; ++d) ++walked_[d];
  }

  int32_t k_;
  LayeredReach<Rows> reach_;
  std::vector<int64_t> spent_;       // per depth: work of its answers
  std::vector<double> need_;         // per depth: what the next answer may cost
  std::vector<int64_t> retryAt_;     // per depth: meter total to look again at
  std::vector<int64_t> skips_;       // per depth: parts skipped
  std::vector<int64_t> walked_;      // per depth: parts walked
  std::vector<int32_t> askedFloor_;  // per depth: c[d] at the last Maybe
  double askedIncumbent_;            // the incumbent those answers were for
  int64_t runs_ = 0;                 // runs settled on their own
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_SUBTREE_SKIP_HPP
