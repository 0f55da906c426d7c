// Benchmark inputs like real networks with hubs: power-law graphs, a
// directed one, Hamming graphs (word-ladder-like), the large
// synthetic cases and a gene network read from a file. Each graph is made
// once, then numbered for a call as a caller would: the seed (a hub, a node
// of median degree or a random node) becomes node 1, the other nodes follow
// by value, highest first, and the incumbent is grown greedily from node 1.
#ifndef ZENTROVA_BENCH_HUB_FAMILIES_HPP
#define ZENTROVA_BENCH_HUB_FAMILIES_HPP

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "families.hpp"

namespace bench {

// A graph before it is numbered for a call: arcs without loops or repeats.
struct Network {
  std::string name;
  int32_t n = 0;
  std::vector<std::pair<int32_t, int32_t>> arcs;  // (from, to)
  std::vector<double> scores;  // when set, the values a call's scores take

  void edge(int32_t a, int32_t b) {
    arcs.emplace_back(a, b);
    arcs.emplace_back(b, a);
  }
  Network& finish() {
    arcs.erase(std::remove_if(arcs.begin(), arcs.end(),
                              [](const std::pair<int32_t, int32_t>& a) {
                                return a.first == a.second;
                              }),
               arcs.end());
    std::sort(arcs.begin(), arcs.end());
    arcs.erase(std::unique(arcs.begin(), arcs.end()), arcs.end());
    return *this;
  }
  std::vector<int32_t> outDegrees() const {
    std::vector<int32_t> degree(static_cast<std::size_t>(n), 0);
    for (const auto& a : arcs) ++degree[a.first];
    return degree;
  }
};

// Expected degrees falling off as (i + offset)^(-1/(exponent-1)), scaled
// to the mean degree: the degree distribution's tail has that exponent.
inline std::vector<double> powerLawWeights(int32_t n, double meanDegree,
                                           double exponent, double offset) {
  std::vector<double> w(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    w[i] = std::pow(i + offset, -1.0 / (exponent - 1.0));
  }
  const double scale =
      meanDegree * n / std::accumulate(w.begin(), w.end(), 0.0);
  for (double& x : w) x *= scale;
  return w;
}

// Chung-Lu: nodes i and j joined with probability min(1, w_i w_j / sum w).
// Directed: an arc i -> j with that probability, each direction drawn on
// its own, so hubs have many arcs both ways.
inline Network chungLu(const char* name, int32_t n, double meanDegree,
                       double exponent, double offset, uint32_t seed,
                       bool directed = false) {
  const auto w = powerLawWeights(n, meanDegree, exponent, offset);
  const double total = std::accumulate(w.begin(), w.end(), 0.0);
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform;
  Network g{name, n, {}, {}};
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = directed ? 0 : i + 1; j < n; ++j) {
      if (i == j || !(uniform(random) < w[i] * w[j] / total)) continue;
      if (directed) {
        g.arcs.emplace_back(i, j);
      } else {
        g.edge(i, j);
      }
    }
  }
  return g.finish();
}

// Preferential attachment (Barabasi-Albert): each new node joins `links`
// distinct earlier nodes, each chosen with probability in proportion to its
// degree; the first links + 1 nodes form a clique. Mean degree about
// 2 * links; node 0 is usually the biggest hub.
inline Network preferentialAttachment(const char* name, int32_t n,
                                      int32_t links, uint32_t seed) {
  std::mt19937 random(seed);
  Network g{name, n, {}, {}};
  std::vector<int32_t> ends;  // every edge's two ends: degree-weighted
  for (int32_t i = 0; i <= links; ++i) {
    for (int32_t j = 0; j < i; ++j) {
      g.edge(i, j);
      ends.push_back(i);
      ends.push_back(j);
    }
  }
  std::vector<int32_t> chosen;
  for (int32_t v = links + 1; v < n; ++v) {
    chosen.clear();
    while (static_cast<int32_t>(chosen.size()) < links) {
      const int32_t u = ends[std::uniform_int_distribution<std::size_t>(
          0, ends.size() - 1)(random)];
      if (std::find(chosen.begin(), chosen.end(), u) == chosen.end()) {
        chosen.push_back(u);
      }
    }
    for (int32_t u : chosen) {
      g.edge(v, u);
      ends.push_back(v);
      ends.push_back(u);
    }
  }
  return g.finish();
}

