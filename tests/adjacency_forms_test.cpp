// Every storage form of the adjacency gives exactly the answers of the full
// double matrix with the same entries, whatever the stored shape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "arcs.hpp"
#include "search.hpp"
#include "test_support.hpp"

namespace {

Outcome search(int32_t n, const zentrova::Adjacency& adjacency,
               const std::vector<double>& values, int32_t k) {
  Outcome o{-std::numeric_limits<double>::infinity(),
            std::vector<int32_t>(static_cast<std::size_t>(k), 0)};
  zentrova::searchConnectedSubset(n, adjacency, values.data(), k,
                                  o.members.data(), &o.value);
  return o;
}

TEST(AdjacencyForms, SameAnswersAsFullDoubles) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kinds[] = {1.0, 0.5, -1.0, kNaN, -0.0, 0.0, 0.0, 0.0};
  int differentShapes = 0;
  int improved = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int32_t n = pick(4, 90);
    const int32_t k = pick(3, std::min(n - 1, 5));
    // Stored shape: n rows, a single row, or another row count, with spare
    // entries beyond n*n.
    const std::size_t cells =
        static_cast<std::size_t>(n) * n + pick(0, 2) * pick(0, 7);
    const int shape = pick(0, 2);
    const std::size_t rows = shape == 0 ? static_cast<std::size_t>(n)
                             : shape == 1
                                 ? 1
                                 : static_cast<std::size_t>(pick(2, 2 * n));
    const std::size_t padded = (cells + rows - 1) / rows * rows;
    differentShapes += rows != static_cast<std::size_t>(n);

    std::vector<double> flat(padded);
    for (auto& e : flat)
      e = pick(0, 9) == 0 ? kinds[pick(0, 4)] : kinds[pick(4, 7)];
    std::vector<double> values(static_cast<std::size_t>(n));
    for (auto& v : values) v = pick(0, 40) * 0.5;
    std::sort(values.begin() + 1, values.end(), std::greater<>());

    std::vector<std::uint8_t> logical(padded);
    std::vector<double> logicalAsDoubles(padded);
    for (std::size_t i = 0; i < padded; ++i) {
      logical[i] = flat[i] > 0.0 ? 1 : 0;
      logicalAsDoubles[i] = logical[i];
    }
    const Csc sparse(flat, rows);
    const Csc sparseLogical(logicalAsDoubles, rows);

    const Outcome expected =
        search(n, zentrova::Adjacency::doubles(flat.data()), values, k);
    improved += !std::isinf(expected.value);
    const Outcome expectedLogical = search(
        n, zentrova::Adjacency::doubles(logicalAsDoubles.data()), values, k);
    EXPECT_EQ(search(n,
                     zentrova::Adjacency::sparseDoubles(
                         rows, sparse.starts.data(), sparse.indices.data(),
                         sparse.entries.data()),
                     values, k),
              expected)
        << "sparse doubles, seed " << seed;
    EXPECT_EQ(
        search(n, zentrova::Adjacency::logicals(logical.data()), values, k),
        expectedLogical)
        << "logicals, seed " << seed;
    EXPECT_EQ(
        search(n,
               zentrova::Adjacency::sparseLogicals(
                   rows, sparseLogical.starts.data(),
                   sparseLogical.indices.data(), sparseLogical.logicals.data()),
               values, k),
        expectedLogical)
        << "sparse logicals, seed " << seed;

    std::vector<int32_t> group(static_cast<std::size_t>(k));
    for (auto& m : group) m = pick(0, n - 1);
    group[0] = 0;
    std::sort(group.begin(), group.end());
    group.erase(std::unique(group.begin(), group.end()), group.end());
    const auto size = static_cast<int32_t>(group.size());
    EXPECT_EQ(zentrova::isSubsetConnected(
                  n,
                  zentrova::Adjacency::sparseDoubles(rows, sparse.starts.data(),
                                                     sparse.indices.data(),
                                                     sparse.entries.data()),
                  size, group.data()),
              zentrova::isSubsetConnected(n, flat.data(), size, group.data()))
        << "connectivity, seed " << seed;
  }
  EXPECT_GT(differentShapes, 100);
  EXPECT_GT(improved, 100);
}

