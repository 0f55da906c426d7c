// Internal to the search core: the exact search for the best group of k
// around a seed, by depth-first branch and bound over connected sets grown
// from the seed.
#ifndef ZENTROVA_SEARCH_GROUP_SEARCH_HPP
#define ZENTROVA_SEARCH_GROUP_SEARCH_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "group_bounds.hpp"
#include "group_budget.hpp"
#include "group_dominators.hpp"
#include "group_hops.hpp"
#include "group_incumbent.hpp"
#include "group_paths.hpp"
#include "group_state.hpp"
#include "group_twins.hpp"
#include "seed_ball.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {

// Of all groups of k that contain the seed, every member reached from it
// through members: one whose value (see groupValue) is the largest, and of
// those the lexicographically first in ascending numbers.
//
// A state (S, X) stands for the groups that hold S and avoid X. Its groups
// that hold the best allowed frontier node f are those of (S + f, X); the
// others are those of (S, X + f): so each group is reached once, on one
// path of include-or-exclude choices. When no allowed frontier node is
// left and |S| < k, no group holds S (see group_bounds.hpp: a member
// beyond S follows a frontier node). A state is left when a bound shows
// that none of its groups beats the incumbent: a higher value, or the same
// value and lexicographically first.
class GroupSearch {
 public:
  // The work the layer bound may do before it is held to its share (see
  // layersAffordable); tests force it both ways.
  static constexpr int64_t kFreeLayerWork = 1 << 16;

  // twinsAfter: the work after which the twins are found (see
  // findTwinsWhenEarned), < 0 for several times what finding them costs; tests
  // ask for them at once.
  // marksAheadStart: see MarksAhead; tests give a huge one.
  explicit GroupSearch(int64_t freeLayerWork = kFreeLayerWork,
                       int64_t twinsAfter = -1, int64_t marksAheadStart = 0)
      : freeLayerWork_(freeLayerWork),
        twinsAfter_(twinsAfter),
        marksAheadStart_(marksAheadStart) {}

  // The ball holds at least k nodes, so some group exists.
  void run(const SeedBall& ball, int32_t k, WorkMeter& meter) {
    k_ = k;
    meter_ = &meter;
    cap_.prepare(ball.values(), ball.size(), k);
    state_.start(ball);
    pathsPrepared_ = false;
    reversed_.reset();
    reach_.start(ball, reversed_);
    incumbent_.find(state_, k, meter);
    layerWork_ = 0;
    otherWork_ = 0;
    dominatorBudget_.reset(freeLayerWork_ - kFreeLayerWork);
    // A loop's depth is the size of its S, at most k.
    loopWork_.assign(static_cast<std::size_t>(k) + 1, 0);
    loopRestWork_.assign(static_cast<std::size_t>(k) + 1, 0);
    loopCount_.assign(static_cast<std::size_t>(k) + 1, 0);
    twins_.reset();
    twinsCost_ =
        twinsAfter_ >= 0 ? twinsAfter_ : 64 * (ball.arcCount() + ball.size());
    findTwinsWhenEarned();
    best_ = incumbent_.members();
    bestValue_ = incumbent_.value();
    pathsSpent_ = 0;
    pathsRuns_ = 0;
    pathsWork_ = 0;
    marksAhead_.reset(marksAheadStart_);
    frames_.assign(1, newFrame(ball.seed()));
    forgetLayers();
    while (!frames_.empty()) {
      meter.add(1);
      if (state_.size() == k) {
        consider();
        leave();
        continue;
      }
      const int32_t r = k - state_.size();
      int64_t work = 0;
      bool enough = false;
      Bound bound;
      const int32_t f = frontierBound_.find(state_, reach_, r, rowAllowance(),
                                            bound, enough, work);
      meter.add(work);
      otherWork_ += work;
      blockOutOfReach();
      findTwinsWhenEarned();
      if (!enough || !mayBeat(r, f, bound)) {
        leave();
        continue;
      }
      bool blockedF = false;
      if (!pathsMayBeat(r, f, blockedF)) {
        leave();
        continue;
      }
      if (blockedF) continue;  // the state again, with its new X
      if (!inclusionMayBeat(f)) {
        leaveOut(f);
        continue;
      }
      state_.include(f);
      frames_.push_back(newFrame(f));
      forgetLayers();
    }
  }