// Symmetric random edges (Erdos-Renyi) with the given mean degree.
inline Network randomEdges(const char* name, int32_t n, double meanDegree,
                           uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform;
  const double p = meanDegree / (n - 1);
  Network g{name, n, {}, {}};
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (uniform(random) < p) g.edge(i, j);
    }
  }
  return g.finish();
}

// Distinct random strings of `length` letters, each letter drawn with the
// given weights (common letters make the strings made of them common, and
// so hubs), joined when they differ in exactly one place: a word-ladder
// graph.
inline Network hamming(const char* name, int32_t strings, int32_t length,
                       const std::vector<double>& letterWeights,
                       uint32_t seed) {
  const auto alphabet = static_cast<int64_t>(letterWeights.size());
  std::mt19937 random(seed);
  std::discrete_distribution<int32_t> letter(letterWeights.begin(),
                                             letterWeights.end());
  std::unordered_map<int64_t, int32_t> index;  // string in base alphabet
  std::vector<int64_t> code;
  int64_t space = 1;
  for (int32_t p = 0; p < length; ++p) space *= alphabet;
  while (static_cast<int32_t>(code.size()) <
         std::min<int64_t>(strings, space)) {
    int64_t c = 0;
    for (int32_t p = 0; p < length; ++p) c = c * alphabet + letter(random);
    if (index.emplace(c, static_cast<int32_t>(code.size())).second) {
      code.push_back(c);
    }
  }
  Network g{name, static_cast<int32_t>(code.size()), {}, {}};
  for (int32_t v = 0; v < g.n; ++v) {
    int64_t place = 1;
    for (int32_t p = 0; p < length; ++p, place *= alphabet) {
      const int64_t own = code[v] / place % alphabet;
      for (int64_t other = 0; other < alphabet; ++other) {
        if (other == own) continue;
        const auto found = index.find(code[v] + (other - own) * place);
        if (found != index.end()) g.arcs.emplace_back(v, found->second);
      }
    }
  }
  return g.finish();
}

// A star on n nodes whose hub is node `hub`.
inline Network star(const char* name, int32_t n, int32_t hub) {
  Network g{name, n, {}, {}};
  for (int32_t v = 0; v < n; ++v) {
    if (v != hub) g.edge(hub, v);
  }
  return g.finish();
}

// A star whose hub's score is the one of rank `hubRank` among the others
// (rank 0 the highest), so that numbered by score it lands about there.
inline Network starWithHubAt(const char* name, int32_t n, int32_t hubRank,
                             uint32_t seed) {
  Network g = star(name, n, 0);
  std::mt19937 random(seed);
  g.scores.resize(static_cast<std::size_t>(n));
  for (double& x : g.scores) {
    x = std::round(std::uniform_real_distribution<double>()(random) * 1000.0) /
        8.0;
  }
  std::vector<double> others(g.scores.begin() + 1, g.scores.end());
  std::nth_element(others.begin(), others.begin() + hubRank, others.end(),
                   std::greater<>());
  g.scores[0] = others[hubRank];
  return g;
}

// A cycle through nodes 0..n-1 in order.
inline Network cycle(const char* name, int32_t n) {
  Network g{name, n, {}, {}};
  for (int32_t v = 0; v < n; ++v) g.edge(v, (v + 1) % n);
  return g.finish();
}

// A rows x columns grid with its diagonals (each node joined to the eight
// around it).
inline Network latticeNetwork(const char* name, int32_t rows, int32_t columns) {
  Network g{name, rows * columns, {}, {}};
  auto at = [columns](int32_t r, int32_t c) { return r * columns + c; };
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      if (c + 1 < columns) g.edge(at(r, c), at(r, c + 1));
      if (r + 1 < rows) g.edge(at(r, c), at(r + 1, c));
      if (r + 1 < rows && c + 1 < columns) g.edge(at(r, c), at(r + 1, c + 1));
      if (r + 1 < rows && c > 0) g.edge(at(r, c), at(r + 1, c - 1));
    }
  }
  return g.finish();
}

