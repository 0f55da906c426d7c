// Worked cases of the connectivity test and the search, each run against
// every implementation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "implementations.hpp"
#include "test_support.hpp"

namespace {

// Tables of small graphs with worked answers pin down the connectivity test and the search, down
// to the bits of the returned value. The tables number nodes from 1, and indices() converts those
// numbers just before a call. Each parameterised test takes one implementation and runs the whole
// table through it, so a row added to a table is checked against every form listed at the bottom.
// The search takes its incumbent list and value as in-out arguments, so a row states both what
// goes in and what must be left there.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One directed entry of the matrix. It joins from to to only if weight is above zero: 1e-300
// counts, while 0, -0.0, negatives and NaN do not.
struct Arc {
  int32_t from;
  int32_t to;
  double weight;
};

struct ConnectivityCase {
  std::string name;
  int32_t n;
  std::vector<Arc> arcs;
  std::vector<int32_t> members;  // 1-based
  // 1 if member 0 reaches every other member along arcs that stay inside the list, otherwise 0. A
  // repeated member makes it 0, as {1, 2, 2} shows.
  int32_t expected;
};

// Built once and shared by reference, since the test only reads it. The 130-node row uses nodes 70
// and 129 so that a set held in 64-bit words must cross word boundaries.
const std::vector<ConnectivityCase>& connectivityCases() {
  // clang-format off
  static const std::vector<ConnectivityCase> cases = {
      {"single member", 3, {}, {2}, 1},
      {"forward arcs reach all", 4, {{1, 3, 1}, {3, 4, 1}}, {1, 3, 4}, 1},
      {"arcs into node 1 only", 4, {{3, 1, 1}, {4, 3, 1}}, {1, 3, 4}, 0},
      {"path through a non-member", 3, {{1, 2, 1}, {2, 3, 1}}, {1, 3}, 0},
      {"positive diagonal", 3, {{1, 1, 1}, {3, 3, 1}}, {1, 3}, 0},
      {"diagonal beside a real arc", 3, {{1, 1, 5}, {1, 3, 1}}, {1, 3}, 1},
      {"member with arcs out but none in", 3,
       {{1, 2, 1}, {3, 1, 1}, {3, 2, 1}}, {1, 2, 3}, 0},
      {"zero, -0, negative and NaN are no arcs", 3,
       {{1, 2, -1}, {2, 3, kNaN}, {1, 3, -0.0}, {3, 2, 0}}, {1, 2, 3}, 0},
      {"tiny positive entries are arcs", 3, {{1, 2, 1e-300}, {2, 3, 0.5}},
       {1, 2, 3}, 1},
      {"members in any order", 4, {{1, 3, 1}, {3, 4, 1}}, {1, 4, 3}, 1},
      {"chain against member order", 4,
       {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}}, {1, 4, 3, 2}, 1},
      {"start is member 0, not node 1", 4, {{3, 1, 1}, {3, 4, 1}}, {3, 1, 4},
       1},
      {"repeated member", 3, {{1, 2, 1}, {2, 1, 1}}, {1, 2, 2}, 0},
      {"nodes beyond one word", 130, {{1, 70, 1}, {70, 129, 1}},
       {1, 129, 70}, 1},
  };
  // clang-format on
  return cases;
}

class ConnectivityTest : public ::testing::TestWithParam<Implementation> {};

TEST_P(ConnectivityTest, CaseTable) {
  for (const auto& c : connectivityCases()) {
    TestGraph graph(c.n);
    for (const auto& a : c.arcs) graph.arc(a.from, a.to, a.weight);
    const auto members = indices(c.members);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the case name
    // tells which row it was.
    EXPECT_EQ(GetParam().isSubsetConnected(graph.n, graph.matrix.data(),
                                           static_cast<int32_t>(members.size()),
                                           members.data()),
              c.expected)
        << c.name;
  }
}

struct SearchCase {
  std::string name;
  TestGraph graph;
  // Indexed by node, one value for each of the graph's n nodes.
  std::vector<double> values;
  std::vector<int32_t> incumbent;  // 1-based node numbers, k of them
  double incumbentValue;
  double expectedValue;
  std::vector<int32_t> expected;  // 1-based
};

// Both {1,2,5} (6+5+2) and {1,3,4} (6+4+3) are connected and sum to 13, which lets the same graph
// serve the rows on equal sums.
TestGraph exampleGraph() {
  return TestGraph(6).edges({{1, 2}, {1, 3}, {3, 4}, {2, 5}});
}

const std::vector<double> kDescending6 = {6, 5, 4, 3, 2, 1};

