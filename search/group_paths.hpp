// Internal to the search core: the path bound of the best-group search,
// which finds the allowed nodes that no completion beating the incumbent
// can hold.
#ifndef ZENTROVA_SEARCH_GROUP_PATHS_HPP
#define ZENTROVA_SEARCH_GROUP_PATHS_HPP

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "group_bounds.hpp"
#include "group_state.hpp"
#include "seed_ball.hpp"

namespace zentrova {
namespace detail {

// The path bound. A member x of a completion C of the state (S, X), r = |C|,
// ends a path y_1 .. y_h = x inside C: along the group's path from the seed
// to x, the nodes after the last one of S, y_1 a frontier node, an arc from
// each to the next, h <= r distinct allowed nodes. For each i <= h the
// other r - i members of C (the rest of the path and of C) are distinct
// allowed nodes, so
//   s(C) <= w(y_1 .. y_i) + best(r - i),                              (1)
// best(j) the sum of the j highest allowed values. Call the right side the
// potential of the walk y_1 .. y_i. The search goes forward from the
// frontier, a step at a time, and keeps at each step i, for each node x,
// the most that a walk of i allowed nodes from the frontier to x sums to,
// W_i(x) = w(x) + max W_{i-1}(u) over the allowed u with an arc u -> x. It
// drops x at step i when S with the potential W_i(x) + best(r - i), capped,
// falls below the incumbent, and when x was kept at an earlier step with a
// potential as high. A node kept at no step is in no completion that beats
// the incumbent (a higher value, or the same and first): it may join X for
// this state and every state below it, whose completions, with the nodes
// they added to S, are completions of this one.
//
// A step reads each out-list highest value first (see orderList) and stops
// at the first walk that falls below: the raised values (below) never rise
// along the list, and whether a walk passes only rises with its sum (the
// additions and the cap are monotone), so the rest of the list would fall
// too. It drops nothing that reading all of it would keep.
//
// Why a member x of a completion C that beats is kept: by induction on i,
// some step h_i <= i keeps y_i with a potential of at least P_i, the right
// side of (1), which is at least s(C) and so passes the incumbent. For i =
// 1, step 1 reaches y_1 with W_1 = w(y_1). Given y_i kept at h_i, step h_i +
// 1 reaches y_{i+1} with W at least W_{h_i}(y_i) + w(y_{i+1}), a potential
// of at least P_i - best(r - h_i) + best(r - h_i - 1) + w(y_{i+1}) >= P_i -
// best(r - i) + best(r - i - 1) + w(y_{i+1}) = P_{i+1}: best(j) - best(j -
// 1) is the j-th highest value, which only falls as j grows, and r - h_i >=
// r - i. So step h_i + 1 keeps y_{i+1}, or an earlier step kept it with a
// potential as high.
//
// Rounding: the search adds the values raised to a grid, each rounded up to
// a multiple of q = 2^e with k 2^E <= 2^52 q, 2^E above every magnitude
// (or q = 2^-1074), so that every sum of k of them is exact, and each is at
// least its value: the raised sum of S with a potential is at least the
// exact sum of every group it covers, whose rounded value lies within g M
// of that (see SumCap; M the magnitudes of S and of r nodes, at most those
// of S plus r times the largest magnitude), which the cap covers. With
// exact sums the values are not raised.
class PathBound {
 public:
  // Raises the ball's values to the grid (cap usable() only) and makes
  // room for the ordered out-lists, none made yet; returns the work.
  int64_t prepare(const GroupState& state, const SumCap& cap, int32_t k) {
    const SeedBall& ball = state.ball();
    const auto m = static_cast<std::size_t>(ball.size());
    raised_.assign(ball.values(), ball.values() + m);
    step_.assign(m, 0);
    kept_.assign(m, 0);
    wanted_.assign(m, 0);
    potential_.assign(m, 0.0);
    walkSum_.assign(m, 0.0);
    nextSum_.assign(m, 0.0);
    ordered_.assign(m, 0);
    const auto arcs = static_cast<std::size_t>(ball.arcCount());
    if (targets_.size() < arcs) targets_.resize(arcs);
    epoch_ = 0;
    if (!cap.exact() && cap.largest() != 0.0) raiseToGrid(cap, k);
    return static_cast<int64_t>(m);
  }

  enum class Marks { kNone, kSome, kAll, kUnknown };