// An undirected edge list, one "name name [weight]" per line (the format
// of the WormNet gene network and of the internet routes), lines that
// begin with '#' left out; a directed list (the drug users') read so comes
// out symmetric. An empty network when the file cannot be read.
inline Network readEdgeList(const char* name, const std::string& path) {
  Network g{name, 0, {}, {}};
  std::ifstream file(path);
  std::unordered_map<std::string, int32_t> index;
  auto node = [&](const std::string& label) {
    return index.emplace(label, static_cast<int32_t>(index.size()))
        .first->second;
  };
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line[0] == '#') continue;
    std::istringstream fields(line);
    std::string a, b;
    if (fields >> a >> b) g.edge(node(a), node(b));
  }
  g.n = static_cast<int32_t>(index.size());
  return g.finish();
}

enum class SeedKind { Hub, Median, Random };
enum class ValueKind { Scores, Degree };

inline const char* seedName(SeedKind s) {
  return s == SeedKind::Hub      ? "hub"
         : s == SeedKind::Median ? "median"
                                 : "random";
}
inline const char* valueName(ValueKind v) {
  return v == ValueKind::Scores ? "scores" : "degree";
}

// The highest out-degree node (the first of equals), the node in the middle
// of the order by out-degree, or a random node with out-arcs.
inline int32_t pickSeed(const std::vector<int32_t>& degree, SeedKind kind,
                        std::mt19937& random) {
  const auto n = static_cast<int32_t>(degree.size());
  if (kind == SeedKind::Hub) {
    return static_cast<int32_t>(std::max_element(degree.begin(), degree.end()) -
                                degree.begin());
  }
  std::vector<int32_t> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  if (kind == SeedKind::Median) {
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return degree[a] < degree[b];
    });
    return order[n / 2];
  }
  order.erase(std::remove_if(order.begin(), order.end(),
                             [&](int32_t v) { return degree[v] == 0; }),
              order.end());
  if (order.empty()) return 0;
  return order[std::uniform_int_distribution<std::size_t>(
      0, order.size() - 1)(random)];
}

// The call a caller would make on `g` with k members: values (random
// scores in [0, 125] in steps of 1/8 unless the network has its own, or
// out-degrees, full of ties), the
// seed as node 1, the rest numbered by value, highest first (ties by the
// earlier number), and a greedy incumbent.
inline Instance numberedFor(const Network& g, SeedKind seedKind,
                            ValueKind valueKind, int32_t k, uint32_t seed) {
  std::mt19937 random(seed);
  const auto degree = g.outDegrees();
  std::vector<double> value(static_cast<std::size_t>(g.n));
  for (int32_t v = 0; v < g.n; ++v) {
    const double score =
        std::round(std::uniform_real_distribution<double>()(random) * 1000.0) /
        8.0;
    value[v] = valueKind == ValueKind::Degree ? degree[v]
               : g.scores.empty()             ? score
                                              : g.scores[v];
  }
  const int32_t first = pickSeed(degree, seedKind, random);
  std::vector<int32_t> order(static_cast<std::size_t>(g.n));
  std::iota(order.begin(), order.end(), 0);
  std::swap(order[0], order[first]);
  std::sort(order.begin() + 1, order.end(), [&](int32_t a, int32_t b) {
    return value[a] > value[b] || (value[a] == value[b] && a < b);
  });
  std::vector<int32_t> number(static_cast<std::size_t>(g.n));
  for (int32_t i = 0; i < g.n; ++i) number[order[i]] = i;

  Instance call;
  call.name = g.name;
  call.n = g.n;
  call.k = k;
  call.arcs.reserve(g.arcs.size());
  for (const auto& a : g.arcs) {
    call.arcs.emplace_back(number[a.first], number[a.second]);
  }
  call.values.resize(static_cast<std::size_t>(g.n));
  for (int32_t i = 0; i < g.n; ++i) call.values[i] = value[order[i]];
  call.members.resize(static_cast<std::size_t>(k));
  std::iota(call.members.begin(), call.members.end(), 0);
  growGreedyIncumbent(call);
  return call;
}

}  // namespace bench

#endif
