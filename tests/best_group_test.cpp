// findBestGroup(s) against a search of every group on small random graphs
// (every adjacency form, seed and k), against the walk route on larger
// ones, with sums near overflow, and with threads and stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "arcs.hpp"
#include "group_budget.hpp"
#include "group_search.hpp"
#include "search.hpp"
#include "seed_ball.hpp"
#include "test_support.hpp"
#include "walk_route.hpp"

namespace {

using route::Graph;
using route::Group;

const double kInf = std::numeric_limits<double>::infinity();

// A random graph in every storage form, with the same arcs.
struct Forms {
  explicit Forms(const Graph& g)
      : n(g.n),
        doubles(g.arcs.size()),
        logicals(g.arcs),
        csc(std::vector<double>(g.arcs.begin(), g.arcs.end()),
            static_cast<std::size_t>(g.n > 0 ? g.n : 1)) {
    std::mt19937 random(static_cast<uint32_t>(g.n));
    // Entries that are no arcs, -1, -0 and NaN, stored too.
    const double noArcs[] = {0.0, -1.0, -0.0,
                             std::numeric_limits<double>::quiet_NaN()};
    for (std::size_t p = 0; p < g.arcs.size(); ++p) {
      doubles[p] = g.arcs[p] ? 0.25 + (random() % 4) : noArcs[random() % 4];
    }
    stored = Csc(doubles, static_cast<std::size_t>(g.n > 0 ? g.n : 1));
    // One stored row per column pair: another shape with the same entries.
    wide = Csc(doubles, static_cast<std::size_t>(2 * (g.n > 0 ? g.n : 1)));
  }

  std::vector<zentrova::Adjacency> all() const {
    return {zentrova::Adjacency::doubles(doubles.data()),
            zentrova::Adjacency::logicals(logicals.data()),
            zentrova::Adjacency::sparseDoubles(
                stored.rows, stored.starts.data(), stored.indices.data(),
                stored.entries.data()),
            zentrova::Adjacency::sparseLogicals(csc.rows, csc.starts.data(),
                                                csc.indices.data(),
                                                csc.logicals.data()),
            zentrova::Adjacency::sparseDoubles(wide.rows, wide.starts.data(),
                                               wide.indices.data(),
                                               wide.entries.data())};
  }

