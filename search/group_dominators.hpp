// Internal to the search core: the dominator bound of the best-group
// search, a knapsack over the tree of dominators of a state's allowed nodes.
#ifndef ZENTROVA_SEARCH_GROUP_DOMINATORS_HPP
#define ZENTROVA_SEARCH_GROUP_DOMINATORS_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "group_bounds.hpp"
#include "group_state.hpp"
#include "seed_ball.hpp"

namespace zentrova {
namespace detail {

// The dominator bound. Let H be the graph of the allowed nodes of layer at
// most r (see LayerBound: reached from S along allowed nodes within r
// nodes) and a root R standing for S, with an arc R -> x for each frontier
// node x among them. A member x of a completion C lies in H, and C holds a
// path from R to x in H: along the group's path from the seed to x, the
// nodes after the last one of S lie in C, the first a frontier node, each
// of layer at most r (a member of C has a path of at most r nodes of C from
// S, all allowed). So every node that lies on every path from R to x in H
// (a dominator of x) is in C: C is closed under taking the ancestors of the
// tree of immediate dominators. The most a set of r nodes closed so can sum
// to, found by the knapsack over that tree (the best sum of j nodes closed
// under ancestors within each subtree, for j = 1..r, merged child by
// child), plus the values of S, bounds the sum of every group of the state;
// when no such set has r nodes, no group completes it. H only loses nodes
// and arcs as X grows, and a dominator in a graph is one in every graph with
// fewer paths, so the bound of (S, X) holds for every (S, X') with X' > X.
//
// Rounding: the knapsack takes the largest of rounded sums, each rounding
// monotone, so its result is at least the rounded sum, in some order, of
// the best exact set C*; every completion C has s(C) <= s(C*). So, as in
// SumCap, the rounded value of a group lies within 2 g M of the bound, M
// the magnitudes of S and of r nodes, at most those of S plus r times the
// largest magnitude of the ball, which the cap is given.

// The bound's tables for the loop at S: R's table with the subtrees of the
// frontier nodes from the i-th on, by rank, for each i. A state (S, X') of
// the loop branches on its best allowed frontier node f, so every frontier
// node of a lower rank (a higher value) lies in X', and its subtree holds no
// member of a completion: the table from f's place on bounds the state.
class DominatorTables {
 public:
  // Whether a group may complete the state (S, X') of the loop whose best
  // allowed frontier node is f; `most` is then the cap of the bound.
  bool most(const GroupState& state, int32_t f, const SumCap& cap, double& most,
            int64_t& work) const {
    const std::size_t at = placeOf(state, f, work);
    if (sizes_[at] < r_) return false;
    most = capped(state, cap, tables_[at * width() + r_]);
    return true;
  }

  // The same for the groups of (S, X') that hold f: a completion C holding
  // f takes j nodes closed under ancestors from f's subtree, at most f's
  // table's entry j, and r - j from the subtrees of R's other children not
  // in X', those of higher ranks, at most entry r - j of the table after
  // f's; the largest such sum bounds C.
  bool mostWith(const GroupState& state, int32_t f, const SumCap& cap,
                double& most, int64_t& work) const {
    const std::size_t at = placeOf(state, f, work);
    const double* own = &subtrees_[at * width()];
    const double* rest = &tables_[(at + 1) * width()];
    bool any = false;
    double top = 0.0;
    for (int32_t j = std::max(1, r_ - sizes_[at + 1]);
         j <= std::min(subtreeSizes_[at], r_); ++j) {
      const double sum = own[j] + rest[r_ - j];
      top = any ? std::max(top, sum) : sum;
      any = true;
      work += 2;
    }
    if (any) most = capped(state, cap, top);
    return any;
  }

 private:
  friend class DominatorBound;
  std::size_t width() const { return static_cast<std::size_t>(r_) + 1; }

  // The place of frontier node f in rank order, by a binary search.
  std::size_t placeOf(const GroupState& state, int32_t f, int64_t& work) const {
    for (std::size_t n = ranks_.size(); n > 0; n /= 2) ++work;
    return static_cast<std::size_t>(
        std::lower_bound(ranks_.begin(), ranks_.end(), state.rankOf(f)) -
        ranks_.begin());
  }

