// Benchmark inputs: seeded graph families with node values and an
// incumbent, as callers pass them.
#ifndef ZENTROVA_BENCH_FAMILIES_HPP
#define ZENTROVA_BENCH_FAMILIES_HPP

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace bench {

struct Instance {
  std::string name;
  int32_t n = 0;
  int32_t k = 0;
  std::vector<double> matrix;
  std::vector<double> values;
  std::vector<int32_t> members;
  double value = -std::numeric_limits<double>::infinity();
};

class Builder {
 public:
  Builder(std::string name, int32_t n, int32_t k, uint32_t seed)
      : random_(seed) {
    instance_.name = std::move(name);
    instance_.n = n;
    instance_.k = k;
    instance_.matrix.assign(static_cast<std::size_t>(n) * n, 0.0);
    instance_.members.resize(static_cast<std::size_t>(k));
    for (int32_t i = 0; i < k; ++i) instance_.members[i] = i;
  }

  double uniform() { return std::uniform_real_distribution<double>()(random_); }
  void arc(int32_t from, int32_t to) {
    instance_.matrix[to + static_cast<std::size_t>(instance_.n) * from] = 1.0;
  }
  void edge(int32_t a, int32_t b) {
    arc(a, b);
    arc(b, a);
  }
  // Random values in [0, 1), non-increasing from node 1 on unless unsorted.
  Builder& values(bool sorted = true) {
    auto& v = instance_.values;
    v.resize(static_cast<std::size_t>(instance_.n));
    for (auto& x : v) x = std::round(uniform() * 1000.0) / 8.0;
    if (sorted) std::sort(v.begin() + 1, v.end(), std::greater<>());
    return *this;
  }
  Instance done() { return instance_; }

 private:
  std::mt19937 random_;
  Instance instance_;
};

// Nodes at random points of the unit square, joined when close.
inline Instance randomGeometric(int32_t n, int32_t k, double radius) {
  Builder b("random geometric", n, k, 11);
  std::vector<double> x(n), y(n);
  for (int32_t i = 0; i < n; ++i) {
    x[i] = b.uniform();
    y[i] = b.uniform();
  }
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (std::hypot(x[i] - x[j], y[i] - y[j]) < radius) b.edge(i, j);
    }
  }
  return b.values().done();
}

// Symmetric random edges with the given mean degree.
inline Instance sparseRandom(int32_t n, int32_t k, double degree,
                             const char* name = "sparse random",
                             bool sortedValues = true) {
  Builder b(name, n, k, 12);
  const double p = degree / (n - 1);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (b.uniform() < p) b.edge(i, j);
    }
  }
  return b.values(sortedValues).done();
}

// Random arcs, each direction on its own.
inline Instance directed(int32_t n, int32_t k, double degree) {
  Builder b("directed", n, k, 13);
  const double p = degree / (n - 1);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      if (i != j && b.uniform() < p) b.arc(i, j);
    }
  }
  return b.values().done();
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
inline Instance ringOfCliques(int32_t cliques, int32_t size, int32_t k) {
  const int32_t n = cliques * size;
  Builder b("ring of cliques", n, k, 15);
  auto node = [&](int32_t clique, int32_t i) { return i * cliques + clique; };
  for (int32_t c = 0; c < cliques; ++c) {
    for (int32_t i = 0; i < size; ++i) {
      for (int32_t j = i + 1; j < size; ++j) b.edge(node(c, i), node(c, j));
    }
    b.edge(node(c, 0), node((c + 1) % cliques, size - 1));
  }
  return b.values().done();
}

// A random graph in which node 1 has no arcs at all.
inline Instance nodeOneIsolated(int32_t n, int32_t k, double degree) {
  Instance g = sparseRandom(n, k, degree, "node 1 isolated");
  for (int32_t i = 0; i < n; ++i) {
    g.matrix[i] = 0.0;
    g.matrix[static_cast<std::size_t>(n) * i] = 0.0;
  }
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
  g.matrix[(n - 1) + static_cast<std::size_t>(n) * 0] = 1.0;
  g.matrix[0 + static_cast<std::size_t>(n) * (n - 1)] = 1.0;
  return g;
}

inline Instance unsortedValues(int32_t n, int32_t k, double degree) {
  return sparseRandom(n, k, degree, "unsorted values", false);
}

}  // namespace bench

#endif