  // Ascending local numbers.
  const std::vector<int32_t>& members() const { return best_; }
  double value() const { return bestValue_; }

 private:
  struct Memo {
    bool valid = false;
    Layered layered;
    bool dominatorsMade = false;  // the dominator bound's tables
    DominatorTables dominators;
  };

  struct Frame {
    int32_t node;           // the node whose inclusion made this state
    std::size_t blockMark;  // X as it was then
    int64_t startWork;      // the meter's total then
    int64_t startPaths;     // the path bound's work then (pathsWorkSoFar)
    PathRent rent;          // the path bound's, for this loop
  };

  // Back to the state before the last inclusion, which then leaves the
  // included node out of the rest of its loop: X + f.
  void leave() {
    const Frame frame = frames_.back();
    countLoop(frame);
    frames_.pop_back();
    state_.unblockTo(frame.blockMark);
    if (frames_.empty()) return;
    state_.undoInclude();
    leaveOut(frame.node);
  }

  // The loop goes on at (S, X + f), f the frontier node it branched on, with
  // the nodes the twin cut rules out along with f.
  void leaveOut(int32_t f) {
    state_.block(f);
    if (twins_.built()) meter_->add(twins_.blockDominated(state_, f));
  }

  // The searches back for the hops to a node (HopReach) may cost a quarter
  // of the rest of the search: on a large ball they cost more than a short
  // search, and a long one earns them. Counted, not timed.
  int64_t rowAllowance() const { return (otherWork_ - reach_.rowWork()) / 4; }

  // The nodes the frontier bound found beyond r hops of S join X for this
  // state and all below it: the node f that joins S has an arc from S, so a
  // path from f is one from S one arc longer, and adding f lowers a node's
  // hops by at most 1 while r falls by 1; adding to X changes no hops. So
  // they stay beyond reach (HopReach).
  void blockOutOfReach() {
    for (const int32_t v : frontierBound_.outOfReach()) state_.block(v);
    meter_->add(static_cast<int64_t>(frontierBound_.outOfReach().size()));
  }

  // The twins are found once the search has done several times the work
  // that costs, so that a short search does not pay for them; the cut
  // holds from any state on (group_twins.hpp).
  void findTwinsWhenEarned() {
    if (twins_.built() || otherWork_ < twinsCost_) return;
    meter_->add(twins_.build(state_, cap_));
  }

  // A group of k: the new incumbent when it beats the one there is.
  void consider() {
    group_ = state_.members();
    std::sort(group_.begin(), group_.end());
    const double value = groupValue(state_.ball().values(), group_);
    meter_->add(k_);
    if (value > bestValue_ ||
        (value == bestValue_ &&
         std::lexicographical_compare(group_.begin(), group_.end(),
                                      best_.begin(), best_.end()))) {
      best_ = group_;
      bestValue_ = value;
    }
  }

  // False when no group of the state beats the incumbent, by the bounds of
  // group_bounds.hpp; `bound` is the frontier bound, |S| < k.
  bool mayBeat(int32_t r, int32_t f, const Bound& bound) {
    bool tie = false;
    const bool frontierMay = frontierMayBeat(bound, tie);
    // With one node to add the frontier bound is the layer bound.
    if (!frontierMay || (r == 1 && !tie)) return frontierMay;
    if (!dominatorsMayBeat(r, f)) return false;
    int64_t work = 0;
    const bool layersMay = layersMayBeat(r, work);
    layerWork_ += work;
    meter_->add(work);
    return layersMay;
  }