  int32_t n;
  std::vector<double> doubles;
  std::vector<std::uint8_t> logicals;
  Csc csc;
  Csc stored{std::vector<double>(1), 1};
  Csc wide{std::vector<double>(1), 1};
};

Graph randomGraph(std::mt19937& random, int32_t n, double density,
                  bool directed) {
  Graph g;
  g.n = n;
  g.arcs.assign(static_cast<std::size_t>(n) * n, 0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int32_t a = 0; a < n; ++a) {
    for (int32_t b = directed ? 0 : a + 1; b < n; ++b) {
      if (a == b || unit(random) >= density) continue;
      g.arcs[static_cast<std::size_t>(b) + static_cast<std::size_t>(n) * a] = 1;
      if (!directed) {
        g.arcs[static_cast<std::size_t>(a) + static_cast<std::size_t>(n) * b] =
            1;
      }
    }
  }
  return g;
}

enum class Values {
  SmallIntegers,
  Normal,
  Tenths,
  Eighths,
  AllEqual,
  NearOverflow
};

std::vector<double> randomValues(std::mt19937& random, int32_t n, Values kind,
                                 int32_t k) {
  std::vector<double> values(static_cast<std::size_t>(n));
  std::normal_distribution<double> normal(0.0, 10.0);
  for (auto& v : values) {
    switch (kind) {
      case Values::SmallIntegers:
        v = static_cast<double>(static_cast<int>(random() % 7) - 3);
        break;
      case Values::Normal:
        v = normal(random);
        break;
      case Values::Tenths:  // sums rounded, ties that rounding may break
        v = 0.1 * static_cast<double>(static_cast<int>(random() % 9) - 4);
        break;
      case Values::Eighths:  // sums exact, many ties
        v = static_cast<double>(static_cast<int>(random() % 17) - 8) / 8;
        break;
      case Values::AllEqual:
        v = -2.0;
        break;
      case Values::NearOverflow:
        // Just inside and just outside the bounds' limit, k max|v| <=
        // DBL_MAX / 2, with sums that overflow beyond it.
        v = (random() % 2 ? 1.0 : -0.999) * DBL_MAX / 2 / k *
            (random() % 3 == 0 ? 1.5 : 0.75);
        break;
    }
  }
  return values;
}

std::vector<Group> findAll(int32_t n, const zentrova::Adjacency& adjacency,
                           const std::vector<double>& values, int32_t k,
                           const std::vector<int32_t>& seeds, int32_t threads) {
  const auto count = static_cast<int32_t>(seeds.size());
  std::vector<int32_t> members(static_cast<std::size_t>(count) * k, 7);
  std::vector<double> groupValues(seeds.size(), 7.0);
  zentrova::findBestGroups(n, adjacency, values.data(), k, seeds.data(), count,
                           threads, members.data(), groupValues.data());
  std::vector<Group> groups(seeds.size());
  for (int32_t s = 0; s < count; ++s) {
    groups[s].value = groupValues[s];
    groups[s].members.assign(members.begin() + s * k,
                             members.begin() + (s + 1) * k);
    if (groups[s].members[0] < 0) {
      EXPECT_EQ(groups[s].members, std::vector<int32_t>(k, -1));
      groups[s].members.clear();
    }
  }
  return groups;
}

// Whether the seed, one of the members, reaches them all through them.
bool reachesAll(const Graph& g, int32_t seed, std::vector<int32_t> members) {
  std::swap(*std::find(members.begin(), members.end(), seed), members[0]);
  return route::connected(g, members);
}

std::vector<int32_t> everySeed(int32_t n) {
  std::vector<int32_t> seeds(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) seeds[i] = i;
  return seeds;
}

// The search of `ball` finds the expected group and value to the bit, with
// the layer bound asked always and never, and the twins found at once and
// as late as the search finds them; and with the shortcuts held back but
// the path bound's marks bought ahead at every state the rent passes over.
void expectFound(const zentrova::detail::SeedBall& ball, int32_t k,
                 zentrova::detail::WorkMeter& meter,
                 const route::Group& expected, int trial) {
  struct Setting {
    int64_t free, twinsAfter, marksAhead;
  };
  const int64_t huge = int64_t{1} << 60;
  for (const Setting& s :
       {Setting{-1, 0, 0}, Setting{-1, -1, 0}, Setting{huge, 0, 0},
        Setting{huge, -1, 0}, Setting{-1, -1, huge}}) {
    zentrova::detail::GroupSearch search(s.free, s.twinsAfter, s.marksAhead);
    search.run(ball, k, meter);
    std::vector<int32_t> members;
    for (const int32_t v : search.members()) members.push_back(ball.node(v));
    ASSERT_EQ(members, expected.members)
        << trial << " " << k << " " << s.free << " " << s.twinsAfter << " "
        << s.marksAhead;
    ASSERT_TRUE(sameBits(search.value(), expected.value));
  }
}

// expectFound for one seed and k of g, against the search of every group;
// a ball of fewer than k nodes must mean that no group exists.
template <class Arcs>
void expectSeedFound(const Graph& g, const std::vector<double>& values,
                     const Arcs& arcs, int32_t seed, int32_t k,
                     std::vector<int32_t>& scratch,
                     zentrova::detail::WorkMeter& meter, int trial) {
  using namespace zentrova::detail;
  const Group expected = route::everyGroup(g, values, seed, k);
  SeedBall ball;
  ball.gather(ListsOut(arcs), values.data(), seed, k, scratch, meter);
  ASSERT_EQ(ball.size() >= k, !expected.members.empty());
  if (ball.size() < k) return;
  expectFound(ball, k, meter, expected, trial);
}

// expectFound for every seed and k of g, against the search of every group.
void expectEverySeedFound(const Graph& g, const std::vector<double>& values,
                          int trial) {
  using namespace zentrova::detail;
  std::vector<double> matrix(g.arcs.begin(), g.arcs.end());
  WorkMeter meter(nullptr);
  const ArcLists arcs(FullArcs<double>(g.n, matrix.data()), meter);
  std::vector<int32_t> scratch(static_cast<std::size_t>(g.n), -1);
  for (int32_t k = 1; k <= g.n; ++k) {
    for (int32_t seed = 0; seed < g.n; ++seed) {
      expectSeedFound(g, values, arcs, seed, k, scratch, meter, trial);
    }
  }
}

// Every seed and k of small random graphs, directed and not, sparse and
// dense, in every adjacency form: the same group as the search of every
// group, to the bit.
TEST(BestGroup, SameAsEveryGroupSearched) {
  const Values kinds[] = {Values::SmallIntegers, Values::Normal,
                          Values::Tenths,        Values::Eighths,
                          Values::AllEqual,      Values::NearOverflow};
  std::mt19937 random(28);
  int compared = 0;
  for (int trial = 0; trial < 180; ++trial) {
    const auto n = static_cast<int32_t>(1 + random() % 12);
    const double density = 0.1 + 0.1 * static_cast<double>(random() % 6);
    const Graph g = randomGraph(random, n, density, trial % 2 == 1);
    const Forms forms(g);
    const Values kind = kinds[trial % 6];
    for (int32_t k = 1; k <= n; ++k) {
      const std::vector<double> values = randomValues(random, n, kind, k);
      std::vector<Group> expected;
      for (int32_t seed = 0; seed < n; ++seed) {
        expected.push_back(route::everyGroup(g, values, seed, k));
      }
      for (const auto& adjacency : forms.all()) {
        const std::vector<Group> found =
            findAll(n, adjacency, values, k, everySeed(n), 1 + trial % 3);
        for (int32_t seed = 0; seed < n; ++seed) {
          ASSERT_EQ(found[seed].members, expected[seed].members)
              << "trial " << trial << " n " << n << " k " << k << " seed "
              << seed << " form " << static_cast<int>(adjacency.form);
          ASSERT_TRUE(sameBits(found[seed].value, expected[seed].value))
              << "trial " << trial << " k " << k << " seed " << seed;
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 10000);
}

// The layer bound held to its share from the start (never asked once the
// rest of the search has done no work) and never held: the same groups.
TEST(BestGroup, SameWithTheLayerBoundAlwaysOrNeverAsked) {
  using namespace zentrova::detail;
  std::mt19937 random(4);
  for (int trial = 0; trial < 60; ++trial) {
    const auto n = static_cast<int32_t>(2 + random() % 11);
    const Graph g = randomGraph(random, n, 0.3, trial % 2 == 0);
    const Forms forms(g);
    WorkMeter meter(nullptr);
    const ArcLists arcs(FullArcs<double>(n, forms.doubles.data()), meter);
    std::vector<int32_t> scratch(static_cast<std::size_t>(n), -1);
    for (int32_t k = 1; k <= n; ++k) {
      const std::vector<double> values = randomValues(
          random, n, trial % 3 ? Values::SmallIntegers : Values::Normal, k);
      for (int32_t seed = 0; seed < n; ++seed) {
        expectSeedFound(g, values, arcs, seed, k, scratch, meter, trial);
      }
    }
  }
}

// Values that rise with the distance from the seed, so that the frontier
// holds the lowest values and the best ones lie where the layer bound
// rules nodes out: the pass over the values meets many nodes that are not
// allowed before the best frontier node.
TEST(BestGroup, SameWhenTheBestValuesLieFarOut) {
  using namespace zentrova::detail;
  std::mt19937 random(31);
  for (int trial = 0; trial < 150; ++trial) {
    const auto n = static_cast<int32_t>(6 + random() % 9);
    const Graph g =
        randomGraph(random, n, 0.15 + 0.05 * (trial % 4), trial % 2 == 1);
    const Forms forms(g);
    WorkMeter meter(nullptr);
    const ArcLists arcs(FullArcs<double>(n, forms.doubles.data()), meter);
    std::vector<int32_t> scratch(static_cast<std::size_t>(n), -1);
    const int32_t seed = 0;
    std::vector<int32_t> hops(static_cast<std::size_t>(n), n);
    hops[seed] = 0;
    for (int32_t round = 0; round < n; ++round) {
      for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = 0; b < n; ++b) {
          if (g.arcs[static_cast<std::size_t>(b) +
                     static_cast<std::size_t>(n) * a] &&
              hops[a] + 1 < hops[b]) {
            hops[b] = hops[a] + 1;
          }
        }
      }
    }
    std::vector<double> values(static_cast<std::size_t>(n));
    for (int32_t v = 0; v < n; ++v) {
      values[v] = 10.0 * hops[v] + static_cast<double>(random() % 5) -
                  (trial % 3 == 0 ? 25.0 : 0.0);
    }
    for (int32_t k = 1; k <= n; ++k) {
      const Group expected = route::everyGroup(g, values, seed, k);
      SeedBall ball;
      ball.gather(ListsOut(arcs), values.data(), seed, k, scratch, meter);
      if (ball.size() < k) continue;
      expectFound(ball, k, meter, expected, trial);
    }
  }
}

Graph graphOf(int32_t n, const std::vector<std::pair<int32_t, int32_t>>& arcs) {
  Graph g;
  g.n = n;
  g.arcs.assign(static_cast<std::size_t>(n) * n, 0);
  for (const auto& a : arcs) {
    g.arcs[static_cast<std::size_t>(a.second) +
           static_cast<std::size_t>(n) * a.first] = 1;
  }
  return g;
}

using Arcs = std::vector<std::pair<int32_t, int32_t>>;

// The arcs with each one's reverse added: the graph made undirected.
Arcs both(Arcs arcs) {
  const std::size_t count = arcs.size();
  for (std::size_t i = 0; i < count; ++i) {
    arcs.emplace_back(arcs[i].second, arcs[i].first);
  }
  return arcs;
}

// The nodes within k-1 arcs of node 0 of g, gathered as the search does.
zentrova::detail::SeedBall ballAroundNode0(const Graph& g,
                                           const std::vector<double>& values,
                                           int32_t k) {
  using namespace zentrova::detail;
  std::vector<double> matrix(g.arcs.begin(), g.arcs.end());
  WorkMeter meter(nullptr);
  const ArcLists arcs(FullArcs<double>(g.n, matrix.data()), meter);
  std::vector<int32_t> scratch(static_cast<std::size_t>(g.n), -1);
  SeedBall ball;
  ball.gather(ListsOut(arcs), values.data(), 0, k, scratch, meter);
  return ball;
}

// A small graph and its values, for the tests of one shortcut each.
struct Fixture {
  int32_t n;
  Arcs arcs;
  std::vector<double> values;
};

// Every seed of each fixture, with its values as they are, in tenths (with
// the value at `nudged` set to 0.3, so that sums round) and scaled towards
// DBL_MAX (just inside the bounds' limit).
void expectFixturesFound(const std::vector<Fixture>& fixtures,
                         std::size_t nudged) {
  const double scales[] = {1.0, 0.1, DBL_MAX / 512};
  int trial = 0;
  for (const Fixture& c : fixtures) {
    for (const double scale : scales) {
      std::vector<double> values = c.values;
      for (double& v : values) v *= scale;
      if (scale == 0.1) values[nudged] = 0.3;
      expectEverySeedFound(graphOf(c.n, c.arcs), values, trial++);
    }
  }
}

// Where the twin cut and the reach by hops could go wrong: twins of equal
// value (the lower number first, but only where sums are exact), a twin
// needed only as a connector, twins reached from different nodes, nodes
// with the same in-lists but not the same out-lists, twins joined to each
// other, sums that overflow (where no twin beats another) or round, and a
// node just within reach.
TEST(BestGroup, SameWhereTwinsAndHopsMatter) {
  const double big = DBL_MAX / 4;
  struct Case {
    int32_t n;
    Arcs arcs;
    std::vector<double> values;
  };
  const Case cases[] = {
      // A star: its leaves are twins, of equal values.
      {7,
       both({{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}),
       {1, 2, 2, 5, 2, 2, 5}},
      // The same star with sums that round: 0.1 + 3.0 + 0.2 passes 0.1 +
      // 0.2 + 3.0, so the equal twin of the higher number wins.
      {5, both({{0, 1}, {0, 2}, {0, 3}, {0, 4}}), {0.1, 0.2, 3.0, -5.0, 0.2}},
      // Twins 1 and 2 only lead to 3: the better connector is taken.
      {5, both({{0, 1}, {0, 2}, {1, 3}, {2, 3}, {0, 4}}), {0, -5, -6, 20, 1}},
      // 1 and 2 have the same out-lists (none), so are twins, but not the
      // same in-lists: 2, worse, is reached through 4, which 1 is not.
      {5, {{0, 3}, {3, 1}, {0, 4}, {4, 2}}, {0, 10, 5, -100, 0}},
      // 1 and 2 have the same in-lists but not the same out-lists: 1,
      // better, leads nowhere; 2 leads to 3.
      {4, {{0, 1}, {0, 2}, {2, 3}}, {0, 5, 1, 9}},
      // A clique around the seed with a tail: 1..3 are joined twins, 4
      // leads on to 5.
      {6,
       both({{0, 1},
             {0, 2},
             {0, 3},
             {0, 4},
             {1, 2},
             {1, 3},
             {1, 4},
             {2, 3},
             {2, 4},
             {3, 4},
             {4, 5}}),
       {0, 3, 3, 4, -1, 6}},
      // Sums past DBL_MAX: every group of three is +Inf, so the first wins.
      {4, both({{0, 1}, {0, 2}, {0, 3}}), {0, 2.4 * big, 3.6 * big, 3.6 * big}},
      // Just inside the bounds' limit, and twins a rounding apart.
      {4,
       both({{0, 1}, {0, 2}, {0, 3}}),
       {0, DBL_MAX / 8, DBL_MAX / 8 * (1 - DBL_EPSILON), -DBL_MAX / 8}},
      // Twin 4 is higher than 1 and 2, yet with k = 4 {0, 1, 2, 3} and {0, 1,
      // 3, 4} both sum to 2^53 + 2 (1 + 2^53 rounds down to 2^53), and the
      // first wins: 4 must not rule out 1 or 2.
      {5,
       both({{0, 1}, {0, 2}, {0, 3}, {0, 4}}),
       {0, 1, 1, 0x1p53, 1 + 0x1p-51}},
      // A path: node 4 lies exactly r hops from S = {0, 1} when k = 5.
      {6,
       both({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 5}}),
       {0, -1, -1, -1, 50, 2}},
  };
  int trial = 0;
  for (const Case& c : cases) {
    expectEverySeedFound(graphOf(c.n, c.arcs), c.values, trial++);
  }
}

// Where the connector bound could go wrong: far nodes reached only through
// negative connectors, two far nodes that share one connector, a far node
// reached two ways (two mild connectors or one worse), a negative node that
// is a leaf, directed and not, with values in integers, in tenths (sums
// that round) and scaled towards DBL_MAX (just inside the bounds' limit).
TEST(BestGroup, SameWhereConnectorsMatter) {
  // 1 connects 2 and 3; 4, 5 or else 7 connect 6; 8 is a negative leaf.
  const Arcs shared = {{0, 1}, {1, 2}, {1, 3}, {0, 4}, {4, 5},
                       {5, 6}, {0, 7}, {7, 6}, {0, 8}, {0, 9}};
  const std::vector<double> sharedValues = {0,  -5, 10, 10, -1,
                                            -1, 20, -3, -2, 1};
  // A negative connector 1 with many far children, and a chain of them.
  const Arcs fan = {{0, 1}, {1, 2}, {1, 3}, {1, 4}, {0, 5},
                    {5, 6}, {6, 7}, {7, 8}, {0, 9}};
  const std::vector<double> fanValues = {0, -9, 4, 4, 4, -1, -1, -1, 15, 2};
  expectFixturesFound({{10, both(shared), sharedValues},
                       {10, shared, sharedValues},
                       {10, both(fan), fanValues},
                       {10, fan, fanValues}},
                      0);
}

// Where the dominator bound could go wrong: leaves of the seed that tie
// with the frontier node left out (the lower number first, but only where
// sums are exact) or lie a rounding below it, a node whose arcs lead into
// S only once S has grown, chains whose every node dominates the next, a
// node reached two ways (dominated by the seed alone), one reached only
// from a node outside the frontier, a best node just within r layers, and
// a frontier node whose subtree is the rest of the ball; directed and not,
// with the values of expectFixturesFound.
TEST(BestGroup, SameWhereDominatorsMatter) {
  // A star with leaves of equal values and a chain: 1..4 are leaves of the
  // seed, 5 leads on along 6, 7 to 8.
  const Arcs star = {{0, 1}, {0, 2}, {0, 3}, {0, 4},
                     {0, 5}, {5, 6}, {6, 7}, {7, 8}};
  const std::vector<double> starValues = {0, 2, 3, 3, 1, 3, -2, -1, 9};
  // 3 is reached from 1 and from 2 (the seed dominates it); 4 hangs from 3;
  // 5 from 4, and 6 lies at the end, r layers out for k = 7.
  const Arcs diamond = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4},
                        {4, 5}, {5, 6}, {0, 7}, {7, 8}};
  const std::vector<double> diamondValues = {1, -3, -1, 4, -2, 0, 8, 2, 2};
  // A tree whose branches share nothing: 2 and 5 are connectors of
  // negative value above the best nodes, 7 a leaf below 6.
  const Arcs tree = {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {0, 5},
                     {5, 6}, {6, 7}, {0, 8}, {8, 9}};
  const std::vector<double> treeValues = {0, 1, -4, 6, 5, -1, 2, 2, 3, -6};
  expectFixturesFound({{9, both(star), starValues},
                       {9, star, starValues},
                       {9, both(diamond), diamondValues},
                       {9, diamond, diamondValues},
                       {10, both(tree), treeValues},
                       {10, tree, treeValues}},
                      1);
}

