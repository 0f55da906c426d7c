// Growing connected sets to settle a part of the walk, against every list
// of the part, on small random graphs with hubs, ties, NaN and infinite
// values, and sums that round differently in another order.
#include "connected_growth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "arcs.hpp"
#include "prefix_reach.hpp"
#include "test_support.hpp"
#include "work_meter.hpp"

namespace {

using zentrova::detail::AnswerBudget;
using zentrova::detail::ArcLists;
using zentrova::detail::FullArcs;
using zentrova::detail::OutRows;
using zentrova::detail::SumTarget;
using zentrova::detail::Verdict;
using zentrova::detail::WorkMeter;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A part of the walk: the kept members (node 0 first, increasing), and
// `places` more members at or above `lowest`.
struct Part {
  int32_t n = 0;
  std::vector<double> matrix;  // column j: the out-arcs of node j
  std::vector<int32_t> kept;
  int32_t lowest = 0;
  int32_t places = 0;
  std::vector<double> values;
  double incumbent = 0;

  bool hasArc(int32_t from, int32_t to) const {
    return matrix[static_cast<std::size_t>(to) +
                  static_cast<std::size_t>(n) * from] != 0.0;
  }

  // Whether every member is reached from the first along arcs between
  // members.
  bool connected(const std::vector<int32_t>& members) const {
    std::vector<char> reached(members.size(), 0);
    std::vector<std::size_t> stack = {0};
    reached[0] = 1;
    while (!stack.empty()) {
      const int32_t from = members[stack.back()];
      stack.pop_back();
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (reached[i] == 0 && hasArc(from, members[i])) {
          reached[i] = 1;
          stack.push_back(i);
        }
      }
    }
    return std::all_of(reached.begin(), reached.end(),
                       [](char r) { return r != 0; });
  }

  double prefix() const {
    double sum = 0;
    for (const int32_t v : kept) sum += values[v];
    return sum;
  }

  // Calls fn(list, sum) for every list of the part, its sum added in
  // member order as the walk adds it.
  void forEachList(const std::function<void(const std::vector<int32_t>&,
                                            double)>& fn) const {
    std::vector<int32_t> list = kept;
    std::function<void(int32_t, double)> extend = [&](int32_t from,
                                                      double sum) {
      if (list.size() == kept.size() + static_cast<std::size_t>(places)) {
        fn(list, sum);
        return;
      }
      for (int32_t x = from; x < n; ++x) {
        list.push_back(x);
        extend(x + 1, sum + values[x]);
        list.pop_back();
      }
    };
    extend(lowest, prefix());
  }

  bool someListBeats() const {
    bool beats = false;
    forEachList([&](const std::vector<int32_t>& list, double sum) {
      if (!beats && sum > incumbent && connected(list)) beats = true;
    });
    return beats;
  }

  bool someListConnected() const {
    bool joins = false;
    forEachList([&](const std::vector<int32_t>& list, double) {
      if (!joins && connected(list)) joins = true;
    });
    return joins;
  }

  // Whether some kept member has no path from node 0 through kept members
  // and at most `places` nodes at or above `lowest`.
  bool someKeptOutOfReach() const {
    std::vector<int32_t> added(static_cast<std::size_t>(n), places + 1);
    auto usable = [&](int32_t v) {
      return v >= lowest ||
             std::find(kept.begin(), kept.end(), v) != kept.end();
    };
    added[0] = 0;
    for (bool changed = true; changed;) {  // until no path gets shorter
      changed = false;
      for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = 0; b < n; ++b) {
          if (added[a] > places || !usable(b) || !hasArc(a, b)) continue;
          const int32_t via = added[a] + (b >= lowest ? 1 : 0);
          if (via < added[b]) {
            added[b] = via;
            changed = true;
          }
        }
      }
    }
    return std::any_of(kept.begin(), kept.end(),
                       [&](int32_t v) { return added[v] > places; });
  }

  // Whether every node that may be added has a value other than NaN and
  // an infinity, so that against an incumbent of -inf no node is left out.
  bool finiteFromLowest() const {
    return std::all_of(values.begin() + lowest, values.end(),
                       [](double v) { return std::isfinite(v); });
  }
};

