// Benchmark inputs: seeded graph families with node values and an
// incumbent, as callers pass them.
#ifndef ZENTROVA_BENCH_FAMILIES_HPP
#define ZENTROVA_BENCH_FAMILIES_HPP

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Instance {
  std::string name;
  int32_t n = 0;
  int32_t k = 0;
  std::vector<std::pair<int32_t, int32_t>> arcs;  // (from, to)
  std::vector<double> values;
  std::vector<int32_t> members;
  double value = -std::numeric_limits<double>::infinity();
  bool greedy = false;  // incumbent from a greedy grow, else -Inf

  // n*n entries in column-major order: entry (to, from) is 1 for an arc.
  std::vector<double> full() const {
    std::vector<double> m(static_cast<std::size_t>(n) * n, 0.0);
    for (const auto& a : arcs) {
      m[a.second + static_cast<std::size_t>(n) * a.first] = 1.0;
    }
    return m;
  }

  // The same matrix in compressed sparse columns, as the hosts keep it.
  struct Sparse {
    std::vector<std::size_t> starts;
    std::vector<std::size_t> rows;
    std::vector<double> entries;
  };
  Sparse sparse() const {
    Sparse s;
    std::vector<std::vector<std::size_t>> columns(static_cast<std::size_t>(n));
    for (const auto& a : arcs) columns[a.first].push_back(a.second);
    s.starts.push_back(0);
    for (auto& column : columns) {
      std::sort(column.begin(), column.end());
      column.erase(std::unique(column.begin(), column.end()), column.end());
      s.rows.insert(s.rows.end(), column.begin(), column.end());
      s.starts.push_back(s.rows.size());
    }
    s.entries.assign(s.rows.size(), 1.0);
    return s;
  }
};

// The incumbent a caller would bring: grown from node 1, each time by the
// node of highest value (the lowest index among equals) that the group has
// an arc to. A group that runs out of such nodes before k keeps -Inf.
inline void growGreedyIncumbent(Instance& g) {
  g.greedy = true;
  std::vector<std::vector<int32_t>> out(static_cast<std::size_t>(g.n));
  for (const auto& a : g.arcs) out[a.first].push_back(a.second);
  auto lower = [&g](int32_t a, int32_t b) {
    return g.values[a] < g.values[b] || (g.values[a] == g.values[b] && a > b);
  };
  std::priority_queue<int32_t, std::vector<int32_t>, decltype(lower)> frontier(
      lower);
  std::vector<char> inGroup(static_cast<std::size_t>(g.n), 0);
  std::vector<int32_t> group{0};
  inGroup[0] = 1;
  for (int32_t v : out[0]) frontier.push(v);
  while (static_cast<int32_t>(group.size()) < g.k) {
    while (!frontier.empty() && inGroup[frontier.top()]) frontier.pop();
    if (frontier.empty()) return;
    const int32_t best = frontier.top();
    group.push_back(best);
    inGroup[best] = 1;
    for (int32_t v : out[best]) {
      if (!inGroup[v]) frontier.push(v);
    }
  }
  std::sort(group.begin(), group.end());
  g.members = group;
  g.value = 0.0;
  for (int32_t v : group) g.value += g.values[v];
}

class Builder {
 public:
  Builder(std::string name, int32_t n, int32_t k, uint32_t seed)
      : random_(seed) {
    instance_.name = std::move(name);
    instance_.n = n;
    instance_.k = k;
    instance_.members.resize(static_cast<std::size_t>(k));
    for (int32_t i = 0; i < k; ++i) instance_.members[i] = i;
  }