  // Marks the nodes of the state (S, X), r >= 1, that some completion
  // beating `incumbent` may hold, as above: kNone when none of the allowed
  // frontier nodes is one, or fewer than r nodes are allowed (then no group
  // of the state beats the incumbent); kAll when it kept the r highest
  // allowed nodes and every allowed frontier node, and so would leave out
  // none of the nodes that the search may exclude (see
  // GroupSearch::pathsMayBeat): it stops there; kUnknown, with nothing
  // marked, when `work` would pass `limit`, which it never does.
  Marks mark(const GroupState& state, int32_t r, const SumCap& cap,
             double incumbent, int64_t limit, int64_t& work) {
    const Marks first = highest(state, r, limit, work);
    if (first != Marks::kSome) return first;
    // A mark takes r + 1 epochs at most.
    if (epoch_ > UINT32_MAX - static_cast<uint32_t>(r) - 1) {
      std::fill(step_.begin(), step_.end(), 0U);
      std::fill(kept_.begin(), kept_.end(), 0U);
      std::fill(wanted_.begin(), wanted_.end(), 0U);
      epoch_ = 0;
    }
    keptEpoch_ = ++epoch_;
    wantedCount_ = 0;
    wantedKept_ = 0;
    for (const int32_t v : highest_) want(v);
    if (work + state.size() > limit) return Marks::kUnknown;
    double inS = 0.0;
    for (const int32_t s : state.members()) inS += raised_[s];
    work += state.size();
    const double magnitude =
        state.magnitude() + static_cast<double>(r) * cap.largest();
    // The cap of each potential, its margin found once: with exact sums
    // adding 0 changes no bound's order with the incumbent.
    const double margin = cap.margin(magnitude);
    const auto passes = [&](double walk, int32_t i) {
      return !(inS + (walk + best_[r - i]) + margin < incumbent);
    };
    walk_.clear();
    bool any = false;
    for (const int32_t f : state.frontier()) {
      if (work >= limit) return Marks::kUnknown;
      ++work;
      if (!state.allowed(f) || kept_[f] == keptEpoch_) continue;
      want(f);
      if (!passes(raised_[f], 1)) continue;
      keep(f, raised_[f] + best_[r - 1]);
      walk_.push_back(f);
      walkSum_[f] = raised_[f];
      any = true;
    }
    if (!any) return Marks::kNone;
    const SeedBall& ball = state.ball();
    for (int32_t i = 2; i <= r && !walk_.empty(); ++i) {
      if (wantedKept_ == wantedCount_) return Marks::kAll;
      const uint32_t reached = ++epoch_;
      next_.clear();
      for (const int32_t u : walk_) {
        if (!orderList(state, u, limit, work)) return Marks::kUnknown;
        const int32_t* const begin = targets_.data() + ball.outStart(u);
        const int32_t* const end = begin + (ball.outEnd(u) - ball.outBegin(u));
        const double from = walkSum_[u];
        for (const int32_t* to = begin; to != end; ++to) {
          if (work >= limit) return Marks::kUnknown;
          ++work;
          const int32_t x = *to;
          const double sum = from + raised_[x];
          if (!passes(sum, i)) break;  // and so would the rest (see above)
          if (!state.allowed(x)) continue;
          if (step_[x] != reached) {
            step_[x] = reached;
            nextSum_[x] = sum;
            next_.push_back(x);
          } else if (sum > nextSum_[x]) {
            nextSum_[x] = sum;
          }
        }
      }
      if (work + static_cast<int64_t>(next_.size()) > limit) {
        return Marks::kUnknown;
      }
      work += static_cast<int64_t>(next_.size());
      walk_.clear();
      for (const int32_t x : next_) {  // each reached by a walk that passes
        const double potential = nextSum_[x] + best_[r - i];
        if (kept_[x] == keptEpoch_ && !(potential > potential_[x])) continue;
        keep(x, potential);
        walk_.push_back(x);
        walkSum_[x] = nextSum_[x];
      }
    }
    return wantedKept_ == wantedCount_ ? Marks::kAll : Marks::kSome;
  }

  // Whether the last mark kept x.
  bool kept(int32_t x) const { return kept_[x] == keptEpoch_; }
  // x's value on the grid (after prepare).
  double raised(int32_t x) const { return raised_[x]; }