  // tie: set when no group of the state has a higher value.
  bool frontierMayBeat(const Bound& bound, bool& tie) const {
    if (!cap_.usable()) return true;
    const double most = cap_.cap(bound.sum, bound.magnitude);
    tie = !(most > bestValue_);
    return !(most < bestValue_);
  }

  bool layersMayBeat(int32_t r, int64_t& work) {
    const Layered* layered = layersOfThisLoop(r);
    if (layered == nullptr) return true;
    double most = 0.0;
    if (!deepest_.most(state_, *layered, r, cap_, most, work)) return false;
    if (!cap_.usable()) return true;
    if (most < bestValue_) return false;
    if (most > bestValue_) return true;
    // No group of the state has a higher value: one with the same value
    // beats only if it comes first, and none comes before the first (of
    // the layers found afresh, when affordable).
    if (!layersAffordable()) return true;
    int64_t fresh = layers_.measure(state_, r);
    const bool precede = layers_.firstMayPrecede(state_, best_, fresh);
    layerWork_ += fresh;
    meter_->add(fresh);
    return precede;
  }

  // The dominator bound of this state's loop, found at the first state that
  // asks while affordable and kept for the rest of the loop, whose states
  // only add to X (group_dominators.hpp).
  bool dominatorsMayBeat(int32_t r, int32_t f) {
    if (!cap_.usable()) return true;
    if (memo_.size() <= depth()) memo_.resize(depth() + 1);
    Memo& memo = memo_[depth()];
    // The tables read every arc within r layers of S and fill a table per
    // node, at about twice the cost per step of the rest: made when the
    // budget affords about that, and charged twice; their reads are charged
    // to it too (group_budget.hpp).
    if (!memo.dominatorsMade) {
      const SeedBall& ball = state_.ball();
      const int64_t next = ball.arcCount() + ball.size();
      if (!dominatorBudget_.affords(2 * next, otherWork_)) return true;
      // Nor when they would cost more than a whole loop at this depth has
      // cost so far on the mean: they can spare no more than the loop.
      if (!dominatorBudget_.within(2 * next, averageLoopWork(depth()))) {
        return true;
      }
      int64_t work = reversed_.ensure(state_.ball());
      work += dominators_.prepare(state_, reversed_, r, memo.dominators);
      memo.dominatorsMade = true;
      dominatorBudget_.spend(2 * work);
      meter_->add(work);
    } else if (!dominatorBudget_.affords(0, otherWork_)) {
      return true;
    }
    double most = 0.0;
    int64_t work = 0;
    const bool may = memo.dominators.most(state_, f, cap_, most, work) &&
                     !(most < bestValue_);
    dominatorBudget_.spend(work);
    meter_->add(work);
    if (!may) dominatorBudget_.spare(averageLoopWork(depth()));
    return may;
  }

  // False when no group of the state beats the incumbent by the path bound
  // (group_paths.hpp); otherwise the allowed nodes it did not keep that come
  // before the r-th kept one by value, and the allowed frontier nodes it did
  // not keep, join X, and `blockedF` tells whether f is among them.
  // A mark is paid by the loop's rent (PathRent); where the rent has not
  // reached it, and the loop gave up no mark since its last, it may be
  // bought ahead (MarksAhead).
  bool pathsMayBeat(int32_t r, int32_t f, bool& blockedF) {
    if (!cap_.usable()) return true;
    PathRent& rent = frames_.back().rent;
    int64_t limit = rent.allowance(meter_->total(), pathsSpent_,
                                   freeLayerWork_ - kFreeLayerWork);
    const int64_t expected =
        pathsRuns_ > 0 ? pathsWork_ / pathsRuns_
                       : state_.ball().arcCount() + state_.ball().size();
    const bool ahead = limit < std::max(2 * expected, rent.need);
    if (ahead) {
      const int64_t rest = meter_->total() - pathsWorkSoFar();
      if (rent.need > 0 ||
          !marksAhead_.affords(averageLoopRestWork(depth()), expected, rest)) {
        return true;
      }
      limit = marksAhead_.limit(expected);
    }
    int64_t work = 0;
    if (!pathsPrepared_) {
      work += paths_.prepare(state_, cap_, k_);
      pathsPrepared_ = true;
    }
    const PathBound::Marks marks =
        paths_.mark(state_, r, cap_, bestValue_, limit, work);
    bool may = marks != PathBound::Marks::kNone;
    if (marks == PathBound::Marks::kUnknown) {
      rent.need = 2 * limit;
    } else {
      rent.need = 0;
      pathsWork_ += work;
      ++pathsRuns_;
    }
    if (marks == PathBound::Marks::kSome) {
      may = blockUnkept(r, limit, work);
      blockedF = !state_.allowed(f);
    }
    meter_->add(work);
    if (ahead) {
      marksAhead_.spend(work);
    } else {
      pathsSpent_ += work;
    }
    rent.restart(meter_->total(), pathsSpent_);
    return may;
  }

