// The test that a subtree of the walk can never be joined, on small graphs
// whose answer is known and under every limit on its work, the walk's use of
// it on a fixture whose work is counted by hand, and a member's pass over the
// nodes it cannot take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "arcs.hpp"
#include "hop_ball.hpp"
#include "layered_reach.hpp"
#include "member_passes.hpp"
#include "prefix_reach.hpp"
#include "search_forms.hpp"
#include "test_support.hpp"
#include "work_meter.hpp"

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
  static bool affords(int64_t) { return true; }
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

// An answer given a limit: within it, the answer without a limit, at the
// same cost; past it (spent), Maybe or that same answer, never another. The
// ways to the last kept member likewise: found in full, or not at all. Random
// graphs with a hub, whose long row an answer reaches early, and random
// prefixes; every limit up to what the whole answer costs.
template <class Rows>
void expectAnswersWithinLimits(Rows& rows, std::mt19937& random,
                               const std::vector<double>& values) {
  using zentrova::detail::AnswerBudget;
  using zentrova::detail::Verdict;
  using zentrova::detail::WorkMeter;
  const int32_t n = rows.nodeCount();
  std::uniform_int_distribution<int32_t> node(1, n - 1);
  std::vector<int32_t> kept = {0};
  const int32_t keptCount =
      std::uniform_int_distribution<int32_t>(2, 4)(random);
  while (static_cast<int32_t>(kept.size()) < keptCount) {
    const int32_t v = node(random);
    if (v < n - 6 && std::find(kept.begin(), kept.end(), v) == kept.end()) {
      kept.push_back(v);
    }
  }
  std::sort(kept.begin(), kept.end());
  const int32_t places = std::uniform_int_distribution<int32_t>(1, 4)(random);
  zentrova::detail::PrefixReach<Rows> reach(keptCount);
  reach.reset(rows.row(kept[0]));
  Tally tally;
  reach.extendTo(keptCount, kept.data(), rows, tally);
  double prefix = 0.0;
  for (const int32_t v : kept) prefix += values[v];
  const double incumbent =
      prefix + std::uniform_real_distribution<double>(0.0, 3.0)(random);
  const zentrova::detail::SumTarget target{values.data(), prefix, incumbent};
  const bool withTarget = random() % 2 == 0;
  zentrova::detail::LayeredReach<Rows> test(n, keptCount + places + 1);
  auto answer = [&](AnswerBudget& budget) {
    return test.settle(rows, kept.data(), keptCount, kept.back() + 1,
                       reach.order(), reach.count(keptCount), places,
                       withTarget ? &target : nullptr, budget);
  };
  std::vector<int32_t> ways;
  auto findWays = [&](AnswerBudget& budget) {
    return test.findWaysTo(rows, kept.data(), keptCount, kept.back() + 1,
                           reach.order(), reach.count(keptCount), places,
                           keptCount - 1, budget, ways);
  };
  WorkMeter meter(nullptr);
  const int64_t unlimited = std::numeric_limits<int64_t>::max() / 2;
  AnswerBudget whole(meter, unlimited);
  const Verdict full = answer(whole);
  ASSERT_FALSE(whole.spent());
  AnswerBudget wholeWays(meter, unlimited);
  ASSERT_TRUE(findWays(wholeWays));
  const std::vector<int32_t> allWays = ways;
  for (int64_t limit = 0; limit <= whole.work(); ++limit) {
    AnswerBudget budget(meter, limit);
    const Verdict verdict = answer(budget);
    if (budget.spent()) {
      EXPECT_TRUE(verdict == Verdict::Maybe || verdict == full)
          << "limit " << limit;
      EXPECT_GT(budget.least(), limit);
    } else {
      EXPECT_EQ(verdict, full) << "limit " << limit;
      EXPECT_EQ(budget.work(), whole.work()) << "limit " << limit;
    }
  }
  for (int64_t limit = 0; limit <= wholeWays.work(); ++limit) {
    AnswerBudget budget(meter, limit);
    if (findWays(budget)) {
      EXPECT_EQ(ways, allWays) << "limit " << limit;
    } else {
      EXPECT_TRUE(budget.spent()) << "limit " << limit;
    }
  }
}

