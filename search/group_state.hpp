// Internal to the search core: a state of the best-group search, a set S
// grown from the seed and the nodes X ruled out, with the frontier (the
// nodes outside S u X that an arc from S leads to) kept as S changes.
#ifndef ZENTROVA_SEARCH_GROUP_STATE_HPP
#define ZENTROVA_SEARCH_GROUP_STATE_HPP

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bits.hpp"
#include "seed_ball.hpp"

namespace zentrova {
namespace detail {

// A group's value: its members' values added in ascending order of their
// numbers, from 0.0 (members: ascending).
inline double groupValue(const double* values,
                         const std::vector<int32_t>& members) {
  double sum = 0.0;
  for (const int32_t v : members) sum += values[v];
  return sum;
}

class GroupState {
 public:
  // Starts with S = {seed of the ball}, X empty.
  void start(const SeedBall& ball) {
    ball_ = &ball;
    const auto m = static_cast<std::size_t>(ball.size());
    rankOrder(ball);
    inGroup_.assign(m, 0);
    blocked_.assign(m, 0);
    allowed_.assign(m, 1);
    allowedByRank_.assign(m, 1);
    const auto words = static_cast<std::size_t>(wordCount(ball.size()));
    allowedBits_.assign(words, ~Word(0));
    frontierBits_.assign(words, 0);
    inFrontier_.assign(m, 0);
    frontier_.clear();
    members_.clear();
    blockedNodes_.clear();
    sum_ = 0.0;
    magnitude_ = 0.0;
    include(ball.seed());
  }

  // Adds v to S: its value to the running sum (in the order of growth,
  // which bounds only use), its out-neighbours to the frontier. Undone by
  // undoInclude, last first: so the nodes that v brought into the frontier
  // are those listed after the ones before it, and undoing it takes them
  // out without reading v's arcs again.
  void include(int32_t v) {
    saved_.push_back({frontier_.size(), sum_, magnitude_});
    members_.push_back(v);
    inGroup_[v] = 1;
    setAllowed(v, false);
    sum_ += ball_->values()[v];
    magnitude_ += std::fabs(ball_->values()[v]);
    for (const int32_t* to = ball_->outBegin(v); to != ball_->outEnd(v); ++to) {
      if (inFrontier_[*to] == 0) {
        inFrontier_[*to] = 1;
        frontier_.push_back(*to);
        setBit(frontierBits_.data(), rank_[*to]);
      }
    }
  }

  void undoInclude() {
    const int32_t v = members_.back();
    members_.pop_back();
    inGroup_[v] = 0;
    setAllowed(v, blocked_[v] == 0);
    const Saved& s = saved_.back();
    for (std::size_t i = s.frontierSize; i < frontier_.size(); ++i) {
      const int32_t x = frontier_[i];
      inFrontier_[x] = 0;
      frontierBits_[wordOf(rank_[x])] &= ~bitOf(rank_[x]);
    }
    frontier_.resize(s.frontierSize);
    sum_ = s.sum;
    magnitude_ = s.magnitude;
    saved_.pop_back();
  }

  // Adds v to X until unblockTo(mark) with a mark taken before.
  void block(int32_t v) {
    ++blocked_[v];
    setAllowed(v, false);
    blockedNodes_.push_back(v);
  }
  std::size_t blockMark() const { return blockedNodes_.size(); }
  void unblockTo(std::size_t mark) {
    while (blockedNodes_.size() > mark) {
      const int32_t v = blockedNodes_.back();
      if (--blocked_[v] == 0 && inGroup_[v] == 0) setAllowed(v, true);
      blockedNodes_.pop_back();
    }
  }

  // The first rank from i on whose node is allowed, or byValue().size():
  // a scan in value order passes the others a word at a time.
  std::size_t nextAllowedRank(std::size_t i) const {
    const std::size_t count = order_.size();
    if (i >= count || allowedByRank_[i] != 0) return std::min(i, count);
    std::size_t w = i / kWordBits;
    Word bits = allowedBits_[w] & bitsFrom(static_cast<int32_t>(i % kWordBits));
    while (bits == 0) {
      if (++w == allowedBits_.size()) return count;
      bits = allowedBits_[w];
    }
    return std::min(count,
                    w * kWordBits + static_cast<std::size_t>(lowestBit(bits)));
  }

