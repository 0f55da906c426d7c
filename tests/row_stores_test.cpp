// The two ways the walk keeps out-neighbours, n-bit rows and sorted arc
// lists, give the same answers; and the search of the value levels for the
// first pruned last member agrees with a plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "search.hpp"
#include "search_forms.hpp"
#include "test_support.hpp"
#include "value_bounds.hpp"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct NoMeter {
  void add(int64_t) {}
};

// The first x >= from whose sum with prefix does not beat the incumbent.
int32_t firstPrunedByScan(const std::vector<double>& values, int32_t from,
                          double prefix, double incumbent) {
  const auto n = static_cast<int32_t>(values.size());
  for (int32_t x = from; x < n; ++x) {
    if (!(prefix + values[x] > incumbent)) return x;
  }
  return n;
}

TEST(ValueLevels, FirstPrunedAsAPlainScan) {
  // Sizes at the edges of one, two and three levels of 64-entry blocks,
  // levels built over all values or grown from one.
  const int32_t sizes[] = {1, 2, 63, 64, 65, 127, 4095, 4096, 4097, 262147};
  const double specials[] = {kNaN, kInf, -kInf, -0.0, 0.0};
  int found = 0;
  int farAway = 0;  // pruned more than a block of blocks after `from`
  for (const int32_t n : sizes) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      std::mt19937 random(seed * 7919 + n);
      auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
      };
      // Low values, the ones that prune, from everywhere to very rare.
      const double rare = std::pow(10.0, -static_cast<double>(seed % 6));
      std::vector<double> values(static_cast<std::size_t>(n));
      for (auto& v : values) {
        v = uniform(0, 1) < rare ? uniform(-4, 1) : uniform(2, 9);
        if (uniform(0, 1) < rare / 4) {
          v = specials[std::uniform_int_distribution<int>(0, 4)(random)];
        }
      }
      if (seed % 2 == 0)
        std::sort(values.begin() + 1, values.end(), std::greater<>());
      // Odd seeds start from the first value alone, so that the levels
      // grow as the queries run past what they cover.
      const zentrova::detail::ValueLevels levels(n, values.data(),
                                                 seed % 2 == 1 ? 1 : n);
      NoMeter meter;
      for (int q = 0; q < 200; ++q) {
        const int32_t from =
            std::uniform_int_distribution<int32_t>(0, n)(random);
        const double prefixes[] = {0.0, -0.0, 1.5, kInf, -kInf, kNaN};
        const double prefix = prefixes[q % 6];
        const double incumbent = q % 7 == 0 ? -kInf : uniform(0, 4);
        const int32_t expected =
            firstPrunedByScan(values, from, prefix, incumbent);
        ASSERT_EQ(levels.firstPruned(from, prefix, incumbent, meter), expected)
            << "n " << n << " seed " << seed << " from " << from;
        found += expected < n;
        farAway += expected < n && expected - from > 4096;
      }
    }
  }
  EXPECT_GT(found, 1000);
  EXPECT_GT(farAway, 20);
  // The one pruned value right where the levels grown from one value end.
  for (const int32_t at : {1, 64, 128, 256, 4096, 4097}) {
    std::vector<double> values(5000, 5.0);
    values[static_cast<std::size_t>(at)] = 0.0;
    const zentrova::detail::ValueLevels levels(5000, values.data(), 1);
    NoMeter meter;
    EXPECT_EQ(levels.firstPruned(0, 0.0, 1.0, meter), at);
  }
  // Levels grown to all values by a search that prunes nothing hold every
  // block's least, at every level: a search from node 0 then finds the one
  // low value through them, wherever it lies. Grown from 100 values, each
  // step ends inside a block, which the next one must summarise again.
  const int32_t n = 300000;
  for (const int32_t at :
       {0,    1,    63,    64,     65,     99,     100,   127,  128,
        199,  200,  255,   256,    4095,   4096,   4097,  6399, 6400,
        8191, 8192, 65536, 131071, 262143, 262144, 299999}) {
    std::vector<double> values(static_cast<std::size_t>(n), 5.0);
    values[static_cast<std::size_t>(at)] = -1.0;
    const zentrova::detail::ValueLevels levels(n, values.data(), 100);
    NoMeter meter;
    ASSERT_EQ(levels.firstPruned(0, 0.0, -kInf, meter), n);
    ASSERT_EQ(levels.covered(), n);
    EXPECT_EQ(levels.firstPruned(0, 0.0, -0.5, meter), at) << "at " << at;
  }
}

