// Internal to the search core: a good first group for the best-group
// search, grown greedily from the seed and then improved by swaps.
#ifndef ZENTROVA_SEARCH_GROUP_INCUMBENT_HPP
#define ZENTROVA_SEARCH_GROUP_INCUMBENT_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "group_state.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {

class GroupIncumbent {
 public:
  // A connected group of k (ascending local numbers) and its value; the
  // ball holds at least k nodes, so the greedy growth always reaches k.
  // `state` is left at S = {seed}.
  void find(GroupState& state, int32_t k, WorkMeter& meter) {
    grow(state, k);
    members_ = state.members();
    std::sort(members_.begin(), members_.end());
    value_ = groupValue(state.ball().values(), members_);
    while (state.size() > 1) state.undoInclude();
    improveBySwaps(state.ball(), state, meter);
  }

  const std::vector<int32_t>& members() const { return members_; }
  double value() const { return value_; }

 private:
  // Each time the allowed frontier node of the highest value.
  static void grow(GroupState& state, int32_t k) {
    while (state.size() < k) state.include(state.bestFrontier());
  }

  // Replaces a member (not the seed) by a node of higher value while the
  // group stays connected and its value rises; the members tried first are
  // those of the lowest value, the nodes first those of the highest. The
  // checks are held to a few passes over the ball's arcs.
  void improveBySwaps(const SeedBall& ball, const GroupState& state,
                      WorkMeter& meter) {
    const auto m = static_cast<std::size_t>(ball.size());
    inGroup_.assign(m, 0);
    for (const int32_t v : members_) inGroup_[v] = 1;
    int64_t budget = 4 * (ball.arcCount() + ball.size()) + 64;
    bool improved = true;
    while (improved && budget > 0) {
      improved = false;
      std::vector<int32_t> outs = outNeighbours(ball, budget);
      std::sort(outs.begin(), outs.end(), [&](int32_t a, int32_t b) {
        return state.rankOf(a) < state.rankOf(b);
      });
      std::vector<int32_t> leaving = members_;
      std::sort(leaving.begin(), leaving.end(), [&](int32_t a, int32_t b) {
        return state.rankOf(a) > state.rankOf(b);
      });
      for (std::size_t i = 0; i < leaving.size() && !improved; ++i) {
        const int32_t out = leaving[i];
        if (out == ball.seed()) continue;
        for (std::size_t j = 0; j < outs.size() && budget > 0; ++j) {
          const int32_t in = outs[j];
          if (!(ball.values()[in] > ball.values()[out])) break;
          const int64_t work = trySwap(ball, out, in);
          budget -= work;
          meter.add(work);
          if (swapped_) {
            improved = true;
            break;
          }
        }
      }
    }
  }

  std::vector<int32_t> outNeighbours(const SeedBall& ball, int64_t& budget) {
    std::vector<int32_t> outs;
    for (const int32_t v : members_) {
      for (const int32_t* to = ball.outBegin(v); to != ball.outEnd(v); ++to) {
        if (inGroup_[*to] == 0) {
          inGroup_[*to] = 2;
          outs.push_back(*to);
        }
      }
      budget -= 1 + (ball.outEnd(v) - ball.outBegin(v));
    }
    for (const int32_t v : outs) inGroup_[v] = 0;
    return outs;
  }

  // Swaps out -> in when the group stays connected and its value rises.
  int64_t trySwap(const SeedBall& ball, int32_t out, int32_t in) {
    swapped_ = false;
    inGroup_[out] = 0;
    inGroup_[in] = 1;
    int64_t work = 0;
    if (connected(ball, work)) {
      std::vector<int32_t> trial = members_;
      *std::find(trial.begin(), trial.end(), out) = in;
      std::sort(trial.begin(), trial.end());
      const double value = groupValue(ball.values(), trial);
      if (value > value_) {
        members_ = trial;
        value_ = value;
        swapped_ = true;
        return work;
      }
    }
    inGroup_[out] = 1;
    inGroup_[in] = 0;
    return work;
  }

  // Whether the seed reaches every node marked 1 through marked nodes.
  bool connected(const SeedBall& ball, int64_t& work) {
    queue_.assign(1, ball.seed());
    inGroup_[ball.seed()] = 3;
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      const int32_t v = queue_[i];
      for (const int32_t* to = ball.outBegin(v); to != ball.outEnd(v); ++to) {
        if (inGroup_[*to] == 1) {
          inGroup_[*to] = 3;
          queue_.push_back(*to);
        }
      }
      work += 1 + (ball.outEnd(v) - ball.outBegin(v));
    }
    for (const int32_t v : queue_) inGroup_[v] = 1;
    return queue_.size() == members_.size();
  }

  std::vector<int32_t> members_;
  double value_ = 0.0;
  std::vector<std::uint8_t> inGroup_;  // 1: member; 2, 3: marks of a scan
  std::vector<int32_t> queue_;
  bool swapped_ = false;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_INCUMBENT_HPP