  double capped(const GroupState& state, const SumCap& cap, double best) const {
    return cap.cap(state.sum() + best,
                   state.magnitude() + static_cast<double>(r_) * cap.largest());
  }

  int32_t r_ = 0;
  std::vector<int32_t> ranks_;    // the frontier nodes' ranks, ascending
  std::vector<double> tables_;    // ranks_.size() + 1 tables of width r + 1
  std::vector<int32_t> sizes_;    // the most nodes each table holds
  std::vector<double> subtrees_;  // each frontier node's subtree's table
  std::vector<int32_t> subtreeSizes_;
};

// Makes the tables: H by a breadth-first search, its immediate dominators,
// and the knapsack over their tree.
class DominatorBound {
 public:
  // Makes the tables for the loop at S, with r nodes to add; returns the
  // work (the arcs and entries read).
  int64_t prepare(const GroupState& state, const ReversedArcs& reversed,
                  int32_t r, DominatorTables& out) {
    r_ = r;
    int64_t work = 0;
    collect(state, work);
    searchDepthFirst(state, work);
    findDominators(state, reversed, work);
    knapsack(state, out, work);
    return work;
  }

 private:
  static constexpr int32_t kNone = -1;

  // The nodes of H: breadth-first from S along allowed nodes, r layers;
  // the first `frontierCount_` are the frontier nodes.
  void collect(const GroupState& state, int64_t& work) {
    const auto m = static_cast<std::size_t>(state.ball().size());
    if (local_.size() != m) local_.assign(m, kNone);
    nodes_.clear();
    for (const int32_t s : state.members()) addOut(state, s, work);
    frontierCount_ = nodes_.size();
    std::size_t layerStart = 0;
    for (int32_t t = 1; t < r_; ++t) {
      const std::size_t layerEnd = nodes_.size();
      for (std::size_t i = layerStart; i < layerEnd; ++i) {
        addOut(state, nodes_[i], work);
      }
      if (nodes_.size() == layerEnd) break;
      layerStart = layerEnd;
    }
  }

  void addOut(const GroupState& state, int32_t v, int64_t& work) {
    const SeedBall& ball = state.ball();
    for (const int32_t* to = ball.outBegin(v); to != ball.outEnd(v); ++to) {
      if (local_[*to] == kNone && state.allowed(*to)) {
        local_[*to] = static_cast<int32_t>(nodes_.size()) + 1;  // 0 is R
        nodes_.push_back(*to);
      }
    }
    work += 1 + (ball.outEnd(v) - ball.outBegin(v));
  }

  // The number in H of a ball node: 0 for R (S), kNone when not in H.
  int32_t inH(const GroupState& state, int32_t x) const {
    return state.inGroup(x) ? 0 : local_[x];
  }

  // A depth-first search of H from R, whose arcs are those from S: the
  // nodes in preorder (R first) and each one's parent in its tree.
  void searchDepthFirst(const GroupState& state, int64_t& work) {
    const SeedBall& ball = state.ball();
    const std::size_t count = nodes_.size() + 1;
    preorder_.assign(count, kNone);
    parent_.assign(count, kNone);
    vertex_.assign(1, 0);
    preorder_[0] = 0;
    for (std::size_t i = 0; i < frontierCount_; ++i) {
      const auto root = static_cast<int32_t>(i) + 1;
      if (preorder_[root] != kNone) continue;
      visit(root, 0);
      stack_.assign(1, Entry{root, 0});
      while (!stack_.empty()) {
        Entry& top = stack_.back();
        const int32_t v = nodes_[top.node - 1];
        const int32_t* arcs = ball.outBegin(v);
        if (top.next == ball.outEnd(v) - arcs) {
          stack_.pop_back();
          continue;
        }
        const int32_t h = inH(state, arcs[top.next++]);
        ++work;
        if (h > 0 && preorder_[h] == kNone) {
          visit(h, top.node);
          stack_.push_back(Entry{h, 0});
        }
      }
    }
    work += static_cast<int64_t>(count);
  }