class PartMaker {
 public:
  explicit PartMaker(uint32_t seed) : random_(seed) {}

  int32_t pick(int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random_);
  }

  // kind 0: small integers, some NaN; 1: with infinite values; 2: tenths
  // beside a prefix near 1e16, the incumbent one step below a list's sum.
  Part make(int kind) {
    Part p;
    p.n = pick(6, 15);
    arcs(p);
    const auto keptCount = pick(1, 4);
    p.places = pick(2, 4);
    std::vector<int32_t> below;
    for (int32_t v = 1; v < p.n - p.places; ++v) below.push_back(v);
    std::shuffle(below.begin(), below.end(), random_);
    p.kept = {0};
    for (int32_t i = 1;
         i < keptCount && i <= static_cast<int32_t>(below.size()); ++i) {
      p.kept.push_back(below[i - 1]);
    }
    std::sort(p.kept.begin(), p.kept.end());
    p.lowest = std::min(p.kept.back() + 1 + pick(0, 2), p.n - p.places);
    p.values.resize(static_cast<std::size_t>(p.n));
    for (auto& v : p.values) v = kind == 2 ? pick(0, 30) / 10.0 : pick(-3, 12);
    if (pick(0, 1) == 0) {
      std::sort(p.values.begin() + 1, p.values.end(), std::greater<>());
    }
    for (int i = pick(0, 2); i > 0; --i) p.values[pick(1, p.n - 1)] = kNaN;
    for (int i = kind == 1 ? pick(1, 2) : 0; i > 0; --i) {
      p.values[pick(p.lowest, p.n - 1)] = pick(0, 1) ? kInf : -kInf;
    }
    if (kind == 2) p.values[0] = 1e16 + 2 * pick(0, 8);
    p.incumbent = p.prefix() + pick(0, 4 * p.places);
    if (kind == 2) oneStepBelowSomeList(p);
    return p;
  }

 private:
  // Random arcs, directed or both ways, at a density, with a hub.
  void arcs(Part& p) {
    p.matrix.assign(static_cast<std::size_t>(p.n) * p.n, 0.0);
    const double density = 0.08 + 0.12 * pick(0, 3);
    const bool symmetric = pick(0, 1) == 1;
    const int32_t hub = pick(0, p.n - 1);
    std::bernoulli_distribution arc(density);
    for (int32_t a = 0; a < p.n; ++a) {
      for (int32_t b = symmetric ? a + 1 : 0; b < p.n; ++b) {
        if (a == b || !(arc(random_) || ((a == hub || b == hub) && pick(0, 1))))
          continue;
        p.matrix[b + static_cast<std::size_t>(p.n) * a] = 1.0;
        if (symmetric) p.matrix[a + static_cast<std::size_t>(p.n) * b] = 1.0;
      }
    }
  }

  // The incumbent just below the sum of a random connected list, if any,
  // so that only that list's own rounding lets it beat.
  void oneStepBelowSomeList(Part& p) {
    std::vector<double> sums;
    p.forEachList([&](const std::vector<int32_t>& list, double sum) {
      if (!std::isnan(sum) && p.connected(list)) sums.push_back(sum);
    });
    if (sums.empty()) return;
    const double sum = sums[pick(0, static_cast<int32_t>(sums.size()) - 1)];
    p.incumbent = std::nextafter(sum, -kInf);
  }

  std::mt19937 random_;
};

// Counts work and never stops.
struct Tally {
  int64_t steps = 0;
  void add(int64_t more) { steps += more; }
  static bool affords(int64_t) { return true; }
};

