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

// Out-neighbours read through the node's list of an ArcLists.
class ListsOut {
 public:
  explicit ListsOut(const ArcLists& lists) : lists_(lists) {}
  int32_t nodeCount() const { return lists_.nodeCount(); }
  // Calls fn(w) for each out-neighbour w of v; returns the entries read.
  template <class Fn>
  int64_t forEachOut(int32_t v, Fn&& fn) const {
    const ArcLists::Handle row = lists_.row(v);
    for (const int32_t* to = row.begin; to != row.end; ++to) fn(*to);
    return 1 + (row.end - row.begin);
  }

 private:
  const ArcLists& lists_;
};

// Out-neighbours read in place from the columns of a square sparse matrix
// (column m holds the entries (v, m)), stored entries that are no arcs left
// out; nothing is kept, so threads may share it.
template <class Entry>
class ColumnsOut {
 public:
  ColumnsOut(int32_t n, const std::size_t* columnStarts,
             const std::size_t* rowIndices, const Entry* entries)
      : n_(n), starts_(columnStarts), rows_(rowIndices), entries_(entries) {}
  int32_t nodeCount() const { return n_; }
  template <class Fn>
  int64_t forEachOut(int32_t v, Fn&& fn) const {
    for (std::size_t at = starts_[v]; at < starts_[v + 1]; ++at) {
      if (isArc(entries_[at])) fn(static_cast<int32_t>(rows_[at]));
    }
    return 1 + static_cast<int64_t>(starts_[v + 1] - starts_[v]);
  }

 private:
  int32_t n_;
  const std::size_t* starts_;
  const std::size_t* rows_;
  const Entry* entries_;
};

// Every member of a group of k that the seed reaches through members lies
// within k-1 arcs of the seed (a path inside the group has at most k-1
// arcs), so the search needs these nodes only. They are numbered 0..m-1 in
// ascending order of their node indices, so that a group's members in
// local numbers are in the same order as in node indices; the out-lists
// keep the arcs between them, ascending.
class SeedBall {
 public:
  // `scratch`: n entries, all -1, left so. Out: ListsOut or ColumnsOut.
  template <class Out>
  void gather(const Out& arcs, const double* nodeValues, int32_t seed,
              int32_t k, std::vector<int32_t>& scratch, WorkMeter& meter) {
    nodes_.clear();
    nodes_.push_back(seed);
    scratch[seed] = 0;
    std::size_t layerStart = 0;
    for (int32_t hop = 1; hop < k && layerStart < nodes_.size(); ++hop) {
      const std::size_t layerEnd = nodes_.size();
      for (std::size_t i = layerStart; i < layerEnd; ++i) {
        meter.add(arcs.forEachOut(nodes_[i], [&](int32_t to) {
          if (scratch[to] < 0) {
            scratch[to] = hop;
            nodes_.push_back(to);
          }
        }));
      }
      layerStart = layerEnd;
    }
    std::sort(nodes_.begin(), nodes_.end());
    const auto m = static_cast<int32_t>(nodes_.size());
    seedHops_.resize(nodes_.size());
    for (int32_t i = 0; i < m; ++i) {
      seedHops_[i] = scratch[nodes_[i]];
      scratch[nodes_[i]] = i;
    }
    seed_ = scratch[seed];
    values_.resize(nodes_.size());
    starts_.assign(nodes_.size() + 1, 0);
    targets_.clear();
    for (int32_t i = 0; i < m; ++i) {
      values_[i] = nodeValues[nodes_[i]];
      meter.add(arcs.forEachOut(nodes_[i], [&](int32_t to) {
        if (scratch[to] >= 0 && to != nodes_[i]) {
          targets_.push_back(scratch[to]);
        }
      }));
      starts_[i + 1] = targets_.size();
    }
    for (const int32_t node : nodes_) scratch[node] = -1;
  }

  int32_t size() const { return static_cast<int32_t>(nodes_.size()); }
  int32_t seed() const { return seed_; }
  int32_t node(int32_t local) const { return nodes_[local]; }
  const double* values() const { return values_.data(); }
  // The fewest arcs on a path from the seed to v.
  int32_t seedHops(int32_t v) const { return seedHops_[v]; }
  const int32_t* outBegin(int32_t v) const {
    return targets_.data() + starts_[v];
  }
  const int32_t* outEnd(int32_t v) const {
    return targets_.data() + starts_[v + 1];
  }
  int64_t arcCount() const { return static_cast<int64_t>(targets_.size()); }
  // The place of v's first arc among all arcCount() of them.
  std::size_t outStart(int32_t v) const { return starts_[v]; }

 private:
  std::vector<int32_t> nodes_;  // node index of each local number
  int32_t seed_ = 0;
  std::vector<double> values_;
  std::vector<int32_t> seedHops_;
  std::vector<std::size_t> starts_;
  std::vector<int32_t> targets_;
};

// The arcs of a ball listed by their heads, each list ascending, made once
// per ball on first use (reset drops them).
class ReversedArcs {
 public:
  void reset() { built_ = false; }

  // The work ensure will do.
  int64_t cost(const SeedBall& ball) const {
    return built_ ? 0 : 2 * (ball.arcCount() + ball.size());
  }

  // Makes the lists for `ball` unless made since reset; returns the work.
  int64_t ensure(const SeedBall& ball) {
    if (built_) return 0;
    built_ = true;
    const int32_t m = ball.size();
    starts_.assign(static_cast<std::size_t>(m) + 1, 0);
    for (int32_t x = 0; x < m; ++x) {
      for (const int32_t* to = ball.outBegin(x); to != ball.outEnd(x); ++to) {
        ++starts_[*to + 1];
      }
    }
    for (int32_t x = 0; x < m; ++x) starts_[x + 1] += starts_[x];
    sources_.resize(starts_[m]);
    next_.assign(starts_.begin(), starts_.end() - 1);
    for (int32_t x = 0; x < m; ++x) {
      for (const int32_t* to = ball.outBegin(x); to != ball.outEnd(x); ++to) {
        sources_[next_[*to]++] = x;
      }
    }
    return 2 * (ball.arcCount() + m);  // as cost said
  }

  const int32_t* inBegin(int32_t v) const {
    return sources_.data() + starts_[v];
  }
  const int32_t* inEnd(int32_t v) const {
    return sources_.data() + starts_[v + 1];
  }

 private:
  bool built_ = false;
  std::vector<std::size_t> starts_;
  std::vector<int32_t> sources_;
  std::vector<std::size_t> next_;  // scratch of ensure
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_SEED_BALL_HPP
