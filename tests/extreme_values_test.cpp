// Values near the largest double: a list's sum, added in member order, may
// overflow to +inf (and then beat every finite incumbent), cancel back to a
// finite value, or end at -inf. Each case is settled by the skipping walk
// over every storage form as the literal walk settles it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "literal_search.hpp"
#include "search.hpp"
#include "test_support.hpp"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Halves and quarters of this are exact, so kMax / 4 + kMax / 4 + kMax / 2 gives kMax again
// without overflowing; thirds and fifths are rounded.
constexpr double kMax = std::numeric_limits<double>::max();

struct HugeCase {
  std::string name;
  std::vector<double> values;
  std::vector<std::pair<int32_t, int32_t>> arcs;  // from, to (1-based)
  // Has to lie in 3..n-1: the literal walk returns at once below 3, and its first candidate
  // already holds 0-based node k, which must exist.
  int32_t k;
  // A sum has to be strictly greater to replace this, so -kInf lets in every sum except -inf and
  // NaN.
  double incumbent;
  double expectedValue;
  // Ascending, and starting with 1 because the walk keeps the first node fixed and moves only the
  // later places.
  std::vector<int32_t> expectedMembers;  // 1-based
};

// The order of adding decides the result. In the case that stays at +inf, nodes 1, 3, 4, 5 give
// -8e307 + kMax, about 1e308; 1e308 more overflows to +inf, and -kMax cannot bring it back. With
// -kMax added before 1e308 the sum would be finite, about 2e307.
const std::vector<HugeCase>& hugeCases() {
  // Each expected value is the sum in member order, as the walk adds it.
  // clang-format off
  static const std::vector<HugeCase> cases = {
      {"cancels back after a sum of -inf elsewhere",
       {-1e308, 0, 1e308, -1e308}, {{1, 4}, {4, 3}}, 3, -kInf,
       -1e308 + 1e308 + -1e308, {1, 3, 4}},
      {"overflows to +inf, which beats 0",
       {kMax, kMax / 2, kMax / 4, -kMax / 3, -kMax, -kMax},
       {{1, 2}, {1, 3}, {1, 4}, {2, 1}, {3, 1}, {3, 5}, {4, 1}, {5, 3},
        {5, 6}, {6, 5}},
       4, 0.0, kInf, {1, 3, 4, 5}},
      {"stays +inf after the largest negative",
       {-8e307, kMax, kMax, 1e308, -kMax},
       {{1, 5}, {3, 4}, {3, 5}, {4, 3}, {5, 1}, {5, 3}}, 4, -kMax, kInf,
       {1, 3, 4, 5}},
      {"returns to exactly 0",
       {-kMax, 1, 1e308, -1e308, kMax},
       {{1, 3}, {1, 5}, {2, 1}, {2, 4}, {4, 1}, {4, 2}, {5, 3}, {5, 4}}, 4,
       -kMax, -kMax + 1e308 + -1e308 + kMax, {1, 3, 4, 5}},
      {"beats the most negative double by a little",
       {-kMax, -8e307, 1e308, -8e307},
       {{1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 1}, {3, 2}, {3, 4}, {4, 1},
        {4, 2}, {4, 3}},
       3, -kMax, -kMax + 1e308 + -8e307, {1, 3, 4}},
      {"magnitudes that reach the top only with the prefix's",
       {-0x1.8p1023, 0x1.8p1021, 0x1p1020, -0x1p1022},
       {{1, 2}, {1, 4}, {2, 1}, {2, 3}, {3, 2}, {3, 4}, {4, 1}, {4, 3}}, 3,
       -kInf, -0x1.8p1023 + 0x1p1020 + -0x1p1022, {1, 3, 4}},
      {"a prefix of a third, a quarter to add",
       {-kMax / 3, -kMax / 2, kMax, kMax / 4, -kMax / 4},
       {{1, 2}, {2, 5}, {5, 2}, {5, 4}}, 4, -kMax,
       -kMax / 3 + -kMax / 2 + kMax / 4 + -kMax / 4, {1, 2, 4, 5}},
      {"five places near the top",
       {1e308, -1e308, -kMax, 8e307, -8e307, -8e307, -8e307},
       {{1, 2}, {1, 4}, {1, 5}, {1, 6}, {2, 1}, {2, 3}, {2, 4}, {2, 7},
        {3, 1}, {3, 4}, {3, 5}, {3, 7}, {4, 1}, {4, 2}, {4, 6}, {4, 7},
        {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 6}, {5, 7}, {6, 1}, {6, 2},
        {6, 3}, {6, 7}, {7, 3}, {7, 6}},
       6, -kInf, 1e308 + -1e308 + 8e307 + -8e307 + -8e307 + -8e307,
       {1, 2, 4, 5, 6, 7}},
      {"cancels after the largest double",
       {-kMax, kMax / 4, -kMax, kMax, -kMax / 3},
       {{1, 5}, {2, 1}, {2, 3}, {2, 4}, {3, 2}, {3, 4}, {4, 1}, {4, 5},
        {5, 1}, {5, 2}, {5, 4}},
       4, -kMax, -kMax + kMax / 4 + kMax + -kMax / 3, {1, 2, 4, 5}},
      {"fifths and halves",
       {-kMax / 2, kMax / 4, kMax / 5, -kMax / 3, kMax / 2, kMax / 5, -kMax},
       {{1, 4}, {1, 5}, {1, 7}, {3, 2}, {4, 2}, {6, 4}, {7, 3}, {7, 5}}, 5,
       -1e308, -kMax / 2 + kMax / 4 + kMax / 5 + kMax / 2 + -kMax,
       {1, 2, 3, 5, 7}},
      {"lands on the largest double",
       {kMax / 4, 0, kMax / 4, kMax / 2, -kMax},
       {{1, 3}, {3, 4}, {1, 5}}, 3, 0.0, kMax, {1, 3, 4}},
  };
  // clang-format on
  return cases;
}

