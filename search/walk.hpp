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
#include "join_test.hpp"
#include "prefix_reach.hpp"
#include "search.hpp"
#include "search_forms.hpp"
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
// rose. So each run is settled at once from the prefix: its sum, the
// members reached from node 0, and the first exit among the last members:
// a bit scan over bitset rows, or a search of the value levels and the
// sorted out-lists. The skipping form also settles whole subtrees whose
// kept members can never be joined (see nextLevel). `ball`, when given,
// holds every node that can be in a connected group.
template <class Rows>
class SubsetWalk {
  // Only the walk over arc lists is given the ball around node 0.
  static constexpr bool kWithBall = !Rows::kBitRows;

 public:
  SubsetWalk(Rows& rows, const HopBall* ball, const double* values, int32_t k,
             int32_t* members, double* value, WorkMeter& meter, WalkForm form,
             WalkCounters& counters)
      : rows_(rows),
        ball_(ball),
        n_(rows.nodeCount()),
        k_(k),
        values_(values),
        members_(members),
        value_(value),
        meter_(meter),
        skipping_(form == WalkForm::Skipping),
        counters_(counters),
        levels_(n_, values),
        blockMin_(levels_.blockMin()),
        pairs_(ball != nullptr ? n_ : 0, values),
        reach_(k),
        joinTest_(n_, k),
        maybeStreak_(static_cast<std::size_t>(k), 0),
        passed_(static_cast<std::size_t>(k), 0),
        candidate_(static_cast<std::size_t>(k)),
        prefixSum_(static_cast<std::size_t>(k)),
        unreached_(static_cast<std::size_t>(k)),
        pending_(static_cast<std::size_t>(k)),
        stack_(static_cast<std::size_t>(k)),
        cursor_(Rows::kBitRows ? 0 : static_cast<std::size_t>(k)) {}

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
  void advance(int32_t raised) {
    candidate_[raised] += 1;
    for (int32_t t = raised + 1; t < k_; ++t) {
      candidate_[t] = candidate_[t - 1] + 1;
    }
    for (int32_t t = raised; t + 1 < k_; ++t) {
      prefixSum_[t + 1] = prefixSum_[t] + values_[candidate_[t]];
    }
    reach_.changedFrom(raised);
    meter_.add(k_ - raised);
  }

  // Settles the run that the advance at level `raised` starts, and gives
  // the level of the next advance.
  int32_t nextLevel(int32_t raised) {
    const int32_t first = candidate_[k_ - 1];
    if (prunedAtFirst()) {
      ++counters_.runs;
      return raised - 1;
    }
    if (skipping_ && first < n_ - 1) {
      // The subtree of depth j (raised < j <= k-2): the lists that keep
      // c[0..j-1] and take their other k-j members above c[j-1]. The
      // current list is its first, and the run starting here steps (its
      // first candidate is neither pruned, nor connected, since no list of
      // the subtree is, nor has last member n-1). So the next advance is
      // at level k-2 >= j, and so is every advance inside the subtree: the
      // level after a run is either k-2 or one less than before, so the
      // first level below j that the walk reaches is exactly j-1, and the
      // walk cannot end before it (j-1 >= 1). Inside, nothing connects, so
      // the incumbent never rises, and the advance at j-1 depends only on
      // c[0..j-1], which nothing inside changes. So the walk goes on at
      // level j-1 with the incumbent as it is.
      const int32_t depth = smallestDepthNeverJoined(raised);
      if (depth > 0) {
        ++counters_.subtreesSkipped;
        return depth - 1;
      }
    }
    if constexpr (kWithBall) {
      if (skipping_ && passStretch()) {
        raised = k_ - 2;  // the runs passed over all stepped
        if (prunedAtFirst()) {
          ++counters_.runs;
          return raised - 1;
        }
      }
    }
    reach_.extendTo(k_ - 1, candidate_.data(), rows_, meter_);
    ++counters_.runs;
    return settleRun() ? k_ - 2 : raised - 1;
  }

  bool prunedAtFirst() const {
    return !(prefixSum_[k_ - 1] + values_[candidate_[k_ - 1]] > *value_);
  }