// Random trees with an arc or two more, directed and not, whose nodes hang
// from few others: where the dominator bound cuts most.
TEST(BestGroup, SameOnNearTrees) {
  const Values kinds[] = {Values::SmallIntegers, Values::Normal,
                          Values::Tenths,        Values::Eighths,
                          Values::AllEqual,      Values::NearOverflow};
  std::mt19937 random(41);
  for (int trial = 0; trial < 120; ++trial) {
    const auto n = static_cast<int32_t>(3 + random() % 12);
    Arcs arcs;
    for (int32_t v = 1; v < n; ++v) {
      arcs.emplace_back(static_cast<int32_t>(random() % v), v);
    }
    for (int32_t extra = static_cast<int32_t>(random() % 3); extra > 0;
         --extra) {
      const auto a = static_cast<int32_t>(random() % n);
      const auto b = static_cast<int32_t>(random() % n);
      if (a != b) arcs.emplace_back(a, b);
    }
    if (trial % 2 == 0) arcs = both(arcs);
    const std::vector<double> values =
        randomValues(random, n, kinds[trial % 6], n);
    expectEverySeedFound(graphOf(n, arcs), values, trial);
  }
}

// Random graphs in which nodes copy another's arcs, joined to it or not,
// so that twins abound, with values that tie and that round.
TEST(BestGroup, SameWithManyTwins) {
  const Values kinds[] = {Values::SmallIntegers, Values::Eighths,
                          Values::Tenths,        Values::Normal,
                          Values::AllEqual,      Values::NearOverflow};
  std::mt19937 random(12);
  for (int trial = 0; trial < 120; ++trial) {
    const auto n = static_cast<int32_t>(4 + random() % 8);
    Graph g = randomGraph(random, n, 0.25, trial % 2 == 1);
    for (int32_t copy = 0; copy < n / 2; ++copy) {
      const auto from = static_cast<int32_t>(random() % n);
      const auto to = static_cast<int32_t>(random() % n);
      if (from == to) continue;
      for (int32_t w = 0; w < n; ++w) {
        if (w == from || w == to) continue;
        const auto at = [n](int32_t a, int32_t b) {
          return static_cast<std::size_t>(b) + static_cast<std::size_t>(n) * a;
        };
        g.arcs[at(to, w)] = g.arcs[at(from, w)];
        g.arcs[at(w, to)] = g.arcs[at(w, from)];
      }
    }
    const std::vector<double> values =
        randomValues(random, n, kinds[trial % 6], n);
    expectEverySeedFound(g, values, trial);
  }
}

