// Internal to the search core: the walk over candidate lists.
#ifndef ZENTROVA_SEARCH_WALK_HPP
#define ZENTROVA_SEARCH_WALK_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "arcs.hpp"
#include "bits.hpp"
#include "hop_ball.hpp"
#include "member_passes.hpp"
#include "prefix_reach.hpp"
#include "run_settle.hpp"
#include "search_forms.hpp"
#include "subtree_skip.hpp"
#include "value_bounds.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {

// The walk over candidates c, in lexicographic order. A "run" is the
// stretch in which only the last member moves: it starts right after an
// advance, which raises member r and makes the tail consecutive, and ends
// at the first of its candidates that is pruned, that connects, or whose
// last member is n-1. The run's outcome is all that steers the walk: where
// it ended (a run that moved past its first candidate "stepped", and the
// next advance is at level k-2; otherwise at r-1) and whether the incumbent
// rose. So each run is settled at once from the prefix (RunSettler). This
// file holds the walk's control: the advance, the levels, and which skip
// applies. The skipping form also settles whole parts of the walk that
// cannot raise the incumbent (SubtreeSkips) and passes stretches in which
// one member can only step on (member_passes.hpp); the ball around node 0
// holds every node that can be in a connected group.
template <class Rows>
class SubsetWalk {
  // Only the walk over arc lists skips on account of the ball and passes
  // stretches; over bit rows the ball only ends a walk that cannot connect.
  static constexpr bool kWithBall = !Rows::kBitRows;

 public:
  // `ball`: the nodes within k-1 arcs of node 0, as far as found, for
  // `ballWork` of the meter's work so far.
  SubsetWalk(Rows& rows, HopBall<Rows>& ball, int64_t ballWork,
             const double* values, int32_t k, int32_t* members, double* value,
             WorkMeter& meter, WalkForm form, WalkCounters& counters)
      : rows_(rows),
        n_(rows.nodeCount()),
        k_(k),
        values_(values),
        members_(members),
        value_(value),
        meter_(meter),
        skipping_(form == WalkForm::Skipping),
        counters_(counters),
        ball_(ball),
        ballWork_(ballWork),
        settler_(rows, values, k, meter),
        skips_(n_, k, entryCount(rows)),
        pairs_(kWithBall ? n_ : 0, values),
        reach_(k),
        candidate_(static_cast<std::size_t>(k)),
        firstOutside_(k),
        prefixSum_(static_cast<std::size_t>(k)) {}

  void run() {
    for (int32_t i = 0; i < k_; ++i) candidate_[i] = i;
    prefixSum_[0] = 0.0;
    for (int32_t t = 0; t + 1 < k_; ++t) {
      prefixSum_[t + 1] = prefixSum_[t] + values_[candidate_[t]];
    }
    reach_.reset(rows_.row(0));
    int32_t raised = k_ - 2;
    for (;;) {
      advance(raised);
      raised = nextLevel(raised);
      if (raised < 1) return;  // member 0 is never raised
    }
  }

 private:
  // Raises member `raised`, makes the tail consecutive, and renews the
  // prefix sums from there with the same additions in the same order.
  void advance(int32_t raised) { moveMember(raised, candidate_[raised] + 1); }

  // Settles the run that the advance at level `raised` starts, or a larger
  // part of the walk, and gives the level of the next advance.
  int32_t nextLevel(int32_t raised) {
    // No connected group at all: nothing can raise the incumbent, so the
    // rest of the walk cannot change the outputs.
    if (growBall()) return 0;
    if (prunedAtFirst()) {
      ++counters_.runs;
      return raised - 1;
    }
    if (skipping_ && !nothingToSkip(raised)) {
      if (primeBall()) return 0;
      if (skips_.waysFor(raised) && passToWays(raised) && prunedAtFirst()) {
        ++counters_.runs;
        return raised - 1;
      }
      for (;;) {
        // The list may have moved on: whether its run steps is asked anew.
        const bool steps = candidate_[k_ - 1] < n_ - 1;
        const auto found = levelAfterSkip(raised, steps);
        if (found.level >= 0) {
          ++counters_.subtreesSkipped;
          return found.level;
        }
        if (found.passDepth == 0) break;
        if (passMember(found.passDepth)) {
          if (prunedAtFirst()) {
            ++counters_.runs;
            return raised - 1;
          }
        }
      }
      if constexpr (kWithBall) {
        if (passStretch()) {
          raised = k_ - 2;  // the runs passed over all stepped
          if (prunedAtFirst()) {
            ++counters_.runs;
            return raised - 1;
          }
        }
      }
    }
    reach_.extendTo(k_ - 1, candidate_.data(), rows_, meter_);
    ++counters_.runs;
    skips_.countRun();
    return settleRun() ? k_ - 2 : raised - 1;
  }

