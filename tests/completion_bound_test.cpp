// The bound on the sums of connected completions: a table of small cases
// whose answer is worked out by hand.
#include "completion_bound.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct BoundCase {
  std::string name;
  int32_t places;
  std::vector<std::pair<int32_t, double>> candidates;  // (layer, value)
  double prefix;
  double incumbent;
  bool mayBeat;
};

std::vector<BoundCase> boundCases() {
  // clang-format off
  return {
      // Limits: at most 2 members at layer >= 1, at most 1 at layer >= 2.
      {"one member beyond layer 1, the other from layer 1",
       2, {{1, 1}, {2, 10}, {2, 9}}, 0, 11, false},
      {"the best list beats a smaller incumbent",
       2, {{1, 1}, {2, 10}, {2, 9}}, 0, 10.5, true},
      {"values at layer 1 may all be taken",
       2, {{1, 7}, {1, 6}, {2, 10}}, 0, 16, true},
      {"the limits nest across layers",
       3, {{1, 1}, {2, 10}, {2, 9}, {3, 8}}, 0, 20, false},
      {"a member at layer 3 needs two below it",
       3, {{1, 1}, {2, 2}, {3, 9}, {3, 8}}, 0, 12, false},
      {"too few candidates for the places: no list",
       3, {{1, 5}, {2, 4}}, 0, -kInf, false},
      {"the prefix counts",
       1, {{1, 2}}, 5, 6.5, true},
      {"an equal sum does not beat (exact integers)",
       1, {{1, 2}}, 5, 7, false},
      {"a NaN node stands in for no other",
       1, {{1, kNaN}, {1, 3}}, 0, 2, true},
      {"a NaN node is no member",
       2, {{1, kNaN}, {1, 3}}, 0, -kInf, false},
      // (0.1 + 0.4) + 0.1 is 0.6, but a list that adds 0.1 before 0.4 sums
      // to 0.6000000000000001, which beats 0.6.
      {"rounding: another order of the same members beats",
       2, {{1, 0.4}, {1, 0.1}}, 0.1, 0.6, true},
      {"rounding: far below the incumbent",
       2, {{1, 0.4}, {1, 0.1}}, 0.1, 0.7, false},
      {"an infinite value: not used",
       1, {{1, kInf}, {1, 1}}, 0, 100, true},
      {"an infinite prefix: not used",
       1, {{1, 1}}, -kInf, 100, true},
  };
  // clang-format on
}

TEST(CompletionBound, CaseTable) {
  zentrova::detail::CompletionBound bound(4);
  for (const auto& c : boundCases()) {
    bound.start(c.places);
    for (const auto& [layer, value] : c.candidates) bound.add(layer, value);
    EXPECT_EQ(bound.mayBeat(c.prefix, c.incumbent), c.mayBeat) << c.name;
  }
}

}  // namespace