// Sums that overflow: values of +-DBL_MAX and +-DBL_MAX / 2 among small
// ones, so that a group's ascending sum is +Inf, -Inf or finite by the
// order of its members, and many groups tie at +Inf (the first wins): no
// bound or cut may act on them.
TEST(BestGroup, SameWhenSumsOverflow) {
  const double pick[] = {DBL_MAX, DBL_MAX / 2, -DBL_MAX, -DBL_MAX / 2,
                         1.0,     0.0,         -1.0};
  std::mt19937 random(97);
  for (int trial = 0; trial < 150; ++trial) {
    const auto n = static_cast<int32_t>(3 + random() % 7);
    const Graph g =
        randomGraph(random, n, 0.25 + 0.05 * (trial % 5), trial % 2 == 1);
    std::vector<double> values(static_cast<std::size_t>(n));
    for (double& v : values) v = pick[random() % 7];
    expectEverySeedFound(g, values, trial);
  }
}

// A shortcut may spend a thirty-second of the rest's work and a quarter of
// what its cuts spared, the step it asks about included; `start` moves the
// rest.
TEST(BestGroup, ShortcutsSpendWithinTheirBudget) {
  struct Case {
    int64_t start, spent, spared, next, rest;
    bool affords;
  };
  const int64_t huge = int64_t{1} << 60;
  for (const Case& c : std::vector<Case>{
           {0, 0, 0, 1, 31, false},
           {0, 0, 0, 1, 32, true},
           {0, 10, 0, 0, 320, true},
           {0, 10, 0, 1, 320, false},  // the next step counts
           {0, 10, 4, 1, 320, true},   // what the cuts spared pays
           {0, 10, 3, 1, 320, false},  // a quarter of it
           {0, 0, 0, 0, 0, true},      // nothing asked, nothing spent
           {-65537, 0, 0, 0, 65536, false},
           {huge, huge / 64, 0, 1000, 0, true},  // a test's start: always
       }) {
    zentrova::detail::ShortcutBudget budget;
    budget.reset(c.start);
    budget.spend(c.spent);
    budget.spare(c.spared);
    EXPECT_EQ(budget.affords(c.next, c.rest), c.affords)
        << c.start << " " << c.spent << " " << c.spared << " " << c.next << " "
        << c.rest;
  }
}

