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
// d(seed, v) is the ball's own count, and d(s, v) >= d(seed, v) - d(seed,
// s), as a path from the seed through s is a path to v: so v is within
// reach when d(seed, v) <= r, and beyond it when d(seed, v) - r passes
// d(seed, s) for every s of S. Else the counts to v from every node, up to
// the depth asked, are found by one search back along the arcs from v and
// kept; a question about a greater depth searches again. The searches are
// held to an allowance of work and a fixed number of bytes: past either a
// node counts as within reach, which only leaves out nothing.
class HopReach {
 public:
  static constexpr std::size_t kRowBytes = std::size_t{1} << 22;

  void start(const SeedBall& ball, ReversedArcs& reversed) {
    ball_ = &ball;
    reversed_ = &reversed;
    rowOf_.clear();  // made at the first search back
    rows_.clear();
    depths_.clear();
    rowWork_ = 0;
    rowLimit_ =
        std::max<std::size_t>(16, kRowBytes / std::max<std::size_t>(size(), 1));
  }

  // Whether d(s, v) <= r for some s of `members` (S); rows are searched
  // while their work so far is within `allowance`.
  bool within(const std::vector<int32_t>& members, int32_t v, int32_t r,
              int64_t allowance, int64_t& work) {
    const int32_t fromSeed = ball_->seedHops(v);
    if (fromSeed <= r) return true;
    work += static_cast<int64_t>(members.size());
    int32_t farthest = 0;
    for (const int32_t s : members) {
      farthest = std::max(farthest, ball_->seedHops(s));
    }
    if (fromSeed - r > farthest) return false;
    if (r >= kFar) return true;
    const std::uint8_t* hopsTo = row(v, r, allowance, work);
    if (hopsTo == nullptr) return true;
    for (const int32_t s : members) {
      if (hopsTo[s] <= r) return true;
    }
    return false;
  }

  int64_t rowWork() const { return rowWork_; }

 private:
  static constexpr int32_t kFar = 255;

  // d(x, v) for every x, kFar past `depth` at least; nullptr when neither
  // kept nor affordable.
  const std::uint8_t* row(int32_t v, int32_t depth, int64_t allowance,
                          int64_t& work) {
    int32_t at = rowOf_.empty() ? -1 : rowOf_[v];
    if (at >= 0 && depths_[at] >= depth) return rowAt(at);
    if (rowWork_ + reversed_->cost(*ball_) > allowance) return nullptr;
    if (rowOf_.empty()) rowOf_.assign(size(), -1);
    if (at < 0) {
      if (depths_.size() >= rowLimit_) return nullptr;
      at = static_cast<int32_t>(depths_.size());
      rowOf_[v] = at;
      depths_.push_back(0);
      rows_.resize(depths_.size() * size());
    }
    const int64_t before = work;
    work += reversed_->ensure(*ball_);
    depths_[at] = depth;
    searchBack(v, depth, rowAt(at), work);
    rowWork_ += work - before;
    return rowAt(at);
  }

  std::uint8_t* rowAt(int32_t at) {
    return rows_.data() + static_cast<std::size_t>(at) * size();
  }

  // Breadth-first along the arcs backwards from v, `depth` arcs deep.
  void searchBack(int32_t v, int32_t depth, std::uint8_t* hopsTo,
                  int64_t& work) {
    std::fill(hopsTo, hopsTo + size(), static_cast<std::uint8_t>(kFar));
    work += static_cast<int64_t>(size() / 8);
    queue_.assign(1, v);
    hopsTo[v] = 0;
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      const int32_t x = queue_[i];
      const int32_t next = hopsTo[x] + 1;
      if (next > depth) break;  // the queue is in order of hops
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
  std::vector<int32_t> rowOf_;  // the row of d(., v), or -1
  std::vector<std::uint8_t> rows_;
  std::vector<int32_t> depths_;  // each row's depth
  std::size_t rowLimit_ = 0;
  int64_t rowWork_ = 0;
  std::vector<int32_t> queue_;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_HOPS_HPP