  // When a prefix member lies outside the ball around node 0, no candidate
  // of the run connects, and the run (not pruned at its first candidate,
  // which nextLevel has seen) steps unless its first last member is n-1.
  // A run that steps without raising the incumbent is followed by the
  // advance at level k-2: member k-2 moves up by one, the same prefix
  // c[0..k-3] kept. So from c[k-2] = a on, the walk settles run after run
  // in that way, each run changing nothing but member k-2, until the first
  // c >= a at which one of these holds:
  //   - c is inside the ball while c[1..k-3] all are (the run may connect);
  //   - the run's first candidate, last member c+1, is pruned: its sum
  //     (S + v[c]) + v[c+1], S = c[0..k-3] summed, does not beat the
  //     incumbent, which none of the runs before could raise;
  //   - c = n-2, so that the first last member is n-1.
  // The walk goes on from there as if it had settled those runs: member
  // k-2 set to c and the run it starts settled as any other, with the
  // advance that started it counted at level k-2. Returns whether it moved.
  bool passStretch() {
    const int32_t last = k_ - 2;
    const int32_t outside = firstOutsideBall(1, last + 1);
    if (outside > last) return false;
    const int32_t from = candidate_[last];
    int32_t stop = n_ - 2;
    if (outside == last) {  // only member k-2 lies outside
      stop = std::min(stop, ball_->firstInsideAtOrAbove(from));
    }
    stop = std::min(
        stop, pairs_.firstPruned(from, prefixSum_[last], *value_, meter_));
    if (stop <= from) return false;
    counters_.runsPassed += stop - from;
    candidate_[last] = stop;
    candidate_[last + 1] = stop + 1;
    prefixSum_[last + 1] = prefixSum_[last] + values_[stop];
    reach_.changedFrom(last);
    return true;
  }

  // Counts the join test's work both for the stop check and on its own.
  struct TestMeter {
    WorkMeter& meter;
    int64_t& count;
    void add(int64_t steps) {
      count += steps;
      meter.add(steps);
    }
  };

  // The smallest depth j in raised+1..k-2 whose subtree has no connected
  // list, by the ball around node 0 or by the join test, or 0 when there
  // is none.
  int32_t smallestDepthNeverJoined(int32_t raised) {
    for (int32_t depth = raised + 1; depth <= k_ - 2; ++depth) {
      if constexpr (kWithBall) {
        if (keptOutsideBall(depth == raised + 1 ? 1 : depth - 1, depth)) {
          return depth;
        }
      }
      if (neverJoined(depth)) return depth;
    }
    return 0;
  }

  // Whether a kept member c[from..depth-1] lies outside the ball of k-1
  // arcs around node 0. Such a member is in no connected group (see
  // HopBall), so no list that keeps it connects. Asked for the members
  // added at each depth in turn, it covers all of c[1..depth-1].
  bool keptOutsideBall(int32_t from, int32_t depth) {
    return firstOutsideBall(from, depth) < depth;
  }

  // The first position in from..to-1 whose member lies outside the ball,
  // or `to` when there is none.
  int32_t firstOutsideBall(int32_t from, int32_t to) {
    meter_.add(to - from);
    for (int32_t i = from; i < to; ++i) {
      if (!ball_->inside(candidate_[i])) return i;
    }
    return to;
  }

  // Whether the join test finds that the prefix of length `depth` can never
  // be joined with k - depth nodes above its last member. Where the test
  // has answered "maybe" kStreak times running at a depth (as in dense
  // graphs, where every prefix can be joined), it is asked ever more
  // seldom, every 2nd, 4th, ... up to every 256th time, until it answers
  // "never" again, so that it costs little where it does not pay. Not
  // asking only means not skipping.
  bool neverJoined(int32_t depth) {
    reach_.extendTo(depth, candidate_.data(), rows_, meter_);
    const int32_t reached = reach_.count(depth);
    if (reached == depth) return false;  // all kept members joined already
    const int32_t streak = maybeStreak_[depth];
    if (streak >= kStreak) {
      const int32_t interval = 1 << std::min(streak - kStreak + 1, 8);
      if (++passed_[depth] < interval) return false;
      passed_[depth] = 0;
    }
    TestMeter meter{meter_, counters_.testWork};
    const bool never =
        joinTest_.neverJoins(rows_, candidate_.data(), depth, reach_.order(),
                             reached, k_ - depth, meter);
    maybeStreak_[depth] = never ? 0 : streak + 1;
    return never;
  }