// The stop check ends a long search with SearchStopped; one that never
// fires changes nothing.
TEST(StopCheck, StopsALongSearchAndOnlyThen) {
  // Node 1's only neighbour is node n, the neighbour of every node: every
  // prefix can still be joined through it. Node n's value is half the
  // others', so that once the first connected list is the incumbent, every
  // list with node n has the same sum and every list without it a larger
  // one: no part of the walk can be ruled out (rounding leaves the bound
  // on sums a margin), and each run scans to its end.
  auto hubGraph = [](int32_t n) {
    std::vector<double> matrix(static_cast<std::size_t>(n) * n, 0.0);
    for (int32_t v = 0; v + 1 < n; ++v) {
      matrix[v + static_cast<std::size_t>(n) * (n - 1)] = 1.0;
      matrix[(n - 1) + static_cast<std::size_t>(n) * v] = 1.0;
    }
    return matrix;
  };
  auto run = [](int32_t n, const std::vector<double>& matrix,
                const zentrova::StopCheck* stop) {
    std::vector<double> values(static_cast<std::size_t>(n), 0.1);
    values[n - 1] = 0.05;
    std::vector<int32_t> members(5, 0);
    double value = 0.4;
    zentrova::searchConnectedSubset(
        n, zentrova::Adjacency::doubles(matrix.data()), values.data(), 5,
        members.data(), &value, stop);
    return members;
  };

  int polls = 0;
  const zentrova::StopCheck stopAtThird{
      [](void* context) { return ++*static_cast<int*>(context) >= 3; }, &polls};
  EXPECT_THROW(run(400, hubGraph(400), &stopAtThird), zentrova::SearchStopped);
  EXPECT_EQ(polls, 3);

  int asked = 0;
  const zentrova::StopCheck never{
      [](void* context) { return ++*static_cast<int*>(context) < 0; }, &asked};
  const auto matrix = hubGraph(120);
  EXPECT_EQ(run(120, matrix, &never), run(120, matrix, nullptr));
  EXPECT_EQ(run(120, matrix, nullptr), (std::vector<int32_t>{0, 1, 2, 4, 119}));
  EXPECT_GT(asked, 0);
  const zentrova::StopCheck empty{};  // no function: never stops
  EXPECT_EQ(run(120, matrix, &empty), run(120, matrix, nullptr));
}

// The bits of a full row, read several entries at a time, are those of the
// entries one by one: every count up to a word, at every offset, with the
// entries that are no arcs although they look near one (-0.0, NaN, tiny).
TEST(AdjacencyForms, RowBitsAsEntryByEntry) {
  const double kinds[] = {1.0,
                          0.0,
                          -0.0,
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
  std::mt19937 random(7);
  std::vector<double> doubles(80);
  std::vector<std::uint8_t> bytes(80);
  for (int round = 0; round < 50; ++round) {
    for (auto& e : doubles) e = kinds[random() % 8];
    for (auto& e : bytes) e = static_cast<std::uint8_t>(random() % 3);
    for (int32_t offset = 0; offset < 16; ++offset) {
      for (int32_t count = 0; count <= 64; ++count) {
        zentrova::detail::Word fromDoubles = 0;
        zentrova::detail::Word fromBytes = 0;
        for (int32_t b = 0; b < count; ++b) {
          fromDoubles |= zentrova::detail::Word(doubles[offset + b] > 0.0) << b;
          fromBytes |= zentrova::detail::Word(bytes[offset + b] != 0) << b;
        }
        ASSERT_EQ(zentrova::detail::arcBits(doubles.data() + offset, count),
                  fromDoubles)
            << "doubles, offset " << offset << ", count " << count;
        ASSERT_EQ(zentrova::detail::arcBits(bytes.data() + offset, count),
                  fromBytes)
            << "bytes, offset " << offset << ", count " << count;
      }
    }
  }
}

}  // namespace