// The growth's verdict on the part over the row store `Rows`, within
// `limit` steps; `spent` tells whether the limit cut it short. With
// `afterOthers`, the same growth first answers the part against incumbents
// of +inf and -inf, whose pools are empty and hold every node reached, so
// that what an answer leaves behind must not change the next.
template <class Rows>
Verdict grownVerdict(Rows& rows, const Part& p, int64_t limit, bool& spent,
                     int64_t& work, bool afterOthers = false) {
  const auto keptCount = static_cast<int32_t>(p.kept.size());
  zentrova::detail::PrefixReach<Rows> reach(keptCount);
  reach.reset(rows.row(p.kept[0]));
  Tally tally;
  reach.extendTo(keptCount, p.kept.data(), rows, tally);
  zentrova::detail::ConnectedGrowth<Rows> growth(p.n, keptCount + p.places);
  WorkMeter meter(nullptr);
  growth.prepare(p.values.data(), meter);
  auto settle = [&](double incumbent, AnswerBudget& budget) {
    const SumTarget target{p.values.data(), p.prefix(), incumbent};
    return growth.settle(rows, p.kept.data(), keptCount, p.lowest,
                         reach.order(), reach.count(keptCount), p.places,
                         target, budget);
  };
  if (afterOthers) {
    for (const double other : {kInf, -kInf}) {
      AnswerBudget unlimited(meter, std::numeric_limits<int64_t>::max() / 2);
      settle(other, unlimited);
    }
  }
  AnswerBudget budget(meter, limit);
  const Verdict verdict = settle(p.incumbent, budget);
  spent = budget.spent();
  work = budget.work();
  return verdict;
}

// Over bit rows and lists: Maybe whenever some list beats; NeverJoined
// only when no list is connected, and always when a kept member is out of
// reach, against an incumbent of -inf with finite values; else NeverBeats
// whenever no list beats and the values allow a bound (exact with integers);
// and within any limit, after other answers, the same verdict; cut short, Maybe
// or that verdict (when only its last steps passed the limit).
template <class Rows>
void expectGrowthAgrees(Rows& rows, const Part& p, int kind, uint32_t seed,
                        std::mt19937& random) {
  const bool beats = p.someListBeats();
  bool spent = false;
  int64_t work = 0;
  const int64_t unlimited = std::numeric_limits<int64_t>::max() / 2;
  const Verdict verdict = grownVerdict(rows, p, unlimited, spent, work);
  ASSERT_FALSE(spent);
  const bool joins = p.someListConnected();
  if (beats) {
    EXPECT_EQ(verdict, Verdict::Maybe) << "seed " << seed << " kind " << kind;
  } else if (verdict == Verdict::NeverJoined) {
    EXPECT_FALSE(joins) << "seed " << seed << " kind " << kind;
  } else if (kind == 0 && std::isfinite(p.prefix())) {
    EXPECT_EQ(verdict, Verdict::NeverBeats)
        << "seed " << seed << " kind " << kind;
  }
  if (p.someKeptOutOfReach() && kind == 0 && p.incumbent == -kInf &&
      p.finiteFromLowest() && std::isfinite(p.prefix())) {
    EXPECT_EQ(verdict, Verdict::NeverJoined) << "seed " << seed;
  }
  const int64_t limit = std::uniform_int_distribution<int64_t>(0, work)(random);
  int64_t limitedWork = 0;
  const Verdict limited =
      grownVerdict(rows, p, limit, spent, limitedWork, true);
  if (spent) {
    EXPECT_TRUE(limited == Verdict::Maybe || limited == verdict)
        << "seed " << seed << " limit " << limit;
  } else {
    EXPECT_EQ(limited, verdict) << "seed " << seed << " limit " << limit;
  }
}

TEST(ConnectedGrowth, AgreesWithEveryList) {
  int beaten = 0;
  int settled = 0;
  std::mt19937 random(7);
  std::mt19937 noIncumbentRandom(8);
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    PartMaker maker(seed);
    const int kind = static_cast<int>(seed % 3);
    const Part p = maker.make(kind);
    const bool beats = p.someListBeats();
    beaten += beats;
    settled += !beats;
    // A quarter also against no incumbent, where only connection settles.
    Part unbeaten = p;
    unbeaten.incumbent = -kInf;
    const FullArcs<double> arcs(p.n, p.matrix.data());
    if (seed % 2 == 0) {
      OutRows<FullArcs<double>> rows(arcs);
      expectGrowthAgrees(rows, p, kind, seed, random);
      if (seed % 4 == 0) {
        expectGrowthAgrees(rows, unbeaten, kind, seed, noIncumbentRandom);
      }
    } else {
      WorkMeter meter(nullptr);
      ArcLists rows(arcs, meter);
      expectGrowthAgrees(rows, p, kind, seed, random);
      if (seed % 4 == 1) {
        expectGrowthAgrees(rows, unbeaten, kind, seed, noIncumbentRandom);
      }
    }
  }
  // Both outcomes are common enough to matter.
  EXPECT_GT(beaten, 3000 / 10);
  EXPECT_GT(settled, 3000 / 10);
}