  static constexpr int32_t kStreak = 8;

  // Settles one run; returns whether it moved past its first candidate.
  bool settleRun() {
    const int32_t first = candidate_[k_ - 1];
    const double prefix = prefixSum_[k_ - 1];
    reachedCount_ = reach_.count(k_ - 1);
    reachedRows_ = reach_.rows();
    unreachedCount_ = 0;
    if (reachedCount_ < k_ - 1) {
      for (int32_t i = 1; i < k_ - 1; ++i) {
        if (!reach_.isReached(i, k_ - 1)) {
          unreached_[unreachedCount_++] = candidate_[i];
        }
      }
      meter_.add(k_);
    }
    const RunExit exit = firstExit(first, prefix, *value_);
    if (exit.kind == ExitKind::Improve) {
      *value_ = prefix + values_[exit.last];
      for (int32_t i = 1; i + 1 < k_; ++i) members_[i] = candidate_[i];
      members_[k_ - 1] = exit.last;
    }
    return exit.last > first;
  }

  enum class ExitKind { Prune, Improve, End };

  struct RunExit {
    int32_t last;
    ExitKind kind;
  };

  RunExit firstExit(int32_t first, double prefix, double incumbent) {
    if constexpr (Rows::kBitRows) {
      return firstExitInWords(first, prefix, incumbent);
    } else {
      return firstExitInLists(first, prefix, incumbent);
    }
  }

  // The first exit from the value levels and the sorted out-lists: the
  // first last member that prunes, the first that connects (with the whole
  // prefix reached, the smallest out-neighbour at or above `first` of a
  // prefix member; otherwise the first of those, in order, that also leads
  // to every unreached member, looked for only below the first pruned), and
  // n-1. At one last member a prune comes before a connection, and both
  // before the end, as in the word scan.
  RunExit firstExitInLists(int32_t first, double prefix, double incumbent) {
    const int32_t pruned =
        levels_.firstPruned(first, prefix, incumbent, meter_);
    int32_t connects = n_;
    if (unreachedCount_ == 0) {
      for (int32_t i = 0; i < reachedCount_; ++i) {
        connects =
            std::min(connects, rows_.firstAtOrAbove(reachedRows_[i], first));
      }
      meter_.add(reachedCount_);
    } else {
      connects = firstCompletingInLists(first, std::min(pruned - 1, n_ - 1));
    }
    if (pruned < n_ && pruned <= connects) return {pruned, ExitKind::Prune};
    if (connects < n_) return {connects, ExitKind::Improve};
    return {n_ - 1, ExitKind::End};
  }

  // The first out-neighbour of a reached prefix member in first..last that
  // reaches every unreached member, or n: the reached members' lists merged
  // in increasing order.
  int32_t firstCompletingInLists(int32_t first, int32_t last) {
    for (int32_t i = 0; i < reachedCount_; ++i) {
      const typename Rows::Handle row = reachedRows_[i];
      cursor_[i] = std::lower_bound(row.begin, row.end, first);
    }
    for (;;) {
      int32_t x = n_;
      for (int32_t i = 0; i < reachedCount_; ++i) {
        if (cursor_[i] != reachedRows_[i].end) x = std::min(x, *cursor_[i]);
      }
      meter_.add(reachedCount_);
      if (x > last) return n_;
      if (reachesUnreached(x)) return x;
      for (int32_t i = 0; i < reachedCount_; ++i) {
        if (cursor_[i] != reachedRows_[i].end && *cursor_[i] == x) ++cursor_[i];
      }
    }
  }

  Word arcsFromReached(int32_t w) const {
    Word bits = 0;
    for (int32_t i = 0; i < reachedCount_; ++i) bits |= reachedRows_[i][w];
    return bits;
  }