// The path bound may spend the loop's work since its last mark less twice
// what marks spent in that time (their work is in the loop's, and the rest
// paid for it); `start` moves it.
TEST(BestGroup, PathBoundSpendsWithinItsRent) {
  struct Case {
    int64_t total, spent, start, allowance;
  };
  const int64_t huge = int64_t{1} << 60;
  for (const Case& c : std::vector<Case>{
           {100, 0, 0, 100},   // no marks since: all of the loop's work
           {100, 30, 0, 40},   // 70 of the rest, 30 of it paid for marks
           {100, 50, 0, 0},    // marks below spent all the rest
           {100, 60, 0, -20},  // and more: none
           {0, 0, -65537, -65537},
           {1000, 10, huge, huge + 980},  // a test's start: always
       }) {
    zentrova::detail::PathRent rent{5000, 7000, 0};
    EXPECT_EQ(rent.allowance(5000 + c.total, 7000 + c.spent, c.start),
              c.allowance)
        << c.total << " " << c.spent << " " << c.start;
    rent.restart(5000 + c.total, 7000 + c.spent);
    EXPECT_EQ(rent.allowance(5000 + c.total, 7000 + c.spent, 0), 0);
  }
}

// A mark is bought ahead once the loops at its depth cost twice what a mark
// is expected to, and while the marks bought ahead, this one's limit of
// twice that cost included, stay within the rest's work.
TEST(BestGroup, MarksAheadSpendWithinTheRest) {
  struct Case {
    int64_t start, spent, loopWork, expected, rest;
    bool affords;
  };
  const int64_t huge = int64_t{1} << 60;
  for (const Case& c : std::vector<Case>{
           {0, 0, 200, 100, 200, true},
           {0, 0, 199, 100, 200, false},   // loops cost less than twice
           {0, 0, 200, 100, 199, false},   // the limit passes the rest
           {0, 50, 400, 100, 250, true},   // with what was bought before
           {0, 51, 400, 100, 250, false},  // one step more
           {0, 0, 0, 0, 0, true},          // nothing expected, nothing spent
           {huge, huge / 2, 0, 100, 0, true},  // a test's start: always
       }) {
    zentrova::detail::MarksAhead ahead;
    ahead.reset(c.start);
    ahead.spend(c.spent);
    EXPECT_EQ(ahead.affords(c.loopWork, c.expected, c.rest), c.affords)
        << c.start << " " << c.spent << " " << c.loopWork << " " << c.expected
        << " " << c.rest;
    EXPECT_EQ(ahead.limit(c.expected), c.start > 0 ? c.start : 2 * c.expected);
  }
}

// The marks of the path bound on a fixture, S = {0} (value 0), k = 4,
// r = 3: node 1 (value 1) and node 2 (value -5) hang off the seed, node 3
// (9) lies behind 2, node 4 (8) behind 1 and node 5 (2) behind 4; the best
// sums of j allowed values are 9, 17 and 19.
TEST(BestGroup, PathBoundMarksWhatMayBeat) {
  using namespace zentrova::detail;
  const Graph g = graphOf(6, both({{0, 1}, {0, 2}, {2, 3}, {1, 4}, {4, 5}}));
  const std::vector<double> values{0, 1, -5, 9, 8, 2};
  const SeedBall ball = ballAroundNode0(g, values, 4);
  ASSERT_EQ(ball.size(), 6);
  GroupState state;
  state.start(ball);
  SumCap cap;
  cap.prepare(ball.values(), ball.size(), 4);
  PathBound paths;
  paths.prepare(state, cap, 4);
  const auto keptNodes = [&]() {
    std::vector<int32_t> kept;
    for (int32_t v = 1; v < 6; ++v) {
      if (paths.kept(v)) kept.push_back(ball.node(v));
    }
    std::sort(kept.begin(), kept.end());
    return kept;
  };
  struct Case {
    double incumbent;
    int64_t limit;
    PathBound::Marks marks;
    std::vector<int32_t> kept;
  };
  const int64_t plenty = 1000;
  for (const Case& c : std::vector<Case>{
           // 2 with the best two (12), 2 3 with the best (13), 1 4 5 (11):
           // every node kept, the highest three and the frontier among them.
           {11.0, plenty, PathBound::Marks::kAll, {}},
           // Past 12 no walk through 2 passes, and 1 4 5 sums to 11 only.
           {12.5, plenty, PathBound::Marks::kSome, {1, 4}},
           // 1 with the best two, 18, is the most from either frontier node.
           {18.5, plenty, PathBound::Marks::kNone, {}},
           // The three highest read, then S would pass the limit.
           {11.0, 3, PathBound::Marks::kUnknown, {}},
       }) {
    int64_t work = 0;
    const PathBound::Marks marks =
        paths.mark(state, 3, cap, c.incumbent, c.limit, work);
    EXPECT_EQ(static_cast<int>(marks), static_cast<int>(c.marks))
        << c.incumbent << " " << c.limit;
    EXPECT_LE(work, c.limit);
    if (marks == PathBound::Marks::kSome) {
      EXPECT_EQ(keptNodes(), c.kept) << c.incumbent;
    }
  }
}

