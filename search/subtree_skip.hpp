// Internal to the search core: settling a whole part of the walk at once
// when none of its lists can raise the incumbent.
#ifndef ZENTROVA_SEARCH_SUBTREE_SKIP_HPP
#define ZENTROVA_SEARCH_SUBTREE_SKIP_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bits.hpp"
#include "connected_growth.hpp"
#include "layered_reach.hpp"
#include "prefix_reach.hpp"
#include "search_forms.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {

// Built with ZENTROVA_ASK_EVERY_PART, the walk asks about every part at
// every chance, with no limit on an answer's work: only for tests, so that
// a skip that is right only when it is rarely asked cannot pass them.
#ifdef ZENTROVA_ASK_EVERY_PART
inline constexpr bool kAskEveryPart = true;
#else
inline constexpr bool kAskEveryPart = false;
#endif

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
// Whether the part can raise the incumbent is asked of ConnectedGrowth or
// LayeredReach (see answer), shallowest depth first (a shallower part is
// larger). The answers cost work, so each depth has an allowance: a little
// work for free, a share of the walk's work, and half of what its skips
// have saved, each skip counted at the walk's work per part begun at that
// depth; the walk's work there counts the answers asked at deeper depths,
// which a skip at this depth saves too. Besides, each part may spend a
// share of the work the walk has done inside it, so a large part is asked
// about once walking it has cost a good deal more than an answer, however
// little the depth's skips have saved so far.
// A part whose kept members, floor and incumbent have not changed since
// it last answered Maybe is not asked again, and over lists nothing is
// asked before the walk has done some 30,000 steps. Not asking only
// means not skipping, so the outputs never depend on the allowance.
template <class Rows>
class SubtreeSkips {
 public:
  // `entries`: how many list entries the rows hold (over bit rows, 0).
  SubtreeSkips(int32_t n, int32_t k, int64_t entries)
      : k_(k),
        n_(n),
        firstAsk_(std::min(kFirstAsk, entries)),
        depths_(static_cast<std::size_t>(k)),
        askedFloor_(static_cast<std::size_t>(k), -1),
        movesAt_(static_cast<std::size_t>(k), 0),
        askedIncumbent_(0.0) {}

  // A run was settled on its own.
  void countRun() { ++runs_; }

  // Member d passed over `parts` nodes, each a part at depth d+1 settled
  // at once: they count as skips there.
  void countPassed(int32_t d, int64_t parts) {
    if (d + 1 < k_) depths_[d + 1].skips += parts;
  }

  // Member `position` was raised, `now` on the walk's meter: the parts
  // below it are new, and begin to earn their own credit.
  void changedFrom(int32_t position, int64_t now) {
    for (int32_t d = position + 1; d < k_; ++d) askedFloor_[d] = -1;
    ++movesAt_[position];
    if (position < waysDepth_) dropWays();  // kept members changed
    // The moves at positions from `position` on began no part still open.
    while (!moves_.empty() && moves_.back().position >= position) {
      moves_.pop_back();
    }
    moves_.push_back({++moveCount_, position, now, spentAll_});
  }

  // What levelAfterSkip found: the level of the next advance when a part
  // could be settled at once (else -1); else, when the part at depth
  // passDepth = raised could not, but the nodes within its reach are known
  // (reachableSet()), that depth, so that member passDepth may pass over
  // the nodes outside it (else 0).
  struct Found {
    int32_t level;
    int32_t passDepth;
  };

  // The nodes x at or above c[passDepth] that can be member passDepth of a
  // connected list that keeps c[0..passDepth-1], as bits: such an x must be
  // reached from node 0 through them and at most k - passDepth nodes at or
  // above c[passDepth] (itself among them), which is what the search in
  // layers entered. Valid right after levelAfterSkip gave passDepth.
  const Word* reachableSet() const { return reach_->enteredSet(); }

  // The part at depth d with member d at `floor` needs no answer.
  void markAsked(int32_t d, int32_t floor) { askedFloor_[d] = floor; }

