// The best group as zentrova_best.m found it before it had a search of its
// own: the nodes within k-1 arcs of the seed, renumbered seed first and the
// rest by value (highest first, ties by node number), a greedy incumbent
// and the best group the walk never examines, then one walk. Also a search
// of every group, for small graphs. Both over a full n*n matrix of arcs.
#ifndef ZENTROVA_TESTS_WALK_ROUTE_HPP
#define ZENTROVA_TESTS_WALK_ROUTE_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "search.hpp"

namespace route {

struct Group {
  std::vector<int32_t> members;  // ascending; empty when there is none
  double value = -std::numeric_limits<double>::infinity();
};

// Arc m -> v when arcs[v + n*m] is set.
struct Graph {
  int32_t n = 0;
  std::vector<std::uint8_t> arcs;
  bool arc(int32_t from, int32_t to) const {
    return arcs[static_cast<std::size_t>(to) +
                static_cast<std::size_t>(n) * from] != 0;
  }
};

inline double ascendingSum(const std::vector<double>& values,
                           const std::vector<int32_t>& members) {
  double sum = 0.0;
  for (const int32_t v : members) sum += values[v];
  return sum;
}

// Whether members[0] reaches every member through members.
inline bool connected(const Graph& g, const std::vector<int32_t>& members) {
  std::vector<char> reached(members.size(), 0);
  std::vector<std::size_t> queue{0};
  reached[0] = 1;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (std::size_t j = 0; j < members.size(); ++j) {
      if (!reached[j] && g.arc(members[queue[i]], members[j])) {
        reached[j] = 1;
        queue.push_back(j);
      }
    }
  }
  return queue.size() == members.size();
}

// Every k-subset holding the seed, in lexicographic order: the first of
// the largest sum.
inline Group everyGroup(const Graph& g, const std::vector<double>& values,
                        int32_t seed, int32_t k) {
  Group best;
  std::vector<int32_t> others;
  for (int32_t v = 0; v < g.n; ++v) {
    if (v != seed) others.push_back(v);
  }
  if (k < 1 || k > g.n) return best;
  std::vector<int32_t> pick(static_cast<std::size_t>(k - 1));
  for (int32_t i = 0; i < k - 1; ++i) pick[i] = i;
  for (;;) {
    std::vector<int32_t> group{seed};
    for (const int32_t i : pick) group.push_back(others[i]);
    if (connected(g, group)) {
      std::sort(group.begin(), group.end());
      const double value = ascendingSum(values, group);
      if (best.members.empty() || value > best.value ||
          (value == best.value && group < best.members)) {
        best.members = group;
        best.value = value;
      }
    }
    int32_t i = k - 2;
    const auto others_n = static_cast<int32_t>(others.size());
    while (i >= 0 && pick[i] == others_n - (k - 1) + i) --i;
    if (i < 0) break;
    ++pick[i];
    for (int32_t j = i + 1; j < k - 1; ++j) pick[j] = pick[j - 1] + 1;
  }
  return best;
}

inline std::vector<int32_t> within(const Graph& g, int32_t seed, int32_t hops) {
  std::vector<int32_t> depth(static_cast<std::size_t>(g.n), -1);
  std::vector<int32_t> queue{seed};
  depth[seed] = 0;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const int32_t v = queue[i];
    if (depth[v] == hops) continue;
    for (int32_t w = 0; w < g.n; ++w) {
      if (depth[w] < 0 && g.arc(v, w)) {
        depth[w] = depth[v] + 1;
        queue.push_back(w);
      }
    }
  }
  std::sort(queue.begin(), queue.end());
  return queue;
}

inline Group walkRoute(const Graph& g, const std::vector<double>& values,
                       int32_t seed, int32_t k) {
  Group result;
  const std::vector<int32_t> near = within(g, seed, k - 1);
  const auto m = static_cast<int32_t>(near.size());
  if (m < k) return result;
  std::vector<int32_t> order{seed};
  for (const int32_t v : near) {
    if (v != seed) order.push_back(v);
  }
  std::stable_sort(order.begin() + 1, order.end(),
                   [&](int32_t a, int32_t b) { return values[a] > values[b]; });
  std::vector<int32_t> found;
  if (m == k) {
    found.resize(static_cast<std::size_t>(k));
    for (int32_t i = 0; i < k; ++i) found[i] = i;
  } else if (k <= 2) {
    found = k == 1 ? std::vector<int32_t>{0} : std::vector<int32_t>{0, 1};
  } else {
    Graph local;
    local.n = m;
    local.arcs.assign(static_cast<std::size_t>(m) * m, 0);
    std::vector<double> matrix(local.arcs.size(), 0.0);
    std::vector<double> localValues(static_cast<std::size_t>(m));
    for (int32_t a = 0; a < m; ++a) {
      localValues[a] = values[order[a]];
      for (int32_t b = 0; b < m; ++b) {
        const std::size_t p =
            static_cast<std::size_t>(b) + static_cast<std::size_t>(m) * a;
        local.arcs[p] = g.arc(order[a], order[b]) ? 1 : 0;
        matrix[p] = local.arcs[p];
      }
    }
    // Greedy: each time the lowest-numbered node an arc leads to.
    std::vector<int32_t> incumbent{0};
    std::vector<char> taken(static_cast<std::size_t>(m), 0);
    taken[0] = 1;
    while (static_cast<int32_t>(incumbent.size()) < k) {
      int32_t next = m;
      for (const int32_t from : incumbent) {
        for (int32_t to = 0; to < m; ++to) {
          if (!taken[to] && local.arc(from, to)) next = std::min(next, to);
        }
      }
      taken[next] = 1;
      incumbent.push_back(next);
    }
    std::sort(incumbent.begin(), incumbent.end());
    // The first connected {0..k-2, x}, x >= k-1: the best the walk skips.
    for (int32_t x = k - 1; x < m; ++x) {
      std::vector<int32_t> head(static_cast<std::size_t>(k));
      for (int32_t i = 0; i < k - 1; ++i) head[i] = i;
      head[k - 1] = x;
      if (connected(local, head)) {
        if (ascendingSum(localValues, head) >
            ascendingSum(localValues, incumbent)) {
          incumbent = head;
        }
        break;
      }
    }
    double value = ascendingSum(localValues, incumbent);
    found = incumbent;
    zentrova::searchConnectedSubset(m, matrix.data(), localValues.data(), k,
                                    found.data(), &value);
  }
  for (const int32_t i : found) result.members.push_back(order[i]);
  std::sort(result.members.begin(), result.members.end());
  result.value = ascendingSum(values, result.members);
  return result;
}

}  // namespace route

#endif  // ZENTROVA_TESTS_WALK_ROUTE_HPP
