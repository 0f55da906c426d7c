// Small helpers for building test graphs with 1-based node numbers, as the
// host sees them.
#ifndef ZENTROVA_TESTS_TEST_GRAPHS_HPP
#define ZENTROVA_TESTS_TEST_GRAPHS_HPP

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct TestGraph {
  explicit TestGraph(int32_t nodes)
      : n(nodes), matrix(static_cast<std::size_t>(nodes) * nodes, 0.0) {}

  double& entry(int32_t row, int32_t column) {
    return matrix[static_cast<std::size_t>(row - 1) +
                  static_cast<std::size_t>(n) * (column - 1)];
  }
  // An arc from node `from` to node `to`: the entry at row to, column from.
  TestGraph& arc(int32_t from, int32_t to, double weight = 1.0) {
    entry(to, from) = weight;
    return *this;
  }
  TestGraph& edge(int32_t a, int32_t b) { return arc(a, b).arc(b, a); }
  TestGraph& edges(std::initializer_list<std::pair<int32_t, int32_t>> list) {
    for (const auto& e : list) edge(e.first, e.second);
    return *this;
  }

  int32_t n;
  std::vector<double> matrix;
};

// 1-based node numbers to 0-based node indices.
inline std::vector<int32_t> indices(std::vector<int32_t> numbers) {
  for (auto& number : numbers) number -= 1;
  return numbers;
}

#endif