  double uniform() { return std::uniform_real_distribution<double>()(random_); }
  int32_t below(int32_t count) {
    return std::uniform_int_distribution<int32_t>(0, count - 1)(random_);
  }
  void arc(int32_t from, int32_t to) { instance_.arcs.emplace_back(from, to); }
  void edge(int32_t a, int32_t b) {
    arc(a, b);
    arc(b, a);
  }
  // Random values in [0, 125], non-increasing from node 1 on unless
  // unsorted.
  Builder& values(bool sorted = true) {
    auto& v = instance_.values;
    v.resize(static_cast<std::size_t>(instance_.n));
    for (auto& x : v) x = std::round(uniform() * 1000.0) / 8.0;
    if (sorted) std::sort(v.begin() + 1, v.end(), std::greater<>());
    return *this;
  }
  Builder& greedyIncumbent() {
    growGreedyIncumbent(instance_);
    return *this;
  }
  Instance done() { return instance_; }

 private:
  std::mt19937 random_;
  Instance instance_;
};

// Nodes at random points of the unit square, joined when closer than
// `radius`; or, with a mean degree instead, the radius that gives it.
inline Instance randomGeometric(int32_t n, int32_t k, double radius,
                                bool greedy = false, uint32_t seed = 11) {
  Builder b("random geometric", n, k, seed);
  std::vector<double> x(n), y(n);
  for (int32_t i = 0; i < n; ++i) {
    x[i] = b.uniform();
    y[i] = b.uniform();
  }
  // Points bucketed by cells of the radius, so that only neighbours are
  // compared.
  const int32_t cells = std::max(1, static_cast<int32_t>(1.0 / radius));
  auto cellOf = [&](double t) {
    return std::min(cells - 1, static_cast<int32_t>(t * cells));
  };
  std::vector<std::vector<int32_t>> bucket(static_cast<std::size_t>(cells) *
                                           cells);
  for (int32_t i = 0; i < n; ++i) {
    bucket[cellOf(x[i]) * cells + cellOf(y[i])].push_back(i);
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t cx = cellOf(x[i]);
    const int32_t cy = cellOf(y[i]);
    for (int32_t dx = -1; dx <= 1; ++dx) {
      for (int32_t dy = -1; dy <= 1; ++dy) {
        if (cx + dx < 0 || cx + dx >= cells || cy + dy < 0 ||
            cy + dy >= cells) {
          continue;
        }
        for (int32_t j : bucket[(cx + dx) * cells + cy + dy]) {
          if (j > i && std::hypot(x[i] - x[j], y[i] - y[j]) < radius) {
            b.edge(i, j);
          }
        }
      }
    }
  }
  b.values();
  if (greedy) b.greedyIncumbent();
  return b.done();
}

inline double radiusForDegree(int32_t n, double degree) {
  return std::sqrt(degree / (3.141592653589793 * n));
}

// Symmetric random edges with the given mean degree.
inline Instance sparseRandom(int32_t n, int32_t k, double degree,
                             const char* name = "sparse random",
                             bool sortedValues = true, bool greedy = false,
                             uint32_t seed = 12) {
  Builder b(name, n, k, seed);
  const double p = degree / (n - 1);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (b.uniform() < p) b.edge(i, j);
    }
  }
  b.values(sortedValues);
  if (greedy) b.greedyIncumbent();
  return b.done();
}

// Random arcs, each direction on its own.
inline Instance directed(int32_t n, int32_t k, double degree,
                         bool greedy = false, uint32_t seed = 13) {
  Builder b("directed", n, k, seed);
  const double p = degree / (n - 1);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      if (i != j && b.uniform() < p) b.arc(i, j);
    }
  }
  b.values();
  if (greedy) b.greedyIncumbent();
  return b.done();
}

// A side x side grid, numbered row by row.
inline Instance grid(int32_t side, int32_t k) {
  Builder b("grid", side * side, k, 14);
  for (int32_t r = 0; r < side; ++r) {
    for (int32_t c = 0; c < side; ++c) {
      const int32_t i = r * side + c;
      if (c + 1 < side) b.edge(i, i + 1);
      if (r + 1 < side) b.edge(i, i + side);
    }
  }
  return b.values().done();
}