  // Last members of word w whose sum does not beat the incumbent.
  Word pruneBits(int32_t w, double prefix, double incumbent) const {
    if (prefix + blockMin_[w] > incumbent) return 0;
    const int32_t base = w * kWordBits;
    const int32_t count = n_ - base < kWordBits ? n_ - base : kWordBits;
    Word bits = 0;
    for (int32_t b = 0; b < count; ++b) {
      bits |= static_cast<Word>(!(prefix + values_[base + b] > incumbent)) << b;
    }
    return bits;
  }

  // The first exit of the run whose first last member is `first`. The
  // candidate with last member x exits when its sum does not beat the
  // incumbent, when it connects, or when x == n-1. With the whole prefix
  // reached from node 0, it connects exactly when a prefix member has an arc
  // to x; otherwise x must also lead to every unreached prefix member.
  RunExit firstExitInWords(int32_t first, double prefix, double incumbent) {
    const int32_t lastWord = (n_ - 1) / kWordBits;
    for (int32_t w = first / kWordBits;; ++w) {
      meter_.add(reachedCount_ + 1);
      Word inRange = ~Word(0);
      Word end = 0;
      if (w == first / kWordBits) inRange &= bitsFrom(first % kWordBits);
      if (w == lastWord) {
        end = Word(1) << ((n_ - 1) % kWordBits);
        inRange &= end | (end - 1);
      }
      const Word prune = pruneBits(w, prefix, incumbent) & inRange;
      Word connect = arcsFromReached(w) & inRange;
      if (unreachedCount_ > 0) {
        connect = firstCompleting(w, connect & bitsBelowLowest(prune));
      }
      const Word exits = prune | connect | end;
      if (exits != 0) {
        const int b = lowestBit(exits);
        const ExitKind kind = ((prune >> b) & 1U) != 0     ? ExitKind::Prune
                              : ((connect >> b) & 1U) != 0 ? ExitKind::Improve
                                                           : ExitKind::End;
        return {w * kWordBits + b, kind};
      }
    }
  }

  // Of the candidate bits of word w, the lowest whose node reaches every
  // unreached prefix member, as a one-bit word (0 when none does).
  Word firstCompleting(int32_t w, Word candidates) {
    while (candidates != 0) {
      const int b = lowestBit(candidates);
      if (reachesUnreached(w * kWordBits + b)) return Word(1) << b;
      candidates &= candidates - 1;
    }
    return 0;
  }

  // Whether every unreached prefix member is reached from x through
  // unreached members. Nothing reached from node 0 leads to them, so x,
  // reached itself, is their only way in.
  bool reachesUnreached(int32_t x) {
    int32_t left = unreachedCount_;
    for (int32_t i = 0; i < left; ++i) pending_[i] = unreached_[i];
    stack_[0] = x;
    int32_t top = 1;
    while (top > 0 && left > 0) {
      const int32_t from = stack_[--top];
      meter_.add(left);
      for (int32_t i = 0; i < left;) {
        if (rows_.hasArc(from, pending_[i])) {
          stack_[top++] = pending_[i];
          pending_[i] = pending_[--left];
        } else {
          ++i;
        }
      }
    }
    return left == 0;
  }

  Rows& rows_;
  const HopBall* ball_;
  int32_t n_;
  int32_t k_;
  const double* values_;
  int32_t* members_;
  double* value_;
  WorkMeter& meter_;
  bool skipping_;
  WalkCounters& counters_;
  ValueLevels levels_;
  const double* blockMin_;  // level 1 of levels_
  PairLevels pairs_;        // only with a ball
  PrefixReach<Rows> reach_;
  JoinTest<Rows> joinTest_;
  std::vector<int32_t> maybeStreak_;  // per depth: "maybe" answers running
  std::vector<int32_t> passed_;       // per depth: times not asked since
  std::vector<int32_t> candidate_;
  std::vector<double> prefixSum_;  // prefixSum_[t]: members 0..t-1 summed
  const typename Rows::Handle* reachedRows_ = nullptr;
  std::vector<int32_t> unreached_;
  std::vector<int32_t> pending_;
  std::vector<int32_t> stack_;
  std::vector<const int32_t*> cursor_;  // per reached member, in its list
  int32_t reachedCount_ = 0;
  int32_t unreachedCount_ = 0;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_WALK_HPP