TEST(LayeredReach, AnswersWithinLimits) {
  std::mt19937 random(61);
  for (int round = 0; round < 300; ++round) {
    const int32_t n = 30 + static_cast<int32_t>(random() % 40);
    const double density = 0.02 + 0.1 * (random() % 4);
    TestGraph graph(n);
    std::bernoulli_distribution arc(density);
    const int32_t hub = 1 + static_cast<int32_t>(random() % n);
    for (int32_t a = 1; a <= n; ++a) {
      for (int32_t b = 1; b <= n; ++b) {
        if (a != b && (arc(random) || (a == hub && random() % 2 == 0))) {
          graph.arc(a, b);
        }
      }
    }
    std::vector<double> values(static_cast<std::size_t>(n));
    for (auto& v : values) v = static_cast<double>(random() % 8) / 4.0;
    const FullArcs<double> arcs(graph.n, graph.matrix.data());
    if (round % 2 == 0) {
      OutRows<FullArcs<double>> rows(arcs);
      expectAnswersWithinLimits(rows, random, values);
    } else {
      zentrova::detail::WorkMeter meter(nullptr);
      zentrova::detail::ArcLists rows(arcs, meter);
      expectAnswersWithinLimits(rows, random, values);
    }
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

// Node 1 on a path with k-2 of the highest nodes, the rest a clique it does
// not reach: a ball of k-1 nodes, so no group connects. Over bit rows that
// is settled before the walk, with no run and no part asked about, whatever
// n and k (n just above a multiple of 64 makes each row cost the most per
// node).
TEST(SubtreeSkip, BallOfFewerThanKNodesSettledBeforeTheWalk) {
  const std::pair<int32_t, int32_t> cases[] = {{65, 8}, {129, 3}, {200, 40}};
  for (const auto& [n, k] : cases) {
    TestGraph graph(n);
    const int32_t pathStart = n - k + 3;
    graph.edge(1, pathStart);
    for (int32_t v = pathStart; v < n; ++v) graph.edge(v, v + 1);
    for (int32_t a = 2; a < pathStart; ++a) {
      for (int32_t b = a + 1; b < pathStart; ++b) graph.edge(a, b);
    }
    const std::vector<double> values(static_cast<std::size_t>(n), 1.0);
    std::vector<int32_t> members(static_cast<std::size_t>(k), 0);
    double value = -std::numeric_limits<double>::infinity();
    zentrova::detail::WalkCounters counters;
    zentrova::detail::searchInForm(
        graph.n, zentrova::Adjacency::doubles(graph.matrix.data()),
        values.data(), k, members.data(), &value, nullptr,
        zentrova::detail::WalkForm::Skipping, &counters);
    EXPECT_EQ(value, -std::numeric_limits<double>::infinity()) << n;
    EXPECT_EQ(counters.runs + counters.subtreesSkipped + counters.testWork, 0)
        << "n = " << n << ", k = " << k;
  }
}

// Over bit rows the skipping walk only asks the ball whether it holds
// fewer than k nodes: it stops, incomplete, once it has found k, and goes
// on to the end once told to; a smaller component it completes.
TEST(SubtreeSkip, BallStopsAtEnoughNodesUntilToldToGrowOn) {
  TestGraph path(10);
  for (int32_t v = 1; v < 10; ++v) path.edge(v, v + 1);
  TestGraph pair(10);
  pair.edge(1, 2);
  for (int32_t v = 3; v < 10; ++v) pair.edge(v, v + 1);
  struct Case {
    const char* name;
    const TestGraph& graph;
    bool completeAtFirst;
    int64_t sizeAtEnd;
  };
  const Case cases[] = {{"path of 10", path, false, 10},
                        {"pair apart from the rest", pair, true, 2}};
  for (const Case& c : cases) {
    zentrova::detail::WorkMeter meter(nullptr);
    const FullArcs<double> arcs(c.graph.n, c.graph.matrix.data());
    OutRows<FullArcs<double>> rows(arcs, &meter);
    zentrova::detail::HopBall<OutRows<FullArcs<double>>> ball(c.graph.n, 9, 3);
    ball.grow(rows, int64_t{1} << 40, meter);
    EXPECT_EQ(ball.complete(), c.completeAtFirst) << c.name;
    if (!c.completeAtFirst) {
      EXPECT_GE(ball.size(), 3) << c.name;
      EXPECT_LT(ball.size(), 10) << c.name;
    }
    ball.growToTheEnd();
    ball.grow(rows, int64_t{1} << 40, meter);
    EXPECT_TRUE(ball.complete()) << c.name;
    EXPECT_EQ(ball.size(), c.sizeAtEnd) << c.name;
  }
}

// Over bit rows a row costs its build, counted on the meter, besides its
// read: a grow given little more than one build expands a node or two of
// a long path, not dozens.
TEST(SubtreeSkip, BallOverBitRowsCountsTheRowsItBuilds) {
  TestGraph path(200);
  for (int32_t v = 1; v < 200; ++v) path.edge(v, v + 1);
  zentrova::detail::WorkMeter meter(nullptr);
  const FullArcs<double> arcs(path.n, path.matrix.data());
  OutRows<FullArcs<double>> rows(arcs, &meter);
  zentrova::detail::HopBall<OutRows<FullArcs<double>>> ball(path.n, 199, 201);
  const int64_t build = int64_t{64} * zentrova::detail::wordCount(path.n);
  ball.grow(rows, build + 8, meter);
  EXPECT_FALSE(ball.complete());
  EXPECT_LE(ball.size(), 3);
}

// A member's pass over the nodes outside `allowed`, node by node, as the
// walk would make it run by run; the work counted as the pass counts it.
struct PassMeter {
  int64_t steps = 0;
  void add(int64_t more) { steps += more; }
};

int32_t plainPass(const zentrova::detail::ListView& list, int32_t d,
                  double incumbent, const std::vector<uint64_t>& allowed,
                  PassMeter& meter) {
  const int32_t tail = list.k - 1 - d;
  int32_t x = list.c[d];
  while (!((allowed[x / 64] >> (x % 64)) & 1) && x + tail < list.n - 1) {
    if (x > list.c[d]) {
      meter.add(list.k - d);
      if (list.prunedWithMemberAt(d, x, incumbent)) break;
    }
    ++x;
  }
  return x;
}

// The pass of member d of the list c[0..d] (the tail made consecutive)
// against plainPass: the same stop, the same work.
void expectPassAsPlain(const std::vector<double>& values, int32_t k, int32_t d,
                       std::vector<int32_t> c, double incumbent,
                       const std::vector<uint64_t>& allowed, int32_t covered,
                       const std::string& what) {
  const auto n = static_cast<int32_t>(values.size());
  c.resize(static_cast<std::size_t>(k));
  for (int32_t t = d + 1; t < k; ++t) c[t] = c[t - 1] + 1;
  std::vector<double> prefixSum(static_cast<std::size_t>(k));
  for (int32_t t = 0; t + 1 < k; ++t) {
    prefixSum[t + 1] = prefixSum[t] + values[c[t]];
  }
  const zentrova::detail::ValueLevels levels(n, values.data(), covered);
  const zentrova::detail::ListView list{c.data(), prefixSum.data(),
                                        values.data(), n, k};
  PassMeter plainMeter;
  const int32_t expected = plainPass(list, d, incumbent, allowed, plainMeter);
  PassMeter meter;
  ASSERT_EQ(zentrova::detail::stopOfMemberPass(list, d, incumbent,
                                               allowed.data(), levels, meter),
            expected)
      << what;
  ASSERT_EQ(meter.steps, plainMeter.steps) << what;
}

// The pass of one member over the nodes that cannot take its place, 64 at
// a time where the value levels allow, against the same pass node by node:
// the same stop and the same work counted, over values with low ones that
// prune, NaN, infinities and zeros of both signs, and levels that cover all
// values, some or none.
TEST(MemberPass, WordsAsNodeByNode) {
  using zentrova::detail::Word;
  const double kInf = std::numeric_limits<double>::infinity();
  const double specials[] = {std::numeric_limits<double>::quiet_NaN(), kInf,
                             -kInf, -0.0, 0.0};
  std::mt19937 random(29);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto below = [&](int32_t count) {
    return std::uniform_int_distribution<int32_t>(0, count - 1)(random);
  };
  for (int round = 0; round < 3000; ++round) {
    const int32_t n = 200 + below(1400);
    const int32_t k = 3 + below(6);
    const int32_t d = 1 + below(k - 2);
    // Values of three kinds by round: lows and specials from none to often;
    // one low value alone (where a block begins, or anywhere), so that
    // only the lists reaching it prune; or all negative, in a narrow band,
    // with an incumbent among the sums, where every value of a list counts.
    const int kind = round % 7 == 0 ? 1 : round % 3 == 0 ? 2 : 0;
    const double rare = std::pow(10.0, -static_cast<double>(round % 5));
    std::vector<double> values(static_cast<std::size_t>(n));
    int32_t lowAt = -1;
    for (auto& v : values) {
      if (kind == 0) {
        v = uniform(0, 1) < rare / 8 ? uniform(-6, 0) : uniform(1, 9);
        if (uniform(0, 1) < rare / 64) v = specials[below(5)];
      } else {
        v = kind == 1 ? uniform(1, 9) : uniform(-2, -1);
      }
    }
    if (kind == 1) {
      lowAt =
          round % 14 == 0 ? 64 * (1 + below((n - 1) / 64)) : 1 + below(n - 1);
      values[static_cast<std::size_t>(lowAt)] = -100;
    }
    std::vector<Word> allowed(static_cast<std::size_t>((n + 63) / 64), 0);
    const double density = round % 3 == 0 ? 0.0 : std::pow(10.0, -below(4));
    for (int32_t x = 0; x < n; ++x) {
      if (uniform(0, 1) < density) allowed[x / 64] |= Word{1} << (x % 64);
    }
    // Members 0..d-1 below member d, which starts anywhere it can.
    std::vector<int32_t> c(static_cast<std::size_t>(k));
    c[0] = 0;
    for (int32_t i = 1; i < d; ++i) c[i] = c[i - 1] + 1 + below(3);
    c[d] = c[d - 1] + 1 + below(n - (k - d) - c[d - 1] - 1);
    double prefix = 0;
    for (int32_t t = 0; t < d; ++t) prefix += values[c[t]];
    const double incumbent =
        kind == 2 ? prefix + (k - d) * uniform(-1.9, -1.1) : uniform(0, 8 * k);
    // Levels over all values, none, some, or all up to the low value (when
    // it lies inside a block).
    const int32_t covered = round % 4 == 0   ? 0
                            : round % 4 == 1 ? n
                            : round % 4 == 2 ? (lowAt % 64 > 0 ? lowAt : n)
                                             : below(n);
    ASSERT_NO_FATAL_FAILURE(
        expectPassAsPlain(values, k, d, c, incumbent, allowed, covered,
                          "round " + std::to_string(round)));
  }
  // Where a word pass meets an edge exactly, for every alignment: the last
  // member reaching n-1, an allowed node where a block begins, and levels
  // that end right before a low value. Values 5, the low one -100; only
  // the lists that hold it prune.
  for (int32_t tail = 1; tail <= 4; ++tail) {
    const int32_t k = 2 + tail;
    const int32_t d = 1;
    for (int32_t offset = 0; offset < 64; ++offset) {
      const std::string at =
          " tail " + std::to_string(tail) + " offset " + std::to_string(offset);
      std::vector<double> values(static_cast<std::size_t>(256 + offset), 5.0);
      const double incumbent = 5.0 * k - 50;
      std::vector<uint64_t> none((values.size() + 63) / 64, 0);
      ASSERT_NO_FATAL_FAILURE(expectPassAsPlain(
          values, k, d, {0, 3}, incumbent, none,
          static_cast<int32_t>(values.size()), "to the end" + at));
      values.assign(1000, 5.0);
      std::vector<uint64_t> allowed(16, 0);
      allowed[5] = 1;  // node 320
      ASSERT_NO_FATAL_FAILURE(expectPassAsPlain(values, k, d, {0, 3 + offset},
                                                incumbent, allowed, 1000,
                                                "allowed at 320" + at));
      if (offset > 0) {
        const int32_t low = 320 + offset;
        values[static_cast<std::size_t>(low)] = -100;
        ASSERT_NO_FATAL_FAILURE(expectPassAsPlain(
            values, k, d, {0, 3}, incumbent, std::vector<uint64_t>(16, 0), low,
            "levels end before the low value" + at));
      }
    }
  }
}

}  // namespace