// The scans in value order pass runs of nodes not allowed a word at a
// time, each still counted as a step: on a star of 150 leaves (ranks in
// three words) with runs blocked across the words' edges, the next allowed
// rank is the one the flags give, and the path bound's scan for the r
// highest stops at every limit on the step that scanning rank by rank
// would.
TEST(BestGroup, ScansPassBlockedRunsStepByStep) {
  using namespace zentrova::detail;
  const int32_t n = 151;
  Arcs arcs;
  std::vector<double> values(n, 0.0);
  for (int32_t v = 1; v < n; ++v) {
    arcs.emplace_back(0, v);
    values[v] = n - v;  // rank v - 1 among the leaves
  }
  const SeedBall ball = ballAroundNode0(graphOf(n, both(arcs)), values, 4);
  ASSERT_EQ(ball.size(), n);
  GroupState state;
  state.start(ball);
  const std::vector<int32_t>& byValue = state.byValue();
  for (std::size_t i = 0; i < byValue.size(); ++i) {
    const bool blocked =
        (i >= 2 && i < 63) || (i >= 64 && i < 140 && i % 7 != 0) || i >= 145;
    if (blocked && state.allowedAtRank(i)) state.block(byValue[i]);
  }
  std::vector<std::size_t> allowedRanks;
  for (std::size_t i = 0; i < byValue.size(); ++i) {
    if (state.allowedAtRank(i)) allowedRanks.push_back(i);
  }
  for (std::size_t i = 0; i <= byValue.size() + 1; ++i) {
    const auto next =
        std::lower_bound(allowedRanks.begin(), allowedRanks.end(), i);
    const std::size_t expected =
        next == allowedRanks.end() ? byValue.size() : *next;
    EXPECT_EQ(state.nextAllowedRank(i), expected) << i;
  }
  SumCap cap;
  cap.prepare(ball.values(), ball.size(), 4);
  PathBound paths;
  paths.prepare(state, cap, 4);
  // Rank by rank, the scan for the r highest takes a step for each rank up
  // to the r-th allowed one, or every rank when fewer are allowed (no
  // group then); a limit met before a step ends it there. Past the scan,
  // the sum of S must fit in the limit too.
  const auto count = static_cast<int64_t>(byValue.size());
  const auto allowed = static_cast<int32_t>(allowedRanks.size());
  for (const int32_t r : {3, allowed + 1}) {
    const int64_t scanned =
        r <= allowed ? static_cast<int64_t>(allowedRanks[r - 1]) + 1 : count;
    for (int64_t limit = 0; limit <= scanned + state.size() + 1; ++limit) {
      int64_t work = 0;
      const PathBound::Marks marks =
          paths.mark(state, r, cap, -1e300, limit, work);
      const bool cutInScan = r <= allowed ? limit < scanned : limit < count;
      const bool cutAfter = r <= allowed && limit < scanned + state.size();
      if (cutInScan || cutAfter) {
        EXPECT_EQ(static_cast<int>(marks),
                  static_cast<int>(PathBound::Marks::kUnknown))
            << r << " " << limit;
        EXPECT_EQ(work, cutInScan ? limit : scanned) << r << " " << limit;
      } else if (r > allowed) {
        EXPECT_EQ(static_cast<int>(marks),
                  static_cast<int>(PathBound::Marks::kNone))
            << limit;
        EXPECT_EQ(work, count);
      }
    }
  }
}

// The frontier bound's scan for f passes, after kFarPass + r nodes that
// are not on the frontier, to the frontier itself; a run of blocked nodes
// passed at once must count its steps and end that pass at the same step.
// The best nodes lie two arcs out, behind node 1, and node 7 (rank 5) is
// on the frontier too; with r = 1 no other node is asked for, so the work
// is the steps and, once the pass ends, the frontier's search. Every run
// of blocked ranks from rank 2 on, to the last one, against the scan rank
// by rank, on a ball of 10 nodes (where the pass would end just past the
// last rank) and one of 40.
TEST(BestGroup, FrontierScanPassesBlockedRunsStepByStep) {
  using namespace zentrova::detail;
  for (const int32_t n : {10, 40}) {
    Arcs arcs{{0, 1}, {0, 7}};
    std::vector<double> values(n, 0.0);
    values[1] = -1.0;
    for (int32_t v = 2; v < n; ++v) {
      arcs.emplace_back(1, v);
      values[v] = n - v;  // rank v - 2
    }
    const SeedBall ball = ballAroundNode0(graphOf(n, both(arcs)), values, 3);
    ASSERT_EQ(ball.size(), n);
    for (int32_t run = 0; run + 2 <= n; ++run) {
      GroupState state;
      state.start(ball);
      const std::vector<int32_t>& byValue = state.byValue();
      for (int32_t i = 2; i < 2 + run; ++i) {
        if (state.allowedAtRank(i)) state.block(byValue[i]);
      }
      // Rank by rank: a step per rank until a frontier node, or until more
      // than kFarPass + 1 are passed with none met.
      int64_t steps = 0;
      int64_t expected = -1;
      int32_t expectedF = -1;
      for (std::size_t i = 0; i < byValue.size() && expected < 0; ++i) {
        if (steps > FrontierBound::kFarPass + 1) {
          expectedF = state.bestFrontier();
          expected = steps + state.bestFrontierWork();
          break;
        }
        ++steps;
        if (state.allowedAtRank(i) && state.inFrontier(byValue[i])) {
          expectedF = byValue[i];
          expected = steps;
        }
      }
      if (expected < 0) expected = steps;
      ReversedArcs reversed;
      HopReach reach;
      reach.start(ball, reversed);
      FrontierBound frontier;
      Bound bound;
      bool enough = false;
      int64_t work = 0;
      EXPECT_EQ(frontier.find(state, reach, 1, 1 << 20, bound, enough, work),
                expectedF)
          << n << " " << run;
      EXPECT_EQ(work, expected) << n << " " << run;
    }
  }
}

// Sums are exact, and bounds need no margin, when every value is a whole
// multiple of 2^-d with d <= 64 and the largest magnitude times 2^d is at
// most 2^40: the cases on either side of each limit.
TEST(BestGroup, SumsExactOnlyWithinTheirLimits) {
  using zentrova::detail::SumCap;
  const double tiny = std::numeric_limits<double>::denorm_min();
  const struct {
    std::vector<double> values;
    bool exact;
  } cases[] = {
      {{0x1p39, -0.5}, true},
      {{0x1p39 + 0.5, 1.0}, false},
      {{0x1p40, 3.0}, true},
      {{0x1p40, 1.5}, false},
      {{-0x1p-64, 0.0}, true},
      {{0x1p-65}, false},
      {{1.0, 0x1p-30}, true},
      {{1.0 + 0x1p-39}, true},
      {{1.0 + 0x1p-40, 2.0}, false},
      {{0.1, 1.0}, false},
      {{tiny}, false},
      {{0.0, 0.0}, true},
      {{0x1.8p-60, 0x1p-21}, true},
      {{0x1.8p-61, 0x1p-21}, false},
  };
  for (const auto& c : cases) {
    SumCap cap;
    cap.prepare(c.values.data(), static_cast<int32_t>(c.values.size()), 4);
    EXPECT_EQ(cap.exact(), c.exact) << c.values[0] << " " << c.values.back();
  }
}