  // After a mark of some nodes: the allowed nodes the mark did not keep that
  // come before its r-th kept one by value, and the allowed frontier nodes
  // it did not keep, join X; false when fewer than r nodes were kept. Nodes
  // left allowed only weaken later bounds: the scans stop at `limit`, and
  // then the state may be left as it is.
  bool blockUnkept(int32_t r, int64_t limit, int64_t& work) {
    int32_t kept = 0;
    const std::vector<int32_t>& byValue = state_.byValue();
    const std::size_t count = byValue.size();
    for (std::size_t i = 0; i < count && kept < r; ++i) {
      if (work >= limit) {
        kept = r;
        break;
      }
      ++work;
      if (!state_.allowedAtRank(i)) continue;
      if (paths_.kept(byValue[i])) {
        ++kept;
      } else {
        state_.block(byValue[i]);
      }
    }
    for (const int32_t v : state_.frontier()) {
      if (work >= limit) break;
      ++work;
      if (state_.allowed(v) && !paths_.kept(v)) state_.block(v);
    }
    return kept == r;
  }

  // Whether a group of (S + f, X) may beat the incumbent, by the tables of
  // the loop's dominator bound when it has them (DominatorTables::mostWith);
  // when none does, the loop goes on at (S, X + f).
  bool inclusionMayBeat(int32_t f) {
    if (memo_.size() <= depth() || !memo_[depth()].dominatorsMade) return true;
    if (!dominatorBudget_.affords(0, otherWork_)) return true;
    double most = 0.0;
    int64_t work = 0;
    const bool may =
        memo_[depth()].dominators.mostWith(state_, f, cap_, most, work) &&
        !(most < bestValue_);
    dominatorBudget_.spend(work);
    meter_->add(work);
    if (!may) dominatorBudget_.spare(averageLoopWork(depth() + 1));
    return may;
  }

  // The work of the loops at each depth, to price what a cut spares: one
  // that leaves a state spares the rest of its loop, one that leaves a node
  // out of it the loop that would have held that node, priced alike. And
  // their work but the path bound's, which marks bought ahead are held to,
  // so that marks do not make the loops they are bought in look dearer.
  void countLoop(const Frame& frame) {
    const std::size_t d = frames_.size();
    const int64_t work = meter_->total() - frame.startWork;
    loopWork_[d] += work;
    loopRestWork_[d] += work - (pathsWorkSoFar() - frame.startPaths);
    ++loopCount_[d];
  }

  // Of the loops at depth d, or when none has ended yet, at the nearest
  // depth below it where some has: those lie within a loop at depth d.
  int64_t averageLoopWork(std::size_t d) const {
    return averageAt(loopWork_, d);
  }
  int64_t averageLoopRestWork(std::size_t d) const {
    return averageAt(loopRestWork_, d);
  }
  int64_t averageAt(const std::vector<int64_t>& work, std::size_t d) const {
    for (; d < loopCount_.size(); ++d) {
      if (loopCount_[d] > 0) return work[d] / loopCount_[d];
    }
    return 0;
  }