// Cliques of `size` nodes, each joined to the next by one edge, in a ring;
// node numbers dealt round the cliques so that a clique is spread out.
inline Instance ringOfCliques(int32_t cliques, int32_t size, int32_t k,
                              bool greedy = false, uint32_t seed = 15) {
  const int32_t n = cliques * size;
  Builder b("ring of cliques", n, k, seed);
  auto node = [&](int32_t clique, int32_t i) { return i * cliques + clique; };
  for (int32_t c = 0; c < cliques; ++c) {
    for (int32_t i = 0; i < size; ++i) {
      for (int32_t j = i + 1; j < size; ++j) b.edge(node(c, i), node(c, j));
    }
    b.edge(node(c, 0), node((c + 1) % cliques, size - 1));
  }
  b.values();
  if (greedy) b.greedyIncumbent();
  return b.done();
}

// A side x side lattice with its diagonals (a node is joined to the eight
// around it: mean degree about 8), nodes numbered at random.
inline Instance lattice(int32_t side, int32_t k, bool greedy = true) {
  const int32_t n = side * side;
  Builder b("lattice", n, k, 18);
  std::vector<int32_t> label(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) label[i] = i;
  std::shuffle(label.begin(), label.end(), std::mt19937(18));
  auto at = [&](int32_t r, int32_t c) { return label[r * side + c]; };
  for (int32_t r = 0; r < side; ++r) {
    for (int32_t c = 0; c < side; ++c) {
      if (c + 1 < side) b.edge(at(r, c), at(r, c + 1));
      if (r + 1 < side) b.edge(at(r, c), at(r + 1, c));
      if (r + 1 < side && c + 1 < side) b.edge(at(r, c), at(r + 1, c + 1));
      if (r + 1 < side && c > 0) b.edge(at(r, c), at(r + 1, c - 1));
    }
  }
  b.values();
  if (greedy) b.greedyIncumbent();
  return b.done();
}

// Drops every arc at node 1.
inline void isolateNodeOne(Instance& g) {
  g.arcs.erase(std::remove_if(g.arcs.begin(), g.arcs.end(),
                              [](const std::pair<int32_t, int32_t>& a) {
                                return a.first == 0 || a.second == 0;
                              }),
               g.arcs.end());
}

// A random graph in which node 1 has no arcs at all.
inline Instance nodeOneIsolated(int32_t n, int32_t k, double degree) {
  Instance g = sparseRandom(n, k, degree, "node 1 isolated");
  isolateNodeOne(g);
  return g;
}

// Node 1 in a path of k-1 nodes cut off from a random rest.
inline Instance smallComponent(int32_t n, int32_t k, double degree) {
  Builder b("node 1 in small component", n, k, 16);
  std::vector<int32_t> order(n);
  for (int32_t i = 0; i < n; ++i) order[i] = i;
  std::shuffle(order.begin() + 1, order.end(), std::mt19937(16));
  for (int32_t i = 0; i + 1 < k - 1; ++i) b.edge(order[i], order[i + 1]);
  const double p = degree / (n - 1);
  for (int32_t i = k - 1; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (b.uniform() < p) b.edge(order[i], order[j]);
    }
  }
  return b.values().done();
}

// Node 1's one neighbour is the last node, so almost every candidate is
// examined before any connects.
inline Instance lateNeighbour(int32_t n, int32_t k, double degree) {
  Instance g = nodeOneIsolated(n, k, degree);
  g.name = "node 1 joined late";
  g.arcs.emplace_back(0, n - 1);
  g.arcs.emplace_back(n - 1, 0);
  return g;
}

inline Instance unsortedValues(int32_t n, int32_t k, double degree,
                               bool greedy = false, uint32_t seed = 12) {
  return sparseRandom(n, k, degree, "unsorted values", false, greedy, seed);
}

// Node 1's one neighbour is the last node, in a dense random rest: every
// prefix can be joined through that node, so the subtree test runs often
// and seldom finds anything to skip.
inline Instance denseLateNeighbour(int32_t n, int32_t k, double density) {
  Builder b("dense, joined late", n, k, 17);
  for (int32_t i = 1; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (b.uniform() < density) b.edge(i, j);
    }
  }
  b.edge(0, n - 1);
  return b.values().done();
}

}  // namespace bench

#endif