// The values on the path bound's grid: each at least its value and within
// a step of the grid, below 2^-40 of the largest magnitude; a value too
// small to scale down to the grid (the least double, beside 2^60) still
// rises above itself.
TEST(BestGroup, PathBoundRaisesValuesToItsGrid) {
  using namespace zentrova::detail;
  const double tiny = std::numeric_limits<double>::denorm_min();
  const std::vector<double> small{0.0,
                                  1.0 + DBL_EPSILON,
                                  -1.0 - DBL_EPSILON,
                                  tiny,
                                  -tiny,
                                  0.1,
                                  -0.1,
                                  1.5,
                                  1.0 / 3};
  const std::vector<double> large{0.0,  0x1p60, tiny,          -tiny,
                                  -3.0, 0.1,    0x1p59 + 1024, -0x1p60};
  for (const std::vector<double>& values : {small, large}) {
    const auto n = static_cast<int32_t>(values.size());
    Arcs star;
    for (int32_t v = 1; v < n; ++v) star.push_back({0, v});
    const SeedBall ball = ballAroundNode0(graphOf(n, both(star)), values, 4);
    ASSERT_EQ(ball.size(), n);
    GroupState state;
    state.start(ball);
    SumCap cap;
    cap.prepare(ball.values(), ball.size(), 4);
    ASSERT_FALSE(cap.exact());
    PathBound paths;
    paths.prepare(state, cap, 4);
    for (int32_t v = 0; v < n; ++v) {
      const double value = ball.values()[v];
      EXPECT_GE(paths.raised(v), value) << value;
      EXPECT_LE(paths.raised(v) - value, 0x1p-40 * cap.largest()) << value;
      if (value > 0.0) EXPECT_GT(paths.raised(v), 0.0) << value;
    }
  }
}

// A directed graph where the search forward reaches a node again at a
// later step with a lower sum but a higher potential (the values mostly
// negative, so fewer best values to add is worth more): at k = 8 the group
// of the same value that comes first is found only through that step.
TEST(BestGroup, SameWhereALaterStepOfThePathBoundCounts) {
  const Graph g = graphOf(
      10, {{0, 3}, {0, 6}, {0, 7}, {0, 9}, {1, 0}, {1, 8}, {1, 9}, {2, 0},
           {2, 5}, {2, 9}, {3, 7}, {4, 1}, {4, 2}, {4, 8}, {5, 4}, {5, 7},
           {5, 9}, {6, 4}, {6, 7}, {7, 1}, {7, 2}, {7, 3}, {7, 5}, {8, 0},
           {8, 2}, {8, 4}, {9, 1}, {9, 2}, {9, 4}, {9, 5}, {9, 6}});
  const std::vector<double> values{-14, 14, -8, -11, -6, -11, -4, -13, -7, -10};
  expectEverySeedFound(g, values, 0);
}

// Larger graphs, beyond a search of every group: the value of the walk
// route, which returns a best group (exactly for integer values; for
// others no group found sums higher than ours, in the same order).
TEST(BestGroup, SameValueAsTheWalkRoute) {
  std::mt19937 random(2028);
  for (int trial = 0; trial < 60; ++trial) {
    const auto n = static_cast<int32_t>(20 + random() % 40);
    const double degree = 2.0 + static_cast<double>(random() % 5);
    const Graph g = randomGraph(random, n, degree / n, trial % 3 == 0);
    const Forms forms(g);
    const auto k = static_cast<int32_t>(3 + random() % 6);
    const Values kind = trial % 2 ? Values::SmallIntegers : Values::Normal;
    const std::vector<double> values = randomValues(random, n, kind, k);
    const std::vector<Group> found =
        findAll(n, forms.all()[trial % 5], values, k, everySeed(n), 3);
    for (int32_t seed = 0; seed < n; ++seed) {
      const Group walk = route::walkRoute(g, values, seed, k);
      ASSERT_EQ(found[seed].members.empty(), walk.members.empty());
      if (walk.members.empty()) continue;
      ASSERT_TRUE(reachesAll(g, seed, found[seed].members));
      if (kind == Values::SmallIntegers) {
        ASSERT_EQ(found[seed].value, walk.value)
            << "trial " << trial << " seed " << seed;
      } else {
        ASSERT_GE(found[seed].value, walk.value);
        ASSERT_LE(found[seed].value - walk.value, 1e-12 * k * 40)
            << "trial " << trial << " seed " << seed;
      }
    }
  }
}

