// The worked example through the installed header and library.
#include <cstdio>
#include <vector>
#include <zentrova/search.hpp>

// Runs one search on a small graph and tells through the exit status whether value and members
// both match the expected ones.
int main() {
  const int32_t n = 6;
  std::vector<double> adjacency(n * n, 0.0);
  const int32_t arcs[][2] = {{0, 1}, {0, 2}, {2, 3}, {1, 4}};
  for (const auto& arc : arcs) {
    // Both directions are stored: arc {2, 3} sets entries 2 + 6 * 3 = 20 and 3 + 6 * 2 = 15.
    adjacency[arc[0] + n * arc[1]] = 1.0;
    adjacency[arc[1] + n * arc[0]] = 1.0;
  }
  const std::vector<double> values = {6, 5, 4, 3, 2, 1};
  std::vector<int32_t> members = {0, 1, 4};
  double value = 0.0;
  zentrova::searchConnectedSubset(n, adjacency.data(), values.data(), 3,
                                  members.data(), &value);
  std::printf("best %g, members %d %d %d\n", value, members[0] + 1,
              members[1] + 1, members[2] + 1);
  return value == 13 && members == std::vector<int32_t>{0, 2, 3} ? 0 : 1;
}
