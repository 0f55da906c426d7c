// Internal to the search core: the nodes near enough to node 0 to be in a
// connected group at all, for graphs kept as arc lists.
#ifndef ZENTROVA_SEARCH_HOP_BALL_HPP
#define ZENTROVA_SEARCH_HOP_BALL_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "arcs.hpp"

namespace zentrova {
namespace detail {

// The nodes within `radius` arcs of node 0, following arcs in their
// direction. In a connected group of k members that contains node 0, every
// member is reached from node 0 along a path inside the group, which has
// at most k-1 arcs; so with radius k-1 every member of every connected
// group is inside the ball. A node outside it is in no connected group, and
// a ball of fewer than k nodes holds none at all.
class HopBall {
 public:
  // Breadth-first, stopping at the radius; costs the arcs of the nodes
  // within radius-1 arcs, counted on `meter`. Takes a byte per node, and
  // the nodes inside in increasing order.
  template <class Meter>
  HopBall(const ArcLists& lists, int32_t radius, Meter& meter)
      : inside_(static_cast<std::size_t>(lists.nodeCount()), 0) {
    std::vector<int32_t> queue{0};
    inside_[0] = 1;
    std::size_t begin = 0;  // queue[begin..]: the nodes `hops` arcs away
    for (int32_t hops = 0; hops < radius && begin < queue.size(); ++hops) {
      const std::size_t end = queue.size();
      for (std::size_t i = begin; i < end; ++i) {
        const ArcLists::Handle row = lists.row(queue[i]);
        for (const int32_t* at = row.begin; at != row.end; ++at) {
          if (inside_[*at] == 0) {
            inside_[*at] = 1;
            queue.push_back(*at);
          }
        }
        meter.add(1 + (row.end - row.begin));
      }
      begin = end;
    }
    std::sort(queue.begin(), queue.end());
    nodes_ = std::move(queue);
  }

  bool inside(int32_t node) const { return inside_[node] != 0; }
  int64_t size() const { return static_cast<int64_t>(nodes_.size()); }

  // The first node inside at or above x, or n when there is none.
  int32_t firstInsideAtOrAbove(int32_t x) const {
    const auto at = std::lower_bound(nodes_.begin(), nodes_.end(), x);
    return at == nodes_.end() ? static_cast<int32_t>(inside_.size()) : *at;
  }

 private:
  std::vector<std::uint8_t> inside_;
  std::vector<int32_t> nodes_;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_HOP_BALL_HPP
