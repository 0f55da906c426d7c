// The test that a subtree of the walk can never be joined, on small graphs
// whose answer is known, and the walk's use of it on a fixture whose work
// is counted by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "arcs.hpp"
#include "layered_reach.hpp"
#include "prefix_reach.hpp"
#include "search_forms.hpp"
#include "test_support.hpp"

namespace {

using zentrova::detail::FullArcs;
using zentrova::detail::OutRows;

struct JoinCase {
  std::string name;
  TestGraph graph;
  std::vector<int32_t> kept;  // 1-based, increasing, node 1 first
  int32_t budget;
  bool neverJoins;
};

std::vector<JoinCase> joinCases() {
  // clang-format off
  return {
      {"kept members joined among themselves",
       TestGraph(8).edges({{1, 2}}), {1, 2}, 0, false},
      {"one node above the kept within budget",
       TestGraph(8).edges({{1, 6}, {6, 3}}), {1, 3}, 1, false},
      {"path longer than the budget",
       TestGraph(8).edges({{1, 6}, {6, 7}, {7, 3}}), {1, 3}, 1, true},
      {"path exactly the budget",
       TestGraph(8).edges({{1, 6}, {6, 7}, {7, 3}}), {1, 3}, 2, false},
      {"only through a node below the last kept",
       TestGraph(8).edges({{1, 2}, {2, 3}}), {1, 3}, 5, true},
      {"arcs followed in their direction",
       TestGraph(8).arc(1, 6).arc(6, 3), {1, 3}, 1, false},
      {"arcs against their direction do not count",
       TestGraph(8).arc(3, 6).arc(6, 1), {1, 3}, 1, true},
      {"every kept member must be reached",
       TestGraph(8).edges({{1, 6}, {6, 3}}), {1, 3, 4}, 3, true},
      {"a kept member through another reached late",
       TestGraph(8).edges({{1, 6}, {6, 3}, {3, 4}}), {1, 3, 4}, 1, false},
      {"nodes above the kept add up along a path",
       TestGraph(8).edges({{1, 6}, {6, 3}, {3, 7}, {7, 4}}), {1, 3, 4}, 1,
       true},
      {"nodes above the kept within budget along a path",
       TestGraph(8).edges({{1, 6}, {6, 3}, {3, 7}, {7, 4}}), {1, 3, 4}, 2,
       false},
      {"beyond one word, above",
       TestGraph(130).edges({{1, 100}, {100, 70}}), {1, 70}, 1, false},
      {"beyond one word, below",
       TestGraph(130).edges({{1, 65}, {65, 70}}), {1, 70}, 3, true},
  };
  // clang-format on
}

// Counts work and never stops.
struct Tally {
  int64_t steps = 0;
  void add(int64_t more) { steps += more; }
  bool spent() const { return false; }
};

TEST(LayeredReach, JoinCaseTable) {
  using Rows = OutRows<FullArcs<double>>;
  for (const auto& c : joinCases()) {
    const FullArcs<double> arcs(c.graph.n, c.graph.matrix.data());
    Rows rows(arcs);
    const std::vector<int32_t> kept = indices(c.kept);
    const auto count = static_cast<int32_t>(kept.size());
    // The kept members reached through the kept alone, as the walk has them.
    zentrova::detail::PrefixReach<Rows> reach(count);
    reach.reset(rows.row(kept[0]));
    Tally tally;
    reach.extendTo(count, kept.data(), rows, tally);
    zentrova::detail::LayeredReach<Rows> test(c.graph.n, count + c.budget);
    const auto verdict = test.settle(
        rows, kept.data(), count, kept[count - 1] + 1, reach.order(),
        reach.count(count), c.budget, nullptr, tally);
    EXPECT_EQ(verdict == zentrova::detail::Verdict::NeverJoined, c.neverJoins)
        << c.name;
  }
}

// The bound on sums through the corridor: kept members 1 and 3, node 3
// reached only along 1->6->3 (directed), nodes 4 and 5 one arc from node
// 1 and leading nowhere; two places above node 3. Every list that joins
// node 3 holds node 6, so its sum is at most 0.1 + 0.15 + 0.2 = 0.45,
// below the 0.1 + 0.2 + 0.19 that the layers alone allow.
struct SumCase {
  std::string name;
  double node5;  // node 5's value; a NaN node 5 also leads to node 3
  double incumbent;
  zentrova::detail::Verdict verdict;
};

std::vector<SumCase> sumCases() {
  using zentrova::detail::Verdict;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // clang-format off
  return {
      {"only lists through node 6 join node 3", 0.19, 0.47, Verdict::NeverBeats},
      {"the best list through node 6 beats", 0.19, 0.44, Verdict::Maybe},
      // The bound adds (0.1 + 0.15) + 0.2 = 0.45; the list {1,3,4,6} adds
      // (0.1 + 0.2) + 0.15 = 0.45000000000000007, which beats 0.45.
      {"rounding: the list's own order beats the bound", 0.19, 0.45,
       Verdict::Maybe},
      {"a NaN node on the way stands in for node 6", nan, 0.44, Verdict::Maybe},
  };
  // clang-format on
}

TEST(LayeredReach, CorridorSumTable) {
  using Rows = OutRows<FullArcs<double>>;
  for (const auto& c : sumCases()) {
    TestGraph graph = TestGraph(8).arc(1, 4).arc(1, 5).arc(1, 6).arc(6, 3);
    if (std::isnan(c.node5)) graph.arc(5, 3);
    std::vector<double> values = {0.1, 0.0, 0.0, 0.2, c.node5, 0.15, 0.0, 0.0};
    const FullArcs<double> arcs(graph.n, graph.matrix.data());
    Rows rows(arcs);
    const std::vector<int32_t> kept = indices({1, 3});
    zentrova::detail::PrefixReach<Rows> reach(2);
    reach.reset(rows.row(kept[0]));
    Tally tally;
    reach.extendTo(2, kept.data(), rows, tally);
    const double prefix = (0.0 + values[0]) + values[2];
    const zentrova::detail::SumTarget target{values.data(), prefix,
                                             c.incumbent};
    zentrova::detail::LayeredReach<Rows> test(graph.n, 4);
    const auto verdict = test.settle(rows, kept.data(), 2, 3, reach.order(),
                                     reach.count(2), 2, &target, tally);
    EXPECT_EQ(verdict, c.verdict) << c.name;
  }
}

// Nine nodes: 1 joined to 3, 4 and 5, and to 2 only along 1-7-8-9-2; node 6
// alone (outside every connected group); every value 1. Traced by hand,
// k = 5, from an incumbent of -Inf:
//   {1,2,3,5,6}: node 2 needs 7, 8 and 9, three nodes at or above 5 where
//   two places are left: the rest of the lists that keep {1,2,3} is
//   skipped (the runs up to {1,2,3,8,9});
//   {1,2,4,5,6} and {1,2,5,6,7}: likewise, their subtrees skipped;
//   {1,2,6,7,8}: node 6 lies outside the ball, subtree skipped;
//   {1,2,7,8,9} is connected and becomes the incumbent (a run);
//   {1,3,4,5,6} has an equal sum, is pruned (a run), and the walk ends.
// Run by run, the three subtrees take 4, 3 and 2 runs instead.
TEST(SubtreeSkip, FixtureCountedByHand) {
  TestGraph graph = TestGraph(9).edges(
      {{1, 3}, {1, 4}, {1, 5}, {1, 7}, {7, 8}, {8, 9}, {9, 2}});
  const std::vector<double> values(9, 1.0);
  for (auto form : {zentrova::detail::WalkForm::Skipping,
                    zentrova::detail::WalkForm::RunByRun}) {
    std::vector<int32_t> members(5, 0);
    double value = -std::numeric_limits<double>::infinity();
    zentrova::detail::WalkCounters counters;
    zentrova::detail::searchInForm(
        graph.n, zentrova::Adjacency::doubles(graph.matrix.data()),
        values.data(), 5, members.data(), &value, nullptr, form, &counters);
    EXPECT_EQ(value, 5.0);
    EXPECT_EQ(members, indices({1, 2, 7, 8, 9}));
    if (form == zentrova::detail::WalkForm::Skipping) {
      EXPECT_EQ(counters.runs, 2);
      EXPECT_EQ(counters.subtreesSkipped, 4);
      EXPECT_GT(counters.testWork, 0);
    } else {
      EXPECT_EQ(counters.runs, 15);
      EXPECT_EQ(counters.subtreesSkipped, 0);
      EXPECT_EQ(counters.testWork, 0);
    }
  }
}

}  // namespace
