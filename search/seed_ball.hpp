// Internal to the search core: the nodes a seed reaches within k-1 arcs,
// renumbered as a graph of their own for the best-group search.
#ifndef ZENTROVA_SEARCH_SEED_BALL_HPP
#define ZENTROVA_SEARCH_SEED_BALL_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "arcs.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {

// Every member of a group of k that the seed reaches through members lies
// within k-1 arcs of the seed (a path inside the group has at most k-1
// arcs), so the search needs these nodes only. They are numbered 0..m-1 in
// ascending order of their node indices, so that a group's members in
// local numbers are in the same order as in node indices; the out-lists
// keep the arcs between them, ascending.
class SeedBall {
 public:
  // `scratch`: n entries, all -1, left so.
  void gather(const ArcLists& arcs, const double* nodeValues, int32_t seed,
              int32_t k, std::vector<int32_t>& scratch, WorkMeter& meter) {
    nodes_.clear();
    nodes_.push_back(seed);
    scratch[seed] = 0;
    std::size_t layerStart = 0;
    for (int32_t hop = 1; hop < k && layerStart < nodes_.size(); ++hop) {
      const std::size_t layerEnd = nodes_.size();
      for (std::size_t i = layerStart; i < layerEnd; ++i) {
        const ArcLists::Handle row = arcs.row(nodes_[i]);
        for (const int32_t* to = row.begin; to != row.end; ++to) {
          if (scratch[*to] < 0) {
            scratch[*to] = 0;
            nodes_.push_back(*to);
          }
        }
        meter.add(1 + (row.end - row.begin));
      }
      layerStart = layerEnd;
    }
    std::sort(nodes_.begin(), nodes_.end());
    const auto m = static_cast<int32_t>(nodes_.size());
    for (int32_t i = 0; i < m; ++i) scratch[nodes_[i]] = i;
    seed_ = scratch[seed];
    values_.resize(nodes_.size());
    starts_.assign(nodes_.size() + 1, 0);
    targets_.clear();
    for (int32_t i = 0; i < m; ++i) {
      values_[i] = nodeValues[nodes_[i]];
      const ArcLists::Handle row = arcs.row(nodes_[i]);
      for (const int32_t* to = row.begin; to != row.end; ++to) {
        if (scratch[*to] >= 0 && *to != nodes_[i]) {
          targets_.push_back(scratch[*to]);
        }
      }
      starts_[i + 1] = targets_.size();
      meter.add(1 + (row.end - row.begin));
    }
    for (const int32_t node : nodes_) scratch[node] = -1;
  }

  int32_t size() const { return static_cast<int32_t>(nodes_.size()); }
  int32_t seed() const { return seed_; }
  int32_t node(int32_t local) const { return nodes_[local]; }
  const double* values() const { return values_.data(); }
  const int32_t* outBegin(int32_t v) const {
    return targets_.data() + starts_[v];
  }
  const int32_t* outEnd(int32_t v) const {
    return targets_.data() + starts_[v + 1];
  }
  int64_t arcCount() const { return static_cast<int64_t>(targets_.size()); }

 private:
  std::vector<int32_t> nodes_;  // node index of each local number
  int32_t seed_ = 0;
  std::vector<double> values_;
  std::vector<std::size_t> starts_;
  std::vector<int32_t> targets_;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_SEED_BALL_HPP