// No group: the seed reaches fewer than k nodes, k below 1, a seed out of
// range, no nodes at all; and the single-seed form.
TEST(BestGroup, NoGroup) {
  TestGraph g(5);
  g.edges({{1, 2}, {2, 3}}).arc(4, 1);  // node 5 has no arcs
  const std::vector<double> values{1, 2, 3, 4, 5};
  const auto adjacency = zentrova::Adjacency::doubles(g.matrix.data());
  struct Case {
    int32_t seed;
    int32_t k;
    std::vector<int32_t> members;  // empty: none
  };
  const Case cases[] = {
      {0, 3, {0, 1, 2}}, {0, 4, {}}, {3, 4, {0, 1, 2, 3}}, {4, 1, {4}},
      {4, 2, {}},        {0, 0, {}}, {-1, 1, {}},          {5, 1, {}},
      {3, 2, {0, 3}},    {1, 6, {}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> members(static_cast<std::size_t>(std::max(c.k, 1)), 7);
    double value = 7.0;
    const bool found = zentrova::findBestGroup(5, adjacency, values.data(), c.k,
                                               c.seed, members.data(), &value);
    EXPECT_EQ(found, !c.members.empty()) << c.seed << " " << c.k;
    if (found) {
      EXPECT_EQ(members, c.members);
      EXPECT_EQ(value, route::ascendingSum(values, c.members));
    } else {
      EXPECT_EQ(value, -kInf);
      if (c.k >= 1) EXPECT_EQ(members, std::vector<int32_t>(c.k, -1));
    }
  }
  double value = 0.0;
  int32_t member = 0;
  EXPECT_FALSE(zentrova::findBestGroup(0, adjacency, values.data(), 1, 0,
                                       &member, &value));
}

// The value is the ascending sum, and the bounds keep to it: {1, 2, 3} and
// {1, 3, 5} have the same exact sum, but 0.1 + 0.2 + 3.0 = 3.3 and 0.1 +
// 3.0 + 0.2 = 3.3000000000000003, so the second wins; and a sum that
// overflows wins as +Inf.
TEST(BestGroup, ValueIsTheAscendingSum) {
  // A star around node 1: any two leaves with it.
  TestGraph g(5);
  g.edges({{1, 2}, {1, 3}, {1, 4}, {1, 5}});
  const auto adjacency = zentrova::Adjacency::doubles(g.matrix.data());
  const std::vector<double> values{0.1, 0.2, 3.0, -5.0, 0.2};
  int32_t members[3];
  double value = 0.0;
  ASSERT_TRUE(zentrova::findBestGroup(5, adjacency, values.data(), 3, 0,
                                      members, &value));
  Graph star;
  star.n = 5;
  star.arcs.assign(g.matrix.begin(), g.matrix.end());
  const Group expected = route::everyGroup(star, values, 0, 3);
  EXPECT_EQ(std::vector<int32_t>(members, members + 3), expected.members);
  EXPECT_EQ(expected.members, (std::vector<int32_t>{0, 2, 4}));
  EXPECT_TRUE(sameBits(value, expected.value));

  const std::vector<double> huge{DBL_MAX, DBL_MAX / 2, -DBL_MAX, DBL_MAX, 1.0};
  ASSERT_TRUE(zentrova::findBestGroup(5, adjacency, huge.data(), 3, 0, members,
                                      &value));
  const Group overflowing = route::everyGroup(star, huge, 0, 3);
  EXPECT_EQ(std::vector<int32_t>(members, members + 3), overflowing.members);
  EXPECT_EQ(value, kInf);
}

// NaN and infinite values are not allowed, but a search with them ends and
// returns a connected group.
TEST(BestGroup, NonFiniteValuesEndTheSearch) {
  std::mt19937 random(5);
  const double odd[] = {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf,
                        1.0, -1.0};
  for (int trial = 0; trial < 40; ++trial) {
    const Graph g = randomGraph(random, 10, 0.3, trial % 2 == 0);
    std::vector<double> values(10);
    for (auto& v : values) v = odd[random() % 5];
    const Forms forms(g);
    for (int32_t k = 1; k <= 10; ++k) {
      const auto found =
          findAll(10, forms.all()[0], values, k, everySeed(10), 2);
      for (int32_t seed = 0; seed < 10; ++seed) {
        if (!found[seed].members.empty()) {
          EXPECT_TRUE(reachesAll(g, seed, found[seed].members));
        }
      }
    }
  }
}

// A ring of cliques, hundreds of seeds: the same answers on 1, 2 and 7
// threads, and as one seed at a time.
TEST(BestGroup, SameAnswersOnAnyThreadCount) {
  std::mt19937 random(77);
  const int32_t n = 240;
  Graph g;
  g.n = n;
  g.arcs.assign(static_cast<std::size_t>(n) * n, 0);
  auto join = [&](int32_t a, int32_t b) {
    g.arcs[static_cast<std::size_t>(a) + static_cast<std::size_t>(n) * b] = 1;
    g.arcs[static_cast<std::size_t>(b) + static_cast<std::size_t>(n) * a] = 1;
  };
  for (int32_t c = 0; c < n / 8; ++c) {
    for (int32_t a = 0; a < 8; ++a) {
      for (int32_t b = a + 1; b < 8; ++b) join(8 * c + a, 8 * c + b);
    }
    join(8 * c + 7, (8 * c + 8) % n);
  }
  const Forms forms(g);
  for (const Values kind : {Values::SmallIntegers, Values::Normal}) {
    const std::vector<double> values = randomValues(random, n, kind, 6);
    const auto one = findAll(n, forms.all()[2], values, 6, everySeed(n), 1);
    for (const int32_t threads : {2, 7}) {
      const auto many =
          findAll(n, forms.all()[2], values, 6, everySeed(n), threads);
      for (int32_t s = 0; s < n; ++s) {
        ASSERT_EQ(many[s].members, one[s].members) << threads << " " << s;
        ASSERT_TRUE(sameBits(many[s].value, one[s].value));
      }
    }
    for (int32_t s = 0; s < n; s += 37) {
      const auto single = findAll(n, forms.all()[2], values, 6, {s}, 4);
      ASSERT_EQ(single[0].members, one[s].members);
    }
  }
}

// A stop asked for ends the search with SearchStopped, on the calling
// thread alone and with workers; the calling thread alone asks.
TEST(BestGroup, StopEndsTheSearch) {
  std::mt19937 random(9);
  const int32_t n = 400;
  const Graph g = randomGraph(random, n, 8.0 / n, false);
  const Forms forms(g);
  const std::vector<double> values = randomValues(random, n, Values::Normal, 8);
  struct Asker {
    std::thread::id caller;
    std::atomic<int> asked{0};
    std::atomic<int> fromElsewhere{0};
  };
  for (const int32_t threads : {1, 4}) {
    Asker asker;
    asker.caller = std::this_thread::get_id();
    const zentrova::StopCheck stop{
        [](void* context) {
          auto* a = static_cast<Asker*>(context);
          if (std::this_thread::get_id() != a->caller) ++a->fromElsewhere;
          ++a->asked;
          return true;
        },
        &asker};
    std::vector<int32_t> seeds(20000);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
      seeds[i] = static_cast<int32_t>(i % n);
    }
    std::vector<int32_t> members(seeds.size() * 8);
    std::vector<double> groupValues(seeds.size());
    EXPECT_THROW(zentrova::findBestGroups(
                     n, forms.all()[2], values.data(), 8, seeds.data(),
                     static_cast<int32_t>(seeds.size()), threads,
                     members.data(), groupValues.data(), &stop),
                 zentrova::SearchStopped);
    EXPECT_GT(asker.asked.load(), 0);
    EXPECT_EQ(asker.fromElsewhere.load(), 0);
  }
}

// A call stopped part-way leaves nothing behind for the next: the stop
// lands while the seed's nodes are gathered, after the hub of a star has
// marked its leaves (their arcs alone are more work than the stop check
// waits for), and the next call on the same graph still finds them.
TEST(BestGroup, CallAfterAStopFindsTheSame) {
  const int32_t n = (1 << 17) + 1;
  std::vector<std::size_t> starts{0};
  std::vector<std::size_t> rows;
  for (int32_t leaf = 1; leaf < n; ++leaf) rows.push_back(leaf);
  starts.push_back(rows.size());
  for (int32_t leaf = 1; leaf < n; ++leaf) {
    rows.push_back(0);
    starts.push_back(rows.size());
  }
  const std::vector<std::uint8_t> arcs(rows.size(), 1);
  const auto star = zentrova::Adjacency::sparseLogicals(
      static_cast<std::size_t>(n), starts.data(), rows.data(), arcs.data());
  std::vector<double> values(static_cast<std::size_t>(n), 1.0);
  values[777] = 5.0;
  const zentrova::StopCheck stop{[](void* /*context*/) { return true; },
                                 nullptr};
  std::vector<int32_t> members(2);
  double value = 0.0;
  EXPECT_THROW(zentrova::findBestGroup(n, star, values.data(), 2, 0,
                                       members.data(), &value, &stop),
               zentrova::SearchStopped);
  ASSERT_TRUE(zentrova::findBestGroup(n, star, values.data(), 2, 0,
                                      members.data(), &value));
  EXPECT_EQ(members, (std::vector<int32_t>{0, 777}));
  EXPECT_EQ(value, 6.0);
}

}  // namespace