  // Goes on with the ball for an eighth of the work the rest of the walk
  // has done (and a little to begin with), all the ball's work counted,
  // rows it builds included, so that it never costs the walk much; true
  // when it is complete and holds fewer than k nodes. Built to ask about
  // every part (kAskEveryPart), the walk builds it at once (over bit rows
  // from primeBall on), so that every skip on its account is taken at
  // every chance too.
  bool growBall() {
    if (ball_.complete()) return false;
    const int64_t allowance =
        kAskEveryPart ? int64_t{1} << 60
                      : ballFirstWork<Rows>(n_, k_) +
                            (meter_.total() - ballWork_) / 8 - ballWork_;
    if (allowance <= 0) return false;
    const int64_t before = meter_.total();
    const int64_t own = ball_.work();
    ball_.grow(rows_, allowance, meter_);
    meter_.add(ball_.work() - own);
    ballWork_ += meter_.total() - before;
    if (ball_.complete()) findOutsideFrom(1);
    return ball_.complete() && ball_.size() < k_;
  }

  // Over bit rows the ball only ends a walk that cannot connect. Before
  // the walk it grows until it is complete or has found k nodes (a node 0
  // that reaches fewer than k ends the call there, before the walk's
  // memory is taken); past that it pays only where the walk asks, as the
  // rows it builds, those of node 0 and of the nodes nearest it, are the
  // ones the first answers read. So it grows on from just before the walk
  // first looks for a part to skip, for its first work and then as above;
  // a walk that never looks, its runs all ended at their first candidate,
  // builds no row for it. Whether and when the ball grows changes no
  // output: a ball that is not complete ends nothing. True when the ball
  // became complete with fewer than k nodes.
  bool primeBall() {
    if (kWithBall || ballPrimed_) return false;
    ballPrimed_ = true;
    ball_.growToTheEnd();
    return growBall();
  }

  // Whether the skipping form would go straight to the run: no ways for
  // member `raised`, every member but the last in the ball (so no part is
  // settled for it and no stretch passed), and no answer to ask. The usual
  // case after a run, answered without the calls below.
  bool nothingToSkip(int32_t raised) const {
    return !skips_.waysFor(raised) && firstOutsideBall(k_ - 1) >= k_ - 1 &&
           skips_.nothingToAsk(raised, k_ - 1, *value_, meter_);
  }

  bool prunedAtFirst() const {
    return !(prefixSum_[k_ - 1] + values_[candidate_[k_ - 1]] > *value_);
  }

  // The level of the next advance when a part of the walk that holds no
  // list that can raise the incumbent is settled at once (see
  // SubtreeSkips), or -1. The parts are those at depth d: the lists to come
  // that keep c[0..d-1]. A kept member outside the ball around node 0 is in
  // no connected group, so no list of such a part connects: for a part
  // that began before c (d <= raised) that settles it; for one that begins
  // at c only when the run there steps. Otherwise the layered reach is
  // asked of the parts above that depth.
  typename SubtreeSkips<Rows>::Found levelAfterSkip(int32_t raised,
                                                    bool steps) {
    int32_t below = k_ - 1;
    if constexpr (kWithBall) {
      const int32_t outside = firstOutsideBall(k_ - 2);
      if (outside < k_ - 2) {
        const int32_t depth = outside + 1;
        if (depth <= raised) return {depth - 1, 0};
        if (steps) below = depth;
      }
    }
    if (!skips_.nothingToAsk(raised, below, *value_, meter_)) {
      const auto found = skips_.levelAfterSkip(
          raised, below, steps, candidate_.data(), prefixSum_.data(), values_,
          *value_, reach_, rows_, meter_, counters_);
      if (found.level >= 0 || found.passDepth > 0) return found;
    }
    return {below < k_ - 1 ? below - 1 : -1, 0};
  }

  // Passes member d over the nodes that cannot be member d of a
  // connected list keeping c[0..d-1], as the search in layers of the part
  // at depth d found; returns whether it moved.
  bool passMember(int32_t d) {
    const int32_t from = candidate_[d];
    const int32_t x = passOver(d, skips_.reachableSet());
    skips_.markAsked(d, x);
    return x > from;
  }