  void visit(int32_t h, int32_t parent) {
    preorder_[h] = static_cast<int32_t>(vertex_.size());
    vertex_.push_back(h);
    parent_[h] = parent;
  }

  // Immediate dominators by the algorithm of Lengauer and Tarjan (with
  // path compression): semidominators in reverse preorder, then each
  // immediate dominator from them in preorder.
  void findDominators(const GroupState& state, const ReversedArcs& reversed,
                      int64_t& work) {
    const std::size_t count = vertex_.size();
    semi_.assign(preorder_.begin(), preorder_.end());
    label_.resize(count);
    for (std::size_t h = 0; h < count; ++h) label_[h] = static_cast<int32_t>(h);
    ancestor_.assign(count, kNone);
    idom_.assign(count, 0);
    bucketHead_.assign(count, kNone);
    bucketNext_.assign(count, kNone);
    for (std::size_t i = count - 1; i >= 1; --i) {
      const int32_t w = vertex_[i];
      const int32_t v = nodes_[w - 1];
      for (const int32_t* from = reversed.inBegin(v); from != reversed.inEnd(v);
           ++from) {
        const int32_t p = inH(state, *from);
        if (p == kNone) continue;
        semi_[w] = std::min(semi_[w], semi_[eval(p)]);
      }
      work += 1 + (reversed.inEnd(v) - reversed.inBegin(v));
      const int32_t top = vertex_[semi_[w]];
      bucketNext_[w] = bucketHead_[top];
      bucketHead_[top] = w;
      const int32_t parent = parent_[w];
      ancestor_[w] = parent;
      for (int32_t u = bucketHead_[parent]; u != kNone; u = bucketNext_[u]) {
        const int32_t least = eval(u);
        idom_[u] = semi_[least] < semi_[u] ? least : parent;
      }
      bucketHead_[parent] = kNone;
    }
    for (std::size_t i = 1; i < count; ++i) {
      const int32_t w = vertex_[i];
      if (idom_[w] != vertex_[semi_[w]]) idom_[w] = idom_[idom_[w]];
    }
    work += static_cast<int64_t>(2 * count);
  }

  // The node of least semidominator on the path of the linked forest from
  // h up to (not including) its root, compressing the path on the way.
  int32_t eval(int32_t h) {
    if (ancestor_[h] == kNone) return h;
    path_.clear();
    for (int32_t x = h; ancestor_[ancestor_[x]] != kNone; x = ancestor_[x]) {
      path_.push_back(x);
    }
    for (std::size_t i = path_.size(); i-- > 0;) {
      const int32_t x = path_[i];
      const int32_t up = ancestor_[x];
      if (semi_[label_[up]] < semi_[label_[x]]) label_[x] = label_[up];
      ancestor_[x] = ancestor_[up];
    }
    return label_[h];
  }