// Parts whose only beating list needs a node that the random graphs above
// rarely make matter: one whose value is the largest but lies in a later
// block of 64 nodes, two blocks past `lowest`; one behind a kept member
// reached only through an added node; kept members reached only from the
// last added node, directly or through another kept member; and a part
// settled because a kept member lies past the places, whatever the sums.
TEST(ConnectedGrowth, FixtureCases) {
  struct Fixture {
    const char* name;
    TestGraph graph;
    std::vector<int32_t> kept;  // 1-based, node 1 first
    int32_t lowest;             // 1-based
    std::vector<std::pair<int32_t, double>> values;
    double incumbent;
    Verdict expected;
  };
  std::vector<std::pair<int32_t, double>> lowLaterBlocks;
  for (int32_t v = 65; v <= 130; ++v) lowLaterBlocks.push_back({v, -1000.0});
  // clang-format off
  const std::vector<Fixture> fixtures = {
      {"largest value in a later block", TestGraph(130).edges({{1, 6}, {6, 130}}),
       {1}, 3, {{6, 1.0}, {130, 10.0}}, 5.0, Verdict::Maybe},
      {"the same list below the incumbent", TestGraph(130).edges({{1, 6}, {6, 130}}),
       {1}, 3, {{6, 1.0}, {130, 10.0}}, 11.0, Verdict::NeverBeats},
      {"behind a kept member", TestGraph(12).edges({{1, 7}, {7, 3}, {3, 11}}),
       {1, 3}, 5, {{7, 1.0}, {11, 10.0}}, 5.0, Verdict::Maybe},
      {"kept member reached from the last added node", TestGraph(12).edges({{1, 7}, {7, 9}, {9, 3}}),
       {1, 3}, 5, {{7, 1.0}, {9, 10.0}}, 5.0, Verdict::Maybe},
      {"kept member reached through that one", TestGraph(12).edges({{1, 7}, {7, 9}, {9, 3}, {3, 4}}),
       {1, 3, 4}, 5, {{7, 1.0}, {9, 10.0}}, 5.0, Verdict::Maybe},
      {"kept member out of reach", TestGraph(12).edges({{1, 7}, {7, 9}, {9, 10}, {10, 3}}),
       {1, 3}, 5, {{7, 1.0}, {9, 10.0}}, -100.0, Verdict::NeverJoined},
      {"kept member reached only through a node too low to beat", TestGraph(12).edges({{1, 7}, {7, 3}, {3, 11}}),
       {1, 3}, 5, {{7, -1000.0}, {9, 10.0}}, -100.0, Verdict::NeverBeats},
      {"the same with no incumbent", TestGraph(12).edges({{1, 7}, {7, 3}, {3, 11}}),
       {1, 3}, 5, {{7, -1000.0}, {9, 10.0}}, -kInf, Verdict::Maybe},
      {"kept member reached only through later blocks too low to beat", TestGraph(130).edges({{1, 130}, {130, 3}, {3, 11}}),
       {1, 3}, 5, lowLaterBlocks, -100.0, Verdict::NeverBeats},
  };
  // clang-format on
  for (const Fixture& f : fixtures) {
    Part p;
    p.n = f.graph.n;
    p.matrix = f.graph.matrix;
    p.kept = indices(f.kept);
    p.lowest = f.lowest - 1;
    p.places = 2;
    p.values.assign(static_cast<std::size_t>(p.n), 0.0);
    for (const auto& [node, value] : f.values) p.values[node - 1] = value;
    p.incumbent = f.incumbent;
    ASSERT_EQ(p.someListBeats(), f.expected == Verdict::Maybe) << f.name;
    const FullArcs<double> arcs(p.n, p.matrix.data());
    WorkMeter meter(nullptr);
    ArcLists rows(arcs, meter);
    bool spent = false;
    int64_t work = 0;
    EXPECT_EQ(grownVerdict(rows, p, 1 << 20, spent, work), f.expected)
        << f.name;
  }
}

}  // namespace