  // Passes member d over the nodes on no way to a kept member that the
  // parts before could not reach (see SubtreeSkips::findWaysAfter);
  // returns whether it moved.
  bool passToWays(int32_t d) {
    const int32_t from = candidate_[d];
    return passOver(d, skips_.onWaySet()) > from;
  }

  // Moves member d to the first node from c[d] on that `allowed` holds, or
  // whose run would not step (see stopOfMemberPass), the nodes passed
  // counted as skipped parts; returns that node.
  int32_t passOver(int32_t d, const Word* allowed) {
    const int32_t from = candidate_[d];
    const int32_t x = stopOfMemberPass(view(), d, *value_, allowed,
                                       settler_.levels(), meter_);
    if (x > from) {
      counters_.subtreesSkipped += x - from;
      skips_.countPassed(d, x - from);
      moveMember(d, x);
    }
    return x;
  }

  // Passes member k-2 over runs that can only step on (see stopOfStretch);
  // returns whether it moved.
  bool passStretch() {
    const int32_t last = k_ - 2;
    const int32_t outside = firstOutsideBall(last + 1);
    if (outside > last) return false;
    const int32_t from = candidate_[last];
    const int32_t stop =
        stopOfStretch(view(), outside == last, ball_, pairs_, *value_, meter_);
    if (stop <= from) return false;
    counters_.runsPassed += stop - from;
    moveMember(last, stop);
    return true;
  }

  // How many entries the lists hold, 0 over bit rows.
  static int64_t entryCount(const Rows& rows) {
    if constexpr (Rows::kBitRows) {
      return 0;
    } else {
      return rows.entryCount();
    }
  }

  ListView view() const {
    return {candidate_.data(), prefixSum_.data(), values_, n_, k_};
  }

  // Sets member d to x, the tail consecutive after it, as an advance at
  // level d would, with the prefix sums renewed in the same order.
  void moveMember(int32_t d, int32_t x) {
    candidate_[d] = x;
    for (int32_t t = d + 1; t < k_; ++t) candidate_[t] = candidate_[t - 1] + 1;
    for (int32_t t = d; t + 1 < k_; ++t) {
      prefixSum_[t + 1] = prefixSum_[t] + values_[candidate_[t]];
    }
    reach_.changedFrom(d);
    skips_.changedFrom(d, meter_.total());
    findOutsideFrom(d);
    meter_.add(k_ - d);
  }

  // The first position in 1..to-1 whose member is known to lie outside
  // the ball, or `to` when there is none.
  int32_t firstOutsideBall(int32_t to) const {
    return std::min(firstOutside_, to);
  }

  // Renews firstOutside_ after the members from position d on changed (the
  // ones before it are as they were) or the ball became complete (d = 1).
  void findOutsideFrom(int32_t d) {
    if (!kWithBall || !ball_.complete() || firstOutside_ < d) return;
    firstOutside_ = k_;
    meter_.add(k_ - d);
    for (int32_t i = d; i < k_; ++i) {
      if (ball_.outside(candidate_[i])) {
        firstOutside_ = i;
        return;
      }
    }
  }

  // Settles one run; returns whether it moved past its first candidate.
  bool settleRun() {
    const int32_t first = candidate_[k_ - 1];
    const double prefix = prefixSum_[k_ - 1];
    const RunExit exit =
        settler_.firstExit(candidate_.data(), prefix, *value_, reach_);
    if (exit.kind == ExitKind::Improve) {
      *value_ = prefix + values_[exit.last];
      for (int32_t i = 1; i + 1 < k_; ++i) members_[i] = candidate_[i];
      members_[k_ - 1] = exit.last;
    }
    return exit.last > first;
  }

  Rows& rows_;
  int32_t n_;
  int32_t k_;
  const double* values_;
  int32_t* members_;
  double* value_;
  WorkMeter& meter_;
  bool skipping_;
  WalkCounters& counters_;
  HopBall<Rows>& ball_;
  int64_t ballWork_;         // all the work done for the ball
  bool ballPrimed_ = false;  // see primeBall
  RunSettler<Rows> settler_;
  SubtreeSkips<Rows> skips_;
  PairLevels pairs_;  // only with kWithBall
  PrefixReach<Rows> reach_;
  std::vector<int32_t> candidate_;
  int32_t firstOutside_;           // the first member outside the ball, else k
  std::vector<double> prefixSum_;  // prefixSum_[t]: members 0..t-1 summed
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_WALK_HPP