  // table h, entry j: the most j nodes of h's subtree, closed under
  // ancestors and holding h, sum to (j = 1..size). A node's immediate
  // dominator is an ancestor in the depth-first tree, so comes before it in
  // preorder: merging each node into it in reverse preorder completes every
  // subtree before it is merged. R's children are left to the loop's
  // tables: its other children first, then the frontier nodes from the
  // lowest rank up, each table kept.
  void knapsack(const GroupState& state, DominatorTables& out, int64_t& work) {
    const std::size_t count = vertex_.size();
    const auto width = static_cast<std::size_t>(r_) + 1;
    table_.assign(count * width, 0.0);
    size_.assign(count, 1);
    for (std::size_t h = 1; h < count; ++h) {
      table_[h * width + 1] = state.value(nodes_[h - 1]);
    }
    std::vector<double>& root = rootTable_;
    root.assign(width, 0.0);
    int32_t rootSize = 0;
    for (std::size_t i = count - 1; i >= 1; --i) {
      const int32_t h = vertex_[i];
      if (idom_[h] != 0) {
        size_[idom_[h]] = merge(&table_[idom_[h] * width], size_[idom_[h]],
                                &table_[h * width], size_[h], false, work);
      } else if (static_cast<std::size_t>(h) > frontierCount_) {
        rootSize = merge(root.data(), rootSize, &table_[h * width], size_[h],
                         true, work);
      }
    }
    frontier_.clear();
    for (std::size_t i = 0; i < frontierCount_; ++i) {
      frontier_.push_back(static_cast<int32_t>(i) + 1);
    }
    std::sort(frontier_.begin(), frontier_.end(), [&](int32_t a, int32_t b) {
      return state.rankOf(nodes_[a - 1]) < state.rankOf(nodes_[b - 1]);
    });
    out.r_ = r_;
    out.ranks_.clear();
    for (const int32_t h : frontier_) {
      out.ranks_.push_back(state.rankOf(nodes_[h - 1]));
    }
    const std::size_t tables = frontier_.size() + 1;
    out.tables_.resize(tables * width);
    out.sizes_.resize(tables);
    out.subtrees_.resize(frontier_.size() * width);
    out.subtreeSizes_.resize(frontier_.size());
    for (std::size_t i = 0; i < frontier_.size(); ++i) {
      const auto h = static_cast<std::size_t>(frontier_[i]);
      std::copy(&table_[h * width], &table_[h * width] + width,
                out.subtrees_.begin() + static_cast<std::ptrdiff_t>(i * width));
      out.subtreeSizes_[i] = size_[h];
    }
    std::copy(root.begin(), root.end(),
              out.tables_.begin() +
                  static_cast<std::ptrdiff_t>(frontier_.size() * width));
    out.sizes_[frontier_.size()] = rootSize;
    for (std::size_t i = frontier_.size(); i-- > 0;) {
      const int32_t h = frontier_[i];
      rootSize = merge(root.data(), rootSize, &table_[h * width], size_[h],
                       true, work);
      std::copy(root.begin(), root.end(),
                out.tables_.begin() + static_cast<std::ptrdiff_t>(i * width));
      out.sizes_[i] = rootSize;
    }
    work += static_cast<int64_t>(2 * tables * width);
    for (const int32_t v : nodes_) local_[v] = kNone;
  }

  // Merges table `from` (entries 1..b) into `into` (entries 1..a, or 0..a
  // for R, whose entry 0 is the empty set, 0): entry j takes i >= 1 nodes
  // of the one and j - i of the other. Returns the new size.
  int32_t merge(double* into, int32_t a, const double* from, int32_t b,
                bool root, int64_t& work) const {
    const int32_t least = root ? 0 : 1;
    const int32_t total = std::min(a + b, r_);
    for (int32_t j = total; j >= 1; --j) {
      bool any = j <= a && j >= least;
      double top = any ? into[j] : 0.0;
      for (int32_t i = std::max(1, j - a); i <= std::min(b, j - least); ++i) {
        const double sum = into[j - i] + from[i];
        top = any ? std::max(top, sum) : sum;
        any = true;
      }
      into[j] = top;
    }
    work += 1 + static_cast<int64_t>(total) * std::min(b, r_);
    return total;
  }

  struct Entry {
    int32_t node;
    int32_t next;
  };

  int32_t r_ = 0;
  std::vector<int32_t> local_;  // number in H of each ball node, or -1
  std::vector<int32_t> nodes_;  // ball node of each number 1.. of H
  std::size_t frontierCount_ = 0;
  std::vector<int32_t> preorder_;  // place in the depth-first preorder
  std::vector<int32_t> vertex_;    // H in preorder, R first
  std::vector<int32_t> parent_;    // in the depth-first tree
  std::vector<Entry> stack_;
  std::vector<int32_t> semi_;  // preorder place of the semidominator
  std::vector<int32_t> label_;
  std::vector<int32_t> ancestor_;  // in the linked forest, or -1
  std::vector<int32_t> bucketHead_;
  std::vector<int32_t> bucketNext_;
  std::vector<int32_t> path_;
  std::vector<int32_t> idom_;
  std::vector<double> table_;
  std::vector<double> rootTable_;  // R's, as the knapsack merges into it
  std::vector<int32_t> size_;
  std::vector<int32_t> frontier_;  // numbers in H of the frontier, by rank
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_DOMINATORS_HPP
