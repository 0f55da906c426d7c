// Helpers shared by the C++ tests: bit-exact comparison of search outcomes,
// and test graphs with 1-based node numbers, as the host sees them.
#ifndef ZENTROVA_TESTS_TEST_SUPPORT_HPP
#define ZENTROVA_TESTS_TEST_SUPPORT_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// Equal to the bit: tells -0 from +0, and one NaN from another.
inline bool sameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A matrix of `rows` rows in compressed sparse columns, from entries in
// column-major order; zeros (and -0) are not stored, as in the hosts.
struct Csc {
  Csc(const std::vector<double>& flat, std::size_t rows) : rows(rows) {
    const std::size_t columns = (flat.size() + rows - 1) / rows;
    starts.push_back(0);
    for (std::size_t c = 0; c < columns; ++c) {
      for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t p = c * rows + r;
        if (p < flat.size() && flat[p] != 0.0) {
          indices.push_back(r);
          entries.push_back(flat[p]);
          logicals.push_back(1);
        }
      }
      starts.push_back(indices.size());
    }
  }
  std::size_t rows;
  std::vector<std::size_t> starts;
  std::vector<std::size_t> indices;
  std::vector<double> entries;
  std::vector<std::uint8_t> logicals;
};

// A search's final incumbent.
struct Outcome {
  double value;
  std::vector<int32_t> members;
  bool operator==(const Outcome& o) const {
    return sameBits(value, o.value) && members == o.members;
  }
};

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
