// Internal to the search core: the connector bound of the best-group
// search, which prices each far member together with the connectors that
// lead to it.
#ifndef ZENTROVA_SEARCH_GROUP_CONNECTORS_HPP
#define ZENTROVA_SEARCH_GROUP_CONNECTORS_HPP

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "group_bounds.hpp"
#include "group_state.hpp"
#include "seed_ball.hpp"

namespace zentrova {
namespace detail {

// Take a completion C of (S, X) and, in the group S u C, a tree of arcs
// from the seed that spans it. Cut at S, it leaves a forest on C: each
// tree hangs from S by an arc into its root, a frontier node, the roots
// are distinct and the sizes add up to r. A tree of j nodes rooted at x is
// x and trees rooted at distinct out-neighbours of x, of sizes adding up to
// j - 1; so its value is at most
//   F_1(x) = v(x),
//   F_j(x) = v(x) + the most that trees rooted at distinct out-neighbours
//            c of x, of sizes a_c >= 1 adding up to j - 1, give by F_a_c(c)
// (-inf when no sizes fit), by induction on j. F reads the whole ball but
// the seed (in S, so in no tree), heeds no X and lets trees meet again
// (walks are allowed where a tree has none), which only raises it, so it
// holds in every state. A far member is priced with
// the path that reaches it: a tree only reaches a node through its
// connectors, each counted once however many members it leads to.
//
// So sum(C) <= G_r, the most that distinct allowed frontier roots f with
// sizes j_f adding up to r give by F_j_f(f). G is bounded by letting a root
// serve once per size: for each size a at most r / a roots take it, and
// those give at most the best that many values of F_a over the allowed
// frontier nodes; a knapsack over the sizes (at most r / a of size a)
// gives the largest total of sizes r. The frontier and the allowed nodes
// of a loop's first state hold those of its later states (S stays, X only
// grows), so the bound found there holds for the whole loop.
//
// Rounding: every number here is a maximum of rounded sums of node values;
// rounded addition keeps order (a <= a' gives a + b <= a' + b, rounded),
// so G^ is at least the rounded sum, in some order, of S's values (state.sum
// as summed) and the values of C. That sum has k terms of magnitudes M <=
// |S|'s magnitudes + r L (L the largest magnitude), so it lies within g M
// of the exact sum (see SumCap), as does the rounded value of the group:
// SumCap::cap of G^ with magnitude M covers every group (no margin when
// every sum is exact). SumCap is not usable when a sum may overflow, and
// the bound is then not used; -inf marks sizes no tree can have.
class ConnectorBound {
 public:
  // F for sizes 1..k-1 over the ball; returns the work done.
  int64_t prepare(const SeedBall& ball, int32_t k) {
    const int32_t m = ball.size();
    sizes_ = std::max(k - 1, 1);
    most_.assign(static_cast<std::size_t>(sizes_) * m, -HUGE_VAL);
    for (int32_t x = 0; x < m; ++x) {
      if (x != ball.seed()) at(1, x) = ball.values()[x];
    }
    int64_t work = m;
    for (int32_t j = 2; j <= sizes_; ++j) {
      for (int32_t x = 0; x < m; ++x) {
        if (x == ball.seed()) continue;
        at(j, x) = ball.values()[x] + childrenMost(ball, x, j - 1);
        work += 1 + (ball.outEnd(x) - ball.outBegin(x)) * j * j / 2;
      }
    }
    return work;
  }

  // The work prepare does, roughly.
  static int64_t cost(const SeedBall& ball, int32_t k) {
    const auto kk = static_cast<int64_t>(k);
    return ball.size() * kk + ball.arcCount() * kk * kk * kk / 6;
  }

  // G_r with its margin, for the state and the later states of its loop.
  double most(const GroupState& state, int32_t r, const SumCap& cap,
              int64_t& work) {
    best_.assign(static_cast<std::size_t>(r) + 1, -HUGE_VAL);
    best_[0] = 0.0;
    for (int32_t a = 1; a <= r; ++a) {
      const std::size_t count = topRoots(state, a, r / a, work);
      for (int32_t s = r; s >= a; --s) {
        double prefix = 0.0;
        for (std::size_t n = 1; n <= count && a * static_cast<int32_t>(n) <= s;
             ++n) {
          prefix += top_[n - 1];
          best_[s] = std::max(best_[s],
                              best_[s - a * static_cast<int32_t>(n)] + prefix);
        }
      }
      work += static_cast<int64_t>(r) * static_cast<int64_t>(count + 1);
    }
    const double magnitude =
        state.magnitude() + static_cast<double>(r) * cap.largest();
    return cap.cap(state.sum() + best_[r], magnitude);
  }

 private:
  double& at(int32_t j, int32_t x) {
    return most_[static_cast<std::size_t>(j - 1) * m() + x];
  }
  double at(int32_t j, int32_t x) const {
    return most_[static_cast<std::size_t>(j - 1) * m() + x];
  }
  std::size_t m() const {
    return most_.size() / static_cast<std::size_t>(sizes_);
  }

  // The most that trees at distinct out-neighbours of x, of sizes adding
  // up to s, give: a knapsack over the out-neighbours, one size each.
  double childrenMost(const SeedBall& ball, int32_t x, int32_t s) {
    pack_.assign(static_cast<std::size_t>(s) + 1, -HUGE_VAL);
    pack_[0] = 0.0;
    for (const int32_t* c = ball.outBegin(x); c != ball.outEnd(x); ++c) {
      for (int32_t total = s; total >= 1; --total) {
        for (int32_t a = 1; a <= total; ++a) {
          pack_[total] = std::max(pack_[total], pack_[total - a] + at(a, *c));
        }
      }
    }
    return pack_[s];
  }

  // The best `most` values of F_a over the allowed frontier nodes into
  // top_, best first; returns how many.
  std::size_t topRoots(const GroupState& state, int32_t a, int32_t most,
                       int64_t& work) {
    top_.clear();
    for (const int32_t f : state.frontier()) {
      if (state.allowed(f)) top_.push_back(at(a, f));
    }
    work += static_cast<int64_t>(state.frontier().size());
    const std::size_t count =
        std::min(top_.size(), static_cast<std::size_t>(most));
    std::partial_sort(top_.begin(),
                      top_.begin() + static_cast<std::ptrdiff_t>(count),
                      top_.end(), std::greater<double>());
    top_.resize(count);
    return count;
  }

  int32_t sizes_ = 1;
  std::vector<double> most_;  // F_j(x) at (j - 1) m + x
  std::vector<double> pack_;
  std::vector<double> top_;
  std::vector<double> best_;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_CONNECTORS_HPP