  // Whether member d, just raised, may pass over the nodes that are not on
  // the ways (see findWaysAfter); and those nodes, as bits.
  bool waysFor(int32_t d) const { return waysDepth_ == d; }
  const Word* onWaySet() const { return onWay_.get(); }

  // Whether levelAfterSkip would ask nothing: before the walk has done
  // firstAsk_ steps; or when it would only look at the part at depth
  // `raised`, begun before and not yet able to afford an answer (the usual
  // case after a run), answered at a glance.
  bool nothingToAsk(int32_t raised, int32_t below, double incumbent,
                    const WorkMeter& meter) const {
    if (kAskEveryPart) return false;
    if (meter.total() < firstAsk_) return true;
    return below == raised + 1 && meter.total() < depths_[raised].retryAt &&
           incumbent == askedIncumbent_ && moves_.size() >= 2 &&
           moves_.back().position == raised &&
           moves_[moves_.size() - 2].serial == depths_[raised].partMove;
  }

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
    // looked at. A part at depth d began with the last move of a member
    // below d.
    const int32_t first = std::max(raised, 1);
    auto opened = static_cast<int32_t>(moves_.size());  // moves_[opened-1]
    while (opened > 0 && moves_[opened - 1].position >= first) --opened;
    for (int32_t d = first; d < below; ++d) {
      while (opened < static_cast<int32_t>(moves_.size()) &&
             moves_[opened].position < d) {
        ++opened;
      }
      const Move begun = opened > 0 ? moves_[opened - 1] : Move{};
      const bool whole = d > raised;
      if (whole && !steps) break;
      if (!whole && askedFloor_[d] == c[d]) continue;  // answered Maybe
      if (depths_[d].partMove != begun.serial) beginPart(d, begun);
      if (!kAskEveryPart && meter.total() < depths_[d].retryAt) {
        continue;  // cannot afford it yet
      }
      // What a skip at depth d saves includes the answers asked deeper.
      const double walkWork = static_cast<double>(meter.total() - spentUpTo(d));
      const double shared =
          allowance(d, walkWork) - static_cast<double>(depths_[d].spent);
      const double own = partCredit(d, begun, meter.total());
      const double left = kAskEveryPart ? 1e18 : std::max(shared, own);
      const double need = std::max(depths_[d].need, 1.0);
      if (need > left) {
        // The shared allowance grows by at least kWalkShare / (k-2) of the
        // work done, the part's own credit by kPartShare of it: look again
        // only once either can have made up the rest.
        const double eta = std::min((need - shared) * (k_ - 2) / kWalkShare,
                                    (need - own) / kPartShare);
        depths_[d].retryAt = meter.total() + asSteps(eta);
        continue;
      }
      prefixReach.extendTo(d, c, rows, meter);
      const SumTarget target{values, prefixSum[d], incumbent};
      AnswerBudget budget(meter, asSteps(left));
      const bool passable = d == raised;
      const Verdict verdict = answer(rows, c, d, prefixReach, target, budget,
                                     passable, meter, counters);
      const bool cutShort = budget.spent();
      if (verdict == Verdict::NeverJoined && whole && !cutShort) {
        findWaysAfter(d, c, prefixReach, rows, budget);
      }
      depths_[d].spent += budget.work();
      spentAll_ += budget.work();
      counters.testWork += budget.work();
      // An answer cut short says nothing: ask again once twice what it
      // would have cost so far may be spent. Otherwise expect the next to
      // cost about as much.
      depths_[d].need = cutShort ? 2.0 * static_cast<double>(budget.least())
                                 : static_cast<double>(budget.work());
      if (cutShort) continue;
      if (verdict != Verdict::Maybe) {
        ++depths_[d].skips;
        if (verdict == Verdict::NeverBeats) ++counters.boundSkips;
        return {d - 1, 0};
      }
      askedFloor_[d] = c[d];
      if (passable && reach_->allLayers()) return {-1, d};
    }
    return {-1, 0};
  }

 private:
  // Whether a list of the part at depth d can raise the incumbent. Where
  // it can be asked (parts of at most kMostGrown places, so that its depth
  // stays small, once its pass over the values is made), growing
  // connected sets out of the kept members answers first: it enters only
  // nodes that may be in a list that beats, so it reads far fewer rows
  // than the search in layers, and given the work it settles every part
  // that search would (with no connected list, or none within the bound
  // on sums, there is no connected list that beats); where its pool left
  // out no node, it tells NeverJoined as the layers do, for the ways
  // (findWaysAfter). A part whose member d may pass still needs the
  // layers' reach when the growth cannot settle it, but not their bound.
  // Elsewhere the search in layers answers, with its bound.
  Verdict answer(Rows& rows, const int32_t* c, int32_t d,
                 PrefixReach<Rows>& prefixReach, const SumTarget& target,
                 AnswerBudget& budget, bool passable, WorkMeter& meter,
                 WalkCounters& counters) {
    const int32_t places = k_ - d;
    const int32_t* reached = prefixReach.order();
    const int32_t reachedCount = prefixReach.count(d);
    if (places <= kMostGrown && !layersInstead(c, d) &&
        growthReady(target.values, meter, budget.limit())) {
      const Verdict grown = growth_->settle(
          rows, c, d, c[d], reached, reachedCount, places, target, budget);
      if (grown != Verdict::Maybe) ++counters.grownSkips;
      layersAnswered_ = false;
      if (grown != Verdict::Maybe || !passable || budget.spent()) return grown;
      layersAnswered_ = true;
      return layeredReach().reachForPass(rows, c, d, c[d], reached,
                                         reachedCount, places, budget);
    }
    layersAnswered_ = true;
    return layeredReach().settle(rows, c, d, c[d], reached, reachedCount,
                                 places, &target, budget, passable);
  }

  // Asking every part, half of those the growth would answer go to the
  // search in layers instead, so that its bounds are asked as often.
  static bool layersInstead(const int32_t* c, int32_t d) {
    return kAskEveryPart && ((c[d] ^ d) & 1) != 0;
  }

  // Whether the growth can be asked: its pass over the values (n steps,
  // counted on the walk's meter) is made once the walk has done
  // kGrowthStart times as much, so that it never costs a short walk over a
  // large graph much (a step of a member pass is far cheaper than a value
  // read from memory). On a graph of at most kEarlyGrowthNodes nodes,
  // whose values stay in cache, it is made after kEarlyGrowth times as
  // much when an answer may spend as much as the pass, which then costs
  // no more than that answer would.
  bool growthReady(const double* values, WorkMeter& meter, int64_t limit) {
    if (growth_) return true;
    const auto n = static_cast<int64_t>(n_);
    const bool early = n <= kEarlyGrowthNodes && limit >= n;
    const int64_t start = early ? kEarlyGrowth : kGrowthStart;
    if (!kAskEveryPart && meter.total() < start * n) return false;
    growth_ = std::make_unique<ConnectedGrowth<Rows>>(n_, k_);
    growth_->prepare(values, meter);
    return true;
  }

  // A move of a member: its serial number, the member's position, and the
  // meter total and the answers' work when it happened.
  struct Move {
    int64_t serial = 0;
    int32_t position = 0;
    int64_t at = 0;
    int64_t spentAll = 0;
  };

  // Over lists nothing is asked before the walk has done this many steps
  // (arcs and values read), or as many as the lists hold entries, if
  // fewer: a walk that ends sooner has parts too small to pay for an
  // answer, and one that goes on walks at most that much more before its
  // first; an answer reads each entry at most a few times, so on a small
  // graph it is affordable early. Over bit rows, where a row read costs n
  // steps, answers may be asked from the first run.
  static constexpr int64_t kFirstAsk = 1 << 15;
  static constexpr double kFreeWork = 256;
  static constexpr double kWalkShare = 1.0 / 4;
  static constexpr double kPartShare = 1.0 / 4;
  static constexpr double kPayback = 0.5;
  static constexpr double kRunsPerSkip = 4096;
  static constexpr int32_t kMostGrown = 32;
  static constexpr int64_t kGrowthStart = 64;
  static constexpr int64_t kEarlyGrowth = 4;
  static constexpr int64_t kEarlyGrowthNodes = 1 << 16;

  // A little for free, a share of the walk's own work, and half of what
  // the skips at depth d saved: each counted at the walk's work per part
  // begun at that depth, skipped ones among them, but at most kRunsPerSkip
  // runs' work. (Per part walked would count the walk's moves past the
  // skipped parts as the cost of the few walked ones, and so, where
  // nearly every part is skipped, value each skip at many times what it
  // saves.)
  double allowance(int32_t d, double walkWork) const {
    const double meanPart =
        walkWork / static_cast<double>(std::max<int64_t>(begunAt(d), 1));
    const double meanRun =
        walkWork / static_cast<double>(std::max<int64_t>(runs_, 1));
    const double saved = static_cast<double>(depths_[d].skips) *
                         std::min(meanPart, kRunsPerSkip * meanRun);
    return kFreeWork + kWalkShare * walkWork / (k_ - 2) + kPayback * saved;
  }

  // What the part at depth d may spend of its own: a share of the walk's
  // work inside it (answers left out), less what its answers have spent.
  // So a part is asked about once walking it has cost many times what an
  // answer may, and a call whose parts are all small pays little.
  double partCredit(int32_t d, const Move& begun, int64_t now) const {
    const int64_t answers = spentAll_ - begun.spentAll;
    const int64_t walked = now - begun.at - answers;
    return kPartShare * static_cast<double>(walked) -
           static_cast<double>(depths_[d].spent - depths_[d].partOwnBase);
  }

  // The part at depth d is new since it was last asked about: its own
  // spending starts afresh, and it may be asked once it can have earned
  // what an answer is expected to cost. (Its answers are all asked after
  // its first look, so depths_[d].spent has not changed since it began.)
  void beginPart(int32_t d, const Move& begun) {
    depths_[d].partMove = begun.serial;
    depths_[d].partOwnBase = depths_[d].spent;
    depths_[d].retryAt = std::min(
        depths_[d].retryAt,
        begun.at + asSteps(std::max(depths_[d].need, 1.0) / kPartShare));
  }

  // The part at depth d (d > raised, so c[d] = x + 1 with x = c[d-1]) was
  // just settled as NeverJoined: some kept member u = c[i], i < d-1, is
  // not reached from node 0 through kept members and at most m = k-d
  // nodes above x (the search in layers or the growth's pool, whichever
  // answered, names it). The walk next raises member D = d-1 to some
  // x' > x, and the part at depth d with c[D] = x' (kept c[0..D-1] and x',
  // the others above x') holds a connected list only if u is reached from
  // node 0 inside such a list. A shortest path to u inside it uses at most
  // m nodes above x', and goes through x': without it, it would use at
  // most m nodes above x and kept members, and there is no such path. So
  // it runs 0 ~> x' ~> u with a + b <= m nodes above x' before and after
  // x'. In the search of the part just settled (kept c[0..d-1], nodes
  // above x each counted once), given m+1 places, x' lies at a layer <=
  // a + 1 and back(x') <= b + 1 (x, free there, only shortens both), so
  // layer(x') + back(x') <= m + 2: findWaysTo with m+1 places marks x'.
  // And when some kept member before x is not reached even with m+1
  // places, no x' can be member D at all (a list with c[D] = x' that
  // reaches it gives such a path with x' and m nodes above x). So, as
  // long as c[0..D-1] stay, member D passes over every node that is not
  // marked each time it is raised (stopOfMemberPass). The ways cost a
  // search with one more layer and the rounds back: they are found only
  // for the second such part in a row, and for one depth at a time.
  void findWaysAfter(int32_t d, const int32_t* c, PrefixReach<Rows>& reach,
                     Rows& rows, AnswerBudget& budget) {
    const bool again = failedDepth_ == d && failedAt_ + 1 == c[d - 1] &&
                       std::equal(c, c + d - 1, failedPrefix_.begin());
    failedDepth_ = d;
    failedAt_ = c[d - 1];
    failedPrefix_.resize(static_cast<std::size_t>(k_));  // made at need
    std::copy(c, c + d - 1, failedPrefix_.begin());
    const int32_t u = layersAnswered_ ? reach_->unreachedBeforeLast(d)
                                      : growth_->unreachedBeforeLast(d);
    if (!again || u < 0 || waysDepth_ != 0) return;
    if (!layeredReach().findWaysTo(rows, c, d, c[d], reach.order(),
                                   reach.count(d), k_ - d + 1, u, budget,
                                   waysList_)) {
      return;
    }
    if (!onWay_)
      onWay_.reset(new Word[static_cast<std::size_t>(wordCount(n_))]());
    for (const int32_t v : waysList_) setBit(onWay_.get(), v);
    waysDepth_ = d - 1;
  }

  void dropWays() {
    for (const int32_t v : waysList_) onWay_[wordOf(v)] = 0;
    waysList_.clear();
    waysDepth_ = 0;
  }

  // Made at the first answer, so that a walk that asks none (node 0 alone,
  // a handful of runs) does not pay for its arrays.
  LayeredReach<Rows>& layeredReach() {
    if (!reach_) reach_ = std::make_unique<LayeredReach<Rows>>(n_, k_);
    return *reach_;
  }

  static int64_t asSteps(double work) {
    return static_cast<int64_t>(std::min(std::max(work, 0.0), 1e18));
  }

  // How many parts at depth d have begun: the moves of members below d.
  int64_t begunAt(int32_t d) const {
    int64_t sum = 0;
    for (int32_t p = 0; p < d; ++p) sum += movesAt_[p];
    return sum;
  }

  // The work of the answers at depths 1..d.
  int64_t spentUpTo(int32_t d) const {
    int64_t sum = 0;
    for (int32_t e = 1; e <= d; ++e) sum += depths_[e].spent;
    return sum;
  }

  int32_t k_;
  int32_t n_;
  int64_t firstAsk_;  // the walk's work before the first answer
  std::unique_ptr<LayeredReach<Rows>> reach_;      // made at the first answer
  std::unique_ptr<ConnectedGrowth<Rows>> growth_;  // at the first growth
  // What each depth keeps.
  struct Depth {
    int64_t spent = 0;        // the work of its answers
    double need = 0;          // what the next answer may cost
    int64_t retryAt = 0;      // meter total to look again at
    int64_t skips = 0;        // parts skipped
    int64_t partMove = 0;     // the move its part began with
    int64_t partOwnBase = 0;  // spent then
  };
  std::vector<Depth> depths_;
  // Per depth, c[d] at the last Maybe; apart, as every move clears a run
  // of them.
  std::vector<int32_t> askedFloor_;
  std::vector<int64_t> movesAt_;  // moves of the member at each position
  double askedIncumbent_;         // the incumbent those answers were for
  // The last move at each position that no later move at a position at
  // or below it has superseded, positions increasing: the part at depth d
  // began with the last of them at a position below d.
  std::vector<Move> moves_;
  int64_t moveCount_ = 0;
  int64_t runs_ = 0;                   // runs settled on their own
  int64_t spentAll_ = 0;               // the work of every answer
  bool layersAnswered_ = false;        // the last answer was the layers'
  int32_t waysDepth_ = 0;              // the member the ways are for, or 0
  std::unique_ptr<Word[]> onWay_;      // the nodes on the ways, made at need
  std::vector<int32_t> waysList_;      // the same nodes
  int32_t failedDepth_ = 0;            // the last part found NeverJoined
  int32_t failedAt_ = -1;              // its c[d-1]
  std::vector<int32_t> failedPrefix_;  // its c[0..d-2]
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_SUBTREE_SKIP_HPP