  // A node outside S u X.
  bool allowed(int32_t v) const { return allowed_[v] != 0; }
  bool inGroup(int32_t v) const { return inGroup_[v] != 0; }
  // Whether the node of rank i (see byValue) is allowed: read in rank
  // order, these flags lie side by side.
  bool allowedAtRank(std::size_t i) const { return allowedByRank_[i] != 0; }

  // The allowed frontier node of the highest value (ties: the lower
  // number), or -1: from the bits by rank when the frontier is longer than
  // they are, else from the frontier.
  int32_t bestFrontier() const {
    if (bitsFindBestFrontier()) {
      for (std::size_t w = 0; w < frontierBits_.size(); ++w) {
        const Word both = frontierBits_[w] & allowedBits_[w];
        if (both != 0) return order_[w * kWordBits + lowestBit(both)];
      }
      return -1;
    }
    int32_t best = -1;
    for (const int32_t v : frontier_) {
      if (allowed(v) && (best < 0 || rank_[v] < rank_[best])) best = v;
    }
    return best;
  }
  // The most that bestFrontier reads.
  int64_t bestFrontierWork() const {
    return static_cast<int64_t>(bitsFindBestFrontier() ? frontierBits_.size()
                                                       : frontier_.size());
  }
  const std::vector<int32_t>& frontier() const { return frontier_; }
  // Whether an arc from S leads to v.
  bool inFrontier(int32_t v) const { return inFrontier_[v] != 0; }

  const SeedBall& ball() const { return *ball_; }
  double value(int32_t v) const { return ball_->values()[v]; }
  const std::vector<int32_t>& members() const { return members_; }
  int32_t size() const { return static_cast<int32_t>(members_.size()); }
  // The members' values summed in the order of growth, and their
  // magnitudes summed.
  double sum() const { return sum_; }
  double magnitude() const { return magnitude_; }
  // The local numbers by value, highest first, ties by number; NaN last.
  const std::vector<int32_t>& byValue() const { return order_; }
  int32_t rankOf(int32_t v) const { return rank_[v]; }

 private:
  struct Saved {
    std::size_t frontierSize;
    double sum;
    double magnitude;
  };

  bool bitsFindBestFrontier() const {
    return frontier_.size() > 2 * frontierBits_.size();
  }

  // Outside S u X, or not: by node and in value order.
  void setAllowed(int32_t v, bool allowed) {
    allowed_[v] = allowed ? 1 : 0;
    allowedByRank_[rank_[v]] = allowed ? 1 : 0;
    if (allowed) {
      setBit(allowedBits_.data(), rank_[v]);
    } else {
      allowedBits_[wordOf(rank_[v])] &= ~bitOf(rank_[v]);
    }
  }

  void rankOrder(const SeedBall& ball) {
    const double* values = ball.values();
    order_.resize(static_cast<std::size_t>(ball.size()));
    for (int32_t i = 0; i < ball.size(); ++i) order_[i] = i;
    // A total order even with NaN, which the sort needs.
    auto key = [values](int32_t v) {
      return std::isnan(values[v]) ? -HUGE_VAL : values[v];
    };
    std::sort(order_.begin(), order_.end(), [&](int32_t a, int32_t b) {
      const double ka = key(a);
      const double kb = key(b);
      if (ka != kb) return ka > kb;
      if (std::isnan(values[a]) != std::isnan(values[b])) {
        return std::isnan(values[b]);
      }
      return a < b;
    });
    rank_.resize(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
      rank_[order_[i]] = static_cast<int32_t>(i);
    }
  }

  const SeedBall* ball_ = nullptr;
  std::vector<int32_t> order_;
  std::vector<int32_t> rank_;
  std::vector<std::uint8_t> inGroup_;
  std::vector<int32_t> blocked_;
  std::vector<std::uint8_t> allowed_;        // not in S, not in X
  std::vector<std::uint8_t> inFrontier_;     // an arc from S leads to it
  std::vector<std::uint8_t> allowedByRank_;  // allowed(byValue()[i])
  std::vector<Word> allowedBits_;            // the same flags as bits
  std::vector<Word> frontierBits_;           // inFrontier_, by rank
  std::vector<int32_t> frontier_;
  std::vector<int32_t> members_;  // S in the order of growth
  std::vector<int32_t> blockedNodes_;
  std::vector<Saved> saved_;
  double sum_ = 0.0;
  double magnitude_ = 0.0;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_STATE_HPP