// The expected result is what the walk leaves, not always the best group. Lists that start 1..k-1
// are never examined, so with k = 3 the first one tried is {1,3,4}. A list replaces the incumbent
// only if its sum is strictly greater, so a NaN on either side prunes. In the NaN node row,
// {1,3,4} is not connected and {1,3,5} sums to NaN, so {1,3,6} is never reached although it is
// connected.
std::vector<SearchCase> searchCases() {
  // clang-format off
  return {
      {"worked example", exampleGraph(), kDescending6, {1, 2, 5}, 0, 13,
       {1, 3, 4}},
      {"equal sum does not replace", exampleGraph(), kDescending6, {1, 2, 5},
       13, 13, {1, 2, 5}},
      {"NaN incumbent prunes all", exampleGraph(), kDescending6, {1, 2, 5},
       kNaN, kNaN, {1, 2, 5}},
      {"+Inf incumbent prunes all", exampleGraph(), kDescending6, {1, 2, 5},
       kInf, kInf, {1, 2, 5}},
      {"k = 1 examines nothing", exampleGraph(), kDescending6, {1}, -kInf,
       -kInf, {1}},
      {"k = 2 examines nothing", exampleGraph(), kDescending6, {1, 9}, -kInf,
       -kInf, {1, 9}},
      {"path: the first lists are never examined",
       TestGraph(5).edges({{1, 2}, {2, 3}, {3, 4}, {4, 5}}), {5, 4, 3, 2, 1},
       {1, 2, 3}, -kInf, -kInf, {1, 2, 3}},
      {"prefix 1..k-1 never examined", TestGraph(5).edges({{1, 2}, {2, 5}}),
       {5, 4, 3, 2, 1}, {1, 2, 3}, -kInf, -kInf, {1, 2, 3}},
      {"not connected steps the last member",
       TestGraph(6).edges({{1, 3}, {3, 5}}), kDescending6, {1, 2, 3}, 0, 12,
       {1, 3, 5}},
      {"unsorted values stop at the first find",
       TestGraph(6).edges({{1, 3}, {1, 4}, {2, 5}, {4, 5}, {5, 6}}),
       {5, 0, 1, 1, 4, 3}, {1, 2, 3}, -kInf, 7, {1, 3, 4}},
      {"position 0 is never written", exampleGraph(), kDescending6,
       {7, 2, 5}, 0, 13, {7, 3, 4}},
      {"placeholders pass through", exampleGraph(), kDescending6, {0, -3, 99},
       100, 100, {0, -3, 99}},
      {"directed arcs forward", TestGraph(4).arc(1, 3).arc(3, 4), {1, 1, 1, 1},
       {1, 2, 3}, 0, 3, {1, 3, 4}},
      {"directed arcs backward", TestGraph(4).arc(3, 1).arc(4, 3),
       {1, 1, 1, 1}, {1, 2, 3}, 0, 0, {1, 2, 3}},
      {"largest k finds the second list",
       TestGraph(5).edges({{1, 3}, {3, 4}, {4, 5}}), {1, 1, 1, 1, 1},
       {1, 2, 3, 4}, 0, 4, {1, 3, 4, 5}},
      {"largest k never examines 1,2,3,x",
       TestGraph(5).edges({{1, 2}, {2, 3}, {3, 5}}), {1, 1, 1, 1, 1},
       {1, 2, 3, 4}, 0, 0, {1, 2, 3, 4}},
      {"a later equal sum does not replace",
       TestGraph(5).edges({{1, 3}, {1, 5}, {3, 5}, {4, 5}}), {1, 1, 1, 1, 1},
       {1, 2, 3}, -kInf, 3, {1, 3, 5}},
      {"NaN node value prunes its branch",
       TestGraph(6).edges({{1, 3}, {3, 6}}), {6, 5, 4, 3, kNaN, 1},
       {1, 2, 3}, -kInf, -kInf, {1, 2, 3}},
      {"values beyond one word",
       TestGraph(70).edges({{1, 66}, {66, 69}}),
       std::vector<double>(70, 1.0), {1, 2, 3}, 0, 3, {1, 66, 69}},
  };
  // clang-format on
}

class SearchTest : public ::testing::TestWithParam<Implementation> {};

TEST_P(SearchTest, CaseTable) {
  for (const auto& c : searchCases()) {
    // k has no field of its own: the length of the incumbent list sets it.
    const auto k = static_cast<int32_t>(c.incumbent.size());
    // A fresh copy for each row, because the search overwrites the list in place.
    auto members = indices(c.incumbent);
    double value = c.incumbentValue;
    GetParam().searchConnectedSubset(c.graph.n, c.graph.matrix.data(),
                                     c.values.data(), k, members.data(),
                                     &value);
    // Comparing bits lets an expected NaN match, which == never would, and tells +0.0 from -0.0,
    // which == cannot.
    EXPECT_TRUE(sameBits(value, c.expectedValue))
        << c.name << ": value " << value;
    EXPECT_EQ(members, indices(c.expected)) << c.name;
  }
}

TEST_P(SearchTest, SumStartsFromPositiveZero) {
  // 0.0 + -0.0 is +0.0, so a sum of negative zeros is +0.0.
  TestGraph graph = TestGraph(4).edges({{1, 3}, {3, 4}});
  const std::vector<double> values(4, -0.0);
  auto members = indices({1, 2, 3});
  // The incumbent must lie below zero here: a sum of 0 would not replace an incumbent of 0, and
  // the value would come back unwritten.
  double value = -kInf;
  GetParam().searchConnectedSubset(graph.n, graph.matrix.data(), values.data(),
                                   3, members.data(), &value);
  // A sum started from the first member's value instead of 0.0 would end as -0.0, which only a bit
  // comparison catches.
  EXPECT_TRUE(sameBits(value, 0.0));
}

TEST_P(SearchTest, SumIsAddedInMemberOrder) {
  // (0 + 1e16) + 1 + 1 rounds to 1e16; any other order could give 1e16+2.
  TestGraph graph = TestGraph(5).edges({{1, 4}, {4, 5}});
  // Doubles near 1e16 are 2 apart, so each added 1 is a tie that rounds back to 1e16, while adding
  // 1 + 1 first would give 1e16+2.
  const std::vector<double> values = {1e16, 0, 0, 1, 1};
  auto members = indices({1, 2, 3});
  double value = 0;
  GetParam().searchConnectedSubset(graph.n, graph.matrix.data(), values.data(),
                                   3, members.data(), &value);
  EXPECT_TRUE(sameBits(value, (0.0 + 1e16 + 1.0) + 1.0));
  EXPECT_EQ(members, indices({1, 4, 5}));
}

// The lambda names each instance after its implementation; GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllForms, ConnectivityTest,
                         ::testing::Values(kFast, kLiteral),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(AllForms, SearchTest,
                         ::testing::Values(kFast, kRunByRun, kLiteral),
                         [](const auto& info) { return info.param.name; });

}  // namespace
