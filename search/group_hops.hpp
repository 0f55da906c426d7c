// Internal to the search core: whether a node lies within reach of a
// state's completions in the best-group search, by its hops from S.
#ifndef ZENTROVA_SEARCH_GROUP_HOPS_HPP
#define ZENTROVA_SEARCH_GROUP_HOPS_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "seed_ball.hpp"

namespace zentrova {
namespace detail {

// A member x of a completion C of (S, X), |C| = r, is reached from S along a
// path inside the group whose nodes after the last one of S, s, all lie in
// C: so d(s, x) <= r for some s of S, d the fewest arcs from one node to
// another in the ball. A node v with d(s, v) > r for every s of S is in no
// completion, and the bounds may leave it out.
//
// d(seed, v) is the ball's own count; the counts to v from every node are
// found by one search back along the arcs from v, the first time v is
// asked about, and kept for the rest of the search, up to a fixed number
// of bytes: past it a node counts as within reach, which only leaves out
// nothing.
class HopReach {
 public:
  static constexpr std::size_t kRowBytes = std::size_t{1} << 22;

  void start(const SeedBall& ball, ReversedArcs& reversed, int32_t k) {
    ball_ = &ball;
    reversed_ = &reversed;
    const auto m = static_cast<std::size_t>(ball.size());
    rowOf_.assign(m, -1);
    rows_.clear();
    rowCount_ = 0;
    rowLimit_ = std::max<std::size_t>(16, kRowBytes / (m > 0 ? m : 1));
    usable_ = k - 1 < kFar;
    depth_ = k - 1;
  }

  // Whether d(s, v) <= r for some s of `members` (S, the seed first).
  bool within(const std::vector<int32_t>& members, int32_t v, int32_t r,
              int64_t& work) {
    if (!usable_ || ball_->seedHops(v) <= r) return true;
    const std::uint8_t* hopsTo = row(v, work);
    if (hopsTo == nullptr) return true;
    work += static_cast<int64_t>(members.size());
    for (const int32_t s : members) {
      if (hopsTo[s] <= r) return true;
    }
    return false;
  }

 private:
  static constexpr int32_t kFar = 255;

  // d(x, v) for every x, kFar past depth_; nullptr when no room is left.
  const std::uint8_t* row(int32_t v, int64_t& work) {
    if (rowOf_[v] >= 0) {
      return rows_.data() + static_cast<std::size_t>(rowOf_[v]) * size();
    }
    if (rowCount_ >= rowLimit_) return nullptr;
    work += reversed_->ensure(*ball_);
    rowOf_[v] = static_cast<int32_t>(rowCount_++);
    rows_.resize(rowCount_ * size(), kFar);
    std::uint8_t* hopsTo = rows_.data() + (rowCount_ - 1) * size();
    searchBack(v, hopsTo, work);
    return hopsTo;
  }

  // Breadth-first along the arcs backwards from v, depth_ arcs deep.
  void searchBack(int32_t v, std::uint8_t* hopsTo, int64_t& work) {
    queue_.assign(1, v);
    hopsTo[v] = 0;
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      const int32_t x = queue_[i];
      const int32_t next = hopsTo[x] + 1;
      if (next > depth_) break;  // the queue is in order of hops
      const int32_t* const end = reversed_->inEnd(x);
      for (const int32_t* from = reversed_->inBegin(x); from != end; ++from) {
        if (hopsTo[*from] == kFar) {
          hopsTo[*from] = static_cast<std::uint8_t>(next);
          queue_.push_back(*from);
        }
      }
      work += 1 + (end - reversed_->inBegin(x));
    }
  }

  std::size_t size() const { return static_cast<std::size_t>(ball_->size()); }

  const SeedBall* ball_ = nullptr;
  ReversedArcs* reversed_ = nullptr;
  bool usable_ = false;
  int32_t depth_ = 0;
  std::vector<int32_t> rowOf_;  // the row of d(., v), or -1
  std::vector<std::uint8_t> rows_;
  std::size_t rowCount_ = 0;
  std::size_t rowLimit_ = 0;
  std::vector<int32_t> queue_;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_HOPS_HPP