TEST(PairLevels, FirstPrunedUpToALastAsAPlainScan) {
  // The first c in from..last whose pair (prefix + v[c]) + v[c+1] does not
  // beat the incumbent, as the stretch pass asks for it: whatever comes
  // after `last` may be anything past it, so both are cut at `last`.
  const double specials[] = {kNaN, kInf, -kInf, -0.0, 0.0};
  for (const int32_t n : {2, 3, 65, 130, 4097, 70000}) {
    std::mt19937 random(static_cast<uint32_t>(n));
    auto uniform = [&](double low, double high) {
      return std::uniform_real_distribution<double>(low, high)(random);
    };
    std::vector<double> values(static_cast<std::size_t>(n));
    for (auto& v : values) {
      v = uniform(0, 1) < 0.002 ? uniform(-4, 1) : uniform(2, 9);
      if (uniform(0, 1) < 0.0005) {
        v = specials[std::uniform_int_distribution<int>(0, 4)(random)];
      }
    }
    const zentrova::detail::PairLevels pairs(n, values.data());
    NoMeter meter;
    for (int q = 0; q < 400; ++q) {
      auto position = [&] {
        return std::uniform_int_distribution<int32_t>(0, n - 2)(random);
      };
      int32_t from = position();
      int32_t last = q % 4 == 0 ? n - 2 : position();
      if (last < from) std::swap(from, last);
      const double prefix = q % 5 == 0 ? -0.0 : uniform(-1, 2);
      const double incumbent = uniform(3, 12);
      int32_t expected = n - 1;
      for (int32_t c = from; c <= n - 2; ++c) {
        if (!(prefix + values[c] + values[c + 1] > incumbent)) {
          expected = c;
          break;
        }
      }
      const int32_t got =
          pairs.firstPruned(from, prefix, incumbent, last, meter);
      ASSERT_EQ(std::min(got, last), std::min(expected, last))
          << "n " << n << " from " << from << " last " << last;
      if (last == n - 2) ASSERT_EQ(got, expected);
    }
  }
}

TEST(ValueLevels, BlockMinimumAsEntryByEntry) {
  // Every count up to a block at four offsets, so that pairs and the odd
  // entry after them meet every kind of value, NaN in either lane included.
  const double specials[] = {kNaN, kInf, -kInf, -0.0, 0.0, 4.9e-324, -4.9e-324};
  std::mt19937 random(17);
  std::vector<double> entries(80);
  for (int round = 0; round < 300; ++round) {
    for (auto& v : entries) {
      const auto pick = std::uniform_int_distribution<int>(0, 15)(random);
      v = pick < 7 ? specials[pick]
                   : std::uniform_real_distribution<double>(-9, 9)(random);
      if (round % 3 == 0 && std::isnan(v)) v = 1.0;  // rounds without NaN
    }
    for (std::size_t offset = 0; offset < 4; ++offset) {
      for (std::size_t count = 0; count <= 64; ++count) {
        const double* block = entries.data() + offset;
        double least = kInf;
        bool hasNaN = false;
        for (std::size_t i = 0; i < count; ++i) {
          hasNaN = hasNaN || std::isnan(block[i]);
          if (block[i] < least) least = block[i];
        }
        const double got = zentrova::detail::blockMinimum(block, count);
        if (hasNaN) {
          ASSERT_TRUE(std::isnan(got)) << "count " << count;
        } else {
          ASSERT_EQ(got, least) << "count " << count << " offset " << offset;
        }
      }
    }
  }
}

// A side-by-side lattice with nodes numbered at random, some chords, and
// (when directed) some arcs kept one way only; as compressed sparse
// columns.
struct SparseGraph {
  int32_t n = 0;
  std::vector<std::vector<int32_t>> out;  // out-neighbours of each node
  Csc csc{std::vector<double>{}, 1};

  zentrova::Adjacency adjacency() const {
    return zentrova::Adjacency::sparseDoubles(
        csc.rows, csc.starts.data(), csc.indices.data(), csc.entries.data());
  }
};