 private:
  // Each value up to the least multiple of the grid's step 2^e that is at
  // least the value (see above), so a higher value is never raised below
  // a lower one.
  void raiseToGrid(const SumCap& cap, int32_t k) {
    int top = 0;
    std::frexp(cap.largest(), &top);  // largest < 2^top
    int places = 0;
    while ((int64_t{1} << places) < k) ++places;
    const int e = std::max(top + places - 52, -1074);
    for (double& w : raised_) {
      const double up = std::ldexp(std::ceil(std::ldexp(w, -e)), e);
      // Only a value too small to scale exactly rounds below itself: up is
      // then 0 and the next step of the grid is at least the value.
      w = up < w ? up + std::ldexp(1.0, e) : up;
    }
  }

  // u's out-list in the order of GroupState::byValue, along which the
  // raised values never rise, made at its first read: false when making it
  // would take `work` past `limit`.
  bool orderList(const GroupState& state, int32_t u, int64_t limit,
                 int64_t& work) {
    if (ordered_[u] != 0) return true;
    const SeedBall& ball = state.ball();
    const int64_t degree = ball.outEnd(u) - ball.outBegin(u);
    int64_t ordering = degree;  // a copy, then about d log2 d comparisons
    for (int64_t d = degree; d > 1; d >>= 1) ordering += degree;
    if (work + ordering > limit) return false;
    work += ordering;
    int32_t* const list = targets_.data() + ball.outStart(u);
    std::copy(ball.outBegin(u), ball.outEnd(u), list);
    std::sort(list, list + degree, [&](int32_t a, int32_t b) {
      return state.rankOf(a) < state.rankOf(b);
    });
    ordered_[u] = 1;
    return true;
  }

  // best_[j], the raised sum of the j highest allowed values, j = 0..r:
  // kSome, or kNone when fewer than r nodes are allowed, or kUnknown at
  // `limit`.
  Marks highest(const GroupState& state, int32_t r, int64_t limit,
                int64_t& work) {
    best_.assign(static_cast<std::size_t>(r) + 1, 0.0);
    highest_.clear();
    const std::vector<int32_t>& byValue = state.byValue();
    int32_t found = 0;
    const std::size_t count = byValue.size();
    for (std::size_t i = 0; i < count && found < r; ++i) {
      if (work >= limit) return Marks::kUnknown;
      ++work;
      if (!state.allowedAtRank(i)) {
        // The ranks up to the next allowed one would each only count a
        // step, or meet the limit at the same step.
        const std::size_t next = state.nextAllowedRank(i + 1);
        const auto skipped = static_cast<int64_t>(next - i - 1);
        if (limit - work < skipped) {
          work = limit;
          return Marks::kUnknown;
        }
        work += skipped;
        i = next - 1;
        continue;
      }
      best_[found + 1] = best_[found] + raised_[byValue[i]];
      highest_.push_back(byValue[i]);
      ++found;
    }
    return found == r ? Marks::kSome : Marks::kNone;
  }

  void keep(int32_t x, double potential) {
    if (kept_[x] != keptEpoch_ && wanted_[x] == keptEpoch_) ++wantedKept_;
    kept_[x] = keptEpoch_;
    potential_[x] = potential;
  }

  void want(int32_t x) {
    if (wanted_[x] == keptEpoch_) return;
    wanted_[x] = keptEpoch_;
    ++wantedCount_;
  }

  std::vector<double> raised_;    // the values on the grid
  std::vector<int32_t> targets_;  // the out-lists, best value first, each
                                  // in its place in the ball's
  std::vector<uint8_t> ordered_;  // whether u's list in targets_ is made
  std::vector<double> best_;
  std::vector<uint32_t> step_;    // the epoch of the step that reached x
  std::vector<uint32_t> kept_;    // keptEpoch_ once some step kept x
  std::vector<uint32_t> wanted_;  // keptEpoch_ for the nodes kAll asks for
  std::vector<int32_t> highest_;  // the r highest allowed nodes
  int32_t wantedCount_ = 0;
  int32_t wantedKept_ = 0;
  std::vector<double> potential_;  // the highest potential x was kept with
  std::vector<double> walkSum_;    // W of x at the step that kept it last
  std::vector<double> nextSum_;    // W of x at the step being made
  std::vector<int32_t> walk_;      // the nodes kept at the last step
  std::vector<int32_t> next_;      // the nodes reached at this step
  uint32_t epoch_ = 0;
  uint32_t keptEpoch_ = 0;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_PATHS_HPP