// The search updates value and members in place, so each call gets a fresh Outcome. Its members
// start as zeros, like the literal run's, so a place that neither search writes still compares
// equal.
Outcome searchOnce(const HugeCase& c, const zentrova::Adjacency& adjacency) {
  Outcome o{c.incumbent, std::vector<int32_t>(static_cast<std::size_t>(c.k))};
  zentrova::searchConnectedSubset(static_cast<int32_t>(c.values.size()),
                                  adjacency, c.values.data(), c.k,
                                  o.members.data(), &o.value);
  return o;
}

TEST(HugeValues, EveryFormSettlesAsTheLiteralWalk) {
  // In the case that beats 0, the literal walk tries nodes {1, 2, 4, 5}, {1, 2, 4, 6} and {1, 2,
  // 5, 6}, whose sums are +inf but which are not connected, and then takes {1, 3, 4, 5}.
  for (const HugeCase& c : hugeCases()) {
    const auto n = static_cast<int32_t>(c.values.size());
    TestGraph graph(n);
    for (const auto& [from, to] : c.arcs) graph.arc(from, to);
    Outcome literal{c.incumbent,
                    std::vector<int32_t>(static_cast<std::size_t>(c.k))};
    literal::searchConnectedSubset(n, graph.matrix.data(), c.values.data(), c.k,
                                   literal.members.data(), &literal.value);
    // members[0] is never written: the literal walk left it 0.
    std::vector<int32_t> expected = indices(c.expectedMembers);
    expected[0] = 0;
    // The table is checked against the literal walk first. ASSERT leaves the test on a mismatch,
    // so the other forms are not compared with a reference that disagrees with the table.
    ASSERT_TRUE(sameBits(literal.value, c.expectedValue))
        << c.name << ": " << literal.value;
    ASSERT_EQ(literal.members, expected) << c.name;

    // Declared outside the loop over the forms, so that the pointers handed to Adjacency stay
    // valid during each search.
    const Csc csc(graph.matrix, static_cast<std::size_t>(n));
    std::vector<std::uint8_t> logicals(graph.matrix.size());
    for (std::size_t i = 0; i < logicals.size(); ++i) {
      // The same test for an arc as in the literal walk: a negative or NaN entry is none, though
      // converting it to bool would give true.
      logicals[i] = graph.matrix[i] > 0 ? 1 : 0;
    }
    using zentrova::Adjacency;
    // Deduction turns the names, which are arrays of different lengths, into const char*, so the
    // pairs share the one type the list needs.
    for (const auto& [adjacency, form] : {
             std::pair{Adjacency::doubles(graph.matrix.data()), "doubles"},
             std::pair{Adjacency::logicals(logicals.data()), "logicals"},
             std::pair{Adjacency::sparseDoubles(csc.rows, csc.starts.data(),
                                                csc.indices.data(),
                                                csc.entries.data()),
                       "sparse"},
             std::pair{Adjacency::sparseLogicals(csc.rows, csc.starts.data(),
                                                 csc.indices.data(),
                                                 csc.logicals.data()),
                       "sparse logicals"},
         }) {
      // EXPECT lets the remaining forms run after a mismatch, so one run shows which of them
      // differ.
      EXPECT_EQ(searchOnce(c, adjacency), literal) << c.name << ", " << form;
    }
  }
}

}  // namespace