SparseGraph latticeWithChords(int32_t side, int32_t chords, bool directed,
                              std::mt19937& random) {
  SparseGraph g;
  g.n = side * side;
  std::vector<int32_t> label(static_cast<std::size_t>(g.n));
  for (int32_t i = 0; i < g.n; ++i) label[i] = i;
  std::shuffle(label.begin(), label.end(), random);
  g.out.resize(static_cast<std::size_t>(g.n));
  auto link = [&](int32_t a, int32_t b) {
    if (a == b) return;
    g.out[a].push_back(b);
    if (!directed || random() % 4 != 0) g.out[b].push_back(a);
  };
  for (int32_t r = 0; r < side; ++r) {
    for (int32_t c = 0; c < side; ++c) {
      if (c + 1 < side) link(label[r * side + c], label[r * side + c + 1]);
      if (r + 1 < side) link(label[r * side + c], label[(r + 1) * side + c]);
    }
  }
  for (int32_t i = 0; i < chords; ++i) {
    link(static_cast<int32_t>(random() % g.n),
         static_cast<int32_t>(random() % g.n));
  }
  // Column m holds the out-neighbours of m, rows ascending, entry 1 (a few
  // stored zeros and negatives as well, which are no arcs).
  g.csc.rows = static_cast<std::size_t>(g.n);
  g.csc.starts.assign(1, 0);
  for (auto& list : g.out) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (const int32_t v : list) {
      g.csc.indices.push_back(static_cast<std::size_t>(v));
      g.csc.entries.push_back(random() % 16 == 0 ? -1.0 : 1.0);
    }
    g.csc.starts.push_back(g.csc.indices.size());
  }
  return g;
}

// Grows a group from node 0, always adding the reached node of highest
// value, as a user's quick incumbent would.
Outcome greedyIncumbent(const SparseGraph& g, const std::vector<double>& values,
                        int32_t k) {
  Outcome o{0.0, {0}};
  std::vector<std::uint8_t> in(static_cast<std::size_t>(g.n), 0);
  in[0] = 1;
  while (static_cast<int32_t>(o.members.size()) < k) {
    int32_t best = -1;
    for (const int32_t m : o.members) {
      for (const int32_t v : g.out[m]) {
        if (in[v] == 0 && (best < 0 || values[v] > values[best])) best = v;
      }
    }
    if (best < 0)
      return {-kInf, std::vector<int32_t>(static_cast<std::size_t>(k), 0)};
    in[best] = 1;
    o.members.push_back(best);
  }
  std::sort(o.members.begin(), o.members.end());
  for (const int32_t m : o.members) o.value += values[m];
  return o;
}

TEST(RowStores, SparseLatticesAnswerAsBitRows) {
  using zentrova::detail::RowStore;
  using zentrova::detail::WalkForm;
  int skipped = 0;
  int improved = 0;
  int cases = 0;
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    std::mt19937 random(seed);
    // Mostly small, a few of 4,900 nodes: three levels of value minima.
    const int32_t side = seed % 8 == 0 ? 70 : seed % 2 == 0 ? 40 : 25;
    const SparseGraph g =
        latticeWithChords(side, side * side / 20, seed % 2 == 0, random);
    std::vector<double> values(static_cast<std::size_t>(g.n));
    for (auto& v : values) v = static_cast<double>(random() % 64) * 0.25;
    std::sort(values.begin() + 1, values.end(), std::greater<>());
    for (const int32_t k : {4, 5, 6}) {
      const Outcome start =
          seed % 4 == 3 ? Outcome{-kInf, std::vector<int32_t>(
                                             static_cast<std::size_t>(k), 0)}
                        : greedyIncumbent(g, values, k);
      Outcome bits = start;
      zentrova::detail::searchInForm(
          g.n, g.adjacency(), values.data(), k, bits.members.data(),
          &bits.value, nullptr, WalkForm::Skipping, nullptr, RowStore::BitRows);
      for (const auto& [form, store] :
           {std::pair{WalkForm::Skipping, RowStore::Lists},
            std::pair{WalkForm::Skipping, RowStore::CopiedLists},
            std::pair{WalkForm::RunByRun, RowStore::Lists}}) {
        if (form == WalkForm::RunByRun && (side > 25 || k > 4)) continue;
        Outcome lists = start;
        zentrova::detail::WalkCounters counters;
        zentrova::detail::searchInForm(g.n, g.adjacency(), values.data(), k,
                                       lists.members.data(), &lists.value,
                                       nullptr, form, &counters, store);
        EXPECT_TRUE(lists == bits) << "seed " << seed << " k " << k;
        skipped += counters.subtreesSkipped > 0;
      }
      improved += !(bits == start);
      ++cases;
    }
  }
  EXPECT_GT(improved, cases / 4);
  EXPECT_GT(skipped, cases / 2);
}

}  // namespace