  // All the path bound's work so far, marks bought ahead included.
  int64_t pathsWorkSoFar() const { return pathsSpent_ + marksAhead_.spent(); }

  std::size_t depth() const { return frames_.size(); }

  // The frame of a new S, its loop's rent starting now.
  Frame newFrame(int32_t node) const {
    return Frame{node, state_.blockMark(), meter_->total(), pathsWorkSoFar(),
                 PathRent{meter_->total(), pathsSpent_, 0}};
  }

  // The layers for this state's loop (see DeepestLayerBound): those found
  // in its first state that asked, with the nodes beyond layer r joined to
  // X; none when finding them is not affordable.
  const Layered* layersOfThisLoop(int32_t r) {
    if (memo_.size() <= depth()) memo_.resize(depth() + 1);
    Memo& memo = memo_[depth()];
    if (memo.valid) return &memo.layered;
    if (!layersAffordable()) return nullptr;
    int64_t work = layers_.measure(state_, r);
    blockUnreached(work);
    layers_.sortReached(state_, memo.layered, work);
    layerWork_ += work;
    meter_->add(work);
    memo.valid = true;
    return &memo.layered;
  }

  // Finding the layers reads every arc within r layers of S, where the rest
  // of a state's work reads the frontier and the values: they are found
  // while that work stays within a sixteenth of the rest plus a start, so
  // that a search the layer bound does not shorten is slowed by a
  // sixteenth at most (on hubs it seldom rules out what the frontier bound
  // with the hops does not). Leaving it out only leaves a state to be
  // explored. The work is counted, not timed, so the same input always
  // takes the same path.
  bool layersAffordable() const {
    return 16 * layerWork_ <= otherWork_ + freeLayerWork_;
  }

  // A new S at the top of the frames: its loop has no layers yet.
  void forgetLayers() {
    if (memo_.size() > frames_.size()) {
      memo_[frames_.size()].valid = false;
      memo_[frames_.size()].dominatorsMade = false;
    }
  }

  // The allowed nodes beyond layer r join X for this state and all below it
  // (group_bounds.hpp, the layer bound).
  void blockUnreached(int64_t& work) {
    const int32_t m = state_.ball().size();
    for (int32_t v = 0; v < m; ++v) {
      if (state_.allowed(v) && !layers_.reached(v)) state_.block(v);
    }
    work += m;
  }

  int64_t freeLayerWork_;
  int64_t twinsAfter_;
  int32_t k_ = 0;
  WorkMeter* meter_ = nullptr;
  int64_t layerWork_ = 0;  // of the layer bound
  int64_t otherWork_ = 0;  // of the rest of the search
  SumCap cap_;
  GroupState state_;
  GroupIncumbent incumbent_;
  ReversedArcs reversed_;
  HopReach reach_;
  TwinCut twins_;
  int64_t twinsCost_ = 0;
  FrontierBound frontierBound_;
  LayerBound layers_;
  DeepestLayerBound deepest_;
  DominatorBound dominators_;
  PathBound paths_;
  bool pathsPrepared_ = false;
  int64_t marksAheadStart_;
  MarksAhead marksAhead_;
  int64_t pathsSpent_ = 0;  // the path bound's work but marks bought ahead
  int64_t pathsRuns_ = 0;   // its marks that ended
  int64_t pathsWork_ = 0;   // and their work
  ShortcutBudget dominatorBudget_;
  std::vector<int64_t> loopWork_;
  std::vector<int64_t> loopRestWork_;
  std::vector<int64_t> loopCount_;
  std::vector<Memo> memo_;  // by the depth of the frames
  std::vector<Frame> frames_;
  std::vector<int32_t> best_;
  std::vector<int32_t> group_;
  double bestValue_ = 0.0;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_SEARCH_HPP
