// The gateway compiled as MATLAB compiles it (MATLAB_MEX_FILE, the API of
// the -R2018a or -R2017b release, MATLAB's types) and called through the
// stand-in as MATLAB calls it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "limited_allocator.hpp"
#include "standin.hpp"

namespace {

using standin::Array;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The worked example's six nodes, arcs 1-2, 1-3, 3-4, 2-5 both ways, in
// column-major order.
std::vector<double> exampleEntries() {
  std::vector<double> a(36, 0.0);
  const int arcs[][2] = {{1, 2}, {1, 3}, {3, 4}, {2, 5}};
  for (const auto& arc : arcs) {
    a[(arc[0] - 1) + 6 * (arc[1] - 1)] = 1.0;
    a[(arc[1] - 1) + 6 * (arc[0] - 1)] = 1.0;
  }
  return a;
}

std::vector<Array> exampleCall(Array adjacency) {
  return {standin::scalar(6),
          standin::scalar(3),
          standin::row({6, 5, 4, 3, 2, 1}),
          std::move(adjacency),
          standin::row({1, 2, 5}),
          standin::scalar(0)};
}

std::vector<Array> exampleCall() {
  return exampleCall(standin::doubles(6, 6, exampleEntries()));
}

class MatlabGateway : public ::testing::Test {
 protected:
  void SetUp() override { standin::interruptQuery() = {}; }
  void TearDown() override {
    EXPECT_EQ(standin::takeMisuses(), std::vector<std::string>());
    EXPECT_EQ(standin::liveHostArrays(), 0U);
    standin::interruptQuery() = {};
  }

  // The error identifier and message a call raises ("" when none).
  static standin::MexError raised(int nlhs, const std::vector<Array>& inputs) {
    try {
      standin::call(nlhs, inputs);
    } catch (const standin::MexError& error) {
      return error;
    }
    return {"", ""};
  }

  static void expectExampleAnswer(const std::vector<Array>& outputs) {
    ASSERT_EQ(outputs.size(), 2U);
    EXPECT_EQ(outputs[0]->doubles, std::vector<double>{13});
    EXPECT_EQ(outputs[1]->rows, 3U);
    EXPECT_EQ(outputs[1]->columns, 1U);
    EXPECT_EQ(outputs[1]->doubles, (std::vector<double>{1, 3, 4}));
  }
};

TEST_F(MatlabGateway, EveryAdjacencyFormGivesTheWorkedExample) {
  const std::vector<double> entries = exampleEntries();
  std::vector<int> bits(entries.begin(), entries.end());
  const std::vector<std::pair<const char*, Array>> forms = {
      {"full double", standin::doubles(6, 6, entries)},
      {"full logical", standin::logicals(6, 6, bits)},
      {"sparse double", standin::sparse(6, 6, entries)},
      {"sparse logical", standin::sparse(6, 6, entries, true)},
      {"sparse 36x1", standin::sparse(36, 1, entries)},
      {"sparse logical 4x9", standin::sparse(4, 9, entries, true)},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.first);
    expectExampleAnswer(standin::call(2, exampleCall(form.second)));
  }
}

TEST_F(MatlabGateway, OutputsFollowTheNumberAskedFor) {
  for (int nlhs : {0, 1}) {
    const auto outputs = standin::call(nlhs, exampleCall());
    ASSERT_EQ(outputs.size(), 1U);
    EXPECT_EQ(outputs[0]->doubles, std::vector<double>{13});
  }
  // Nothing beats 100: the incumbent comes back, its numbers truncated.
  auto inputs = exampleCall();
  inputs[4] = standin::doubles(3, 1, {1, 2.7, 5.2});
  inputs[5] = standin::scalar(100);
  const auto outputs = standin::call(2, inputs);
  EXPECT_EQ(outputs[0]->doubles, std::vector<double>{100});
  EXPECT_EQ(outputs[1]->doubles, (std::vector<double>{1, 2, 5}));
}

struct ErrorCase {
  const char* id;
  int position;  // 1-based input replaced, 0 for none
  Array value;
  int nlhs = 2;
  int inputs = 6;
};

TEST_F(MatlabGateway, EveryRefusalRaisesItsIdentifier) {
  const std::vector<ErrorCase> cases = {
      {"Zentrova:notEnoughInputs", 0, nullptr, 2, 5},
      {"Zentrova:tooManyOutputs", 0, nullptr, 3},
      {"Zentrova:wrongType", 1, standin::ofClass("char", false, 1, 1)},
      {"Zentrova:wrongType", 2, standin::ofClass("cell", false, 1, 1)},
      {"Zentrova:wrongType", 3, standin::complexDoubles(1, 6)},
      {"Zentrova:wrongType", 3, standin::ofClass("single", true, 1, 6)},
      {"Zentrova:wrongType", 4, standin::ofClass("int8", true, 6, 6)},
      {"Zentrova:wrongType", 5, standin::sparse(1, 3, {1, 2, 5})},
      {"Zentrova:wrongType", 6, standin::logicals(1, 1, {0})},
      {"Zentrova:notScalar", 1, standin::row({6, 6})},
      {"Zentrova:notScalar", 2, standin::row({})},
      {"Zentrova:outOfRange", 1, standin::scalar(kNaN)},
      {"Zentrova:outOfRange", 2, standin::scalar(-1)},
      {"Zentrova:outOfRange", 2, standin::scalar(std::pow(2.0, 31))},
      {"Zentrova:kTooLarge", 2, standin::scalar(6)},
      {"Zentrova:tooFewElements", 3, standin::row({6, 5, 4, 3, 2})},
      {"Zentrova:tooFewElements", 4, standin::doubles(5, 7, {})},
      {"Zentrova:tooFewElements", 4, standin::sparse(6, 5, exampleEntries())},
      {"Zentrova:tooFewElements", 5, standin::row({1, 2})},
      {"Zentrova:tooFewElements", 6, standin::row({})},
      {"Zentrova:badNodeNumber", 5, standin::row({1, kNaN, 5})},
      {"Zentrova:badNodeNumber", 5, standin::row({1, -std::pow(2.0, 31), 5})},
  };
  for (const auto& c : cases) {
    auto inputs = exampleCall();
    if (c.position > 0) inputs[c.position - 1] = c.value;
    inputs.resize(static_cast<std::size_t>(c.inputs));
    const auto error = raised(c.nlhs, inputs);
    EXPECT_EQ(error.id, c.id) << "input " << c.position << ": " << error.what();
    EXPECT_NE(std::string(error.what()), "") << c.id;
  }
  // The module goes on working after every refusal.
  expectExampleAnswer(standin::call(2, exampleCall()));
}

TEST_F(MatlabGateway, MessagesSayWhatKindOfArrayCame) {
  const std::vector<std::tuple<int, Array, const char*>> cases = {
      {3, standin::ofClass("int32", true, 1, 6), "it is an int32 array."},
      {3, standin::ofClass("uint8", true, 1, 6), "it is a uint8 array."},
      {1, standin::ofClass("char", false, 1, 1), "it is a char array."},
      {3, standin::logicals(1, 6, {1, 1, 1, 1, 1, 1}),
       "it is a logical array."},
      {3, standin::complexDoubles(1, 6), "it is a complex double array."},
      {5, standin::sparse(1, 3, {1, 2, 5}), "it is a sparse double array."},
      {4, standin::ofClass("int8", true, 6, 6), "it is an int8 array."},
      {4, standin::complexDoubles(6, 6), "it is a complex double array."},
  };
  for (const auto& [position, value, expected] : cases) {
    auto inputs = exampleCall();
    inputs[position - 1] = value;
    const std::string message = raised(2, inputs).what();
    EXPECT_NE(message.find(expected), std::string::npos) << message;
  }
}

// The stand-in is as strict as MATLAB where MATLAB's documentation says
// what a misused call does: otherwise the harness could pass a gateway
// that MATLAB would stop.
TEST_F(MatlabGateway, StandInEndsTheCallWhereMatlabWould) {
  const Array logical = standin::logicals(1, 1, {1});
  const Array complex = standin::complexDoubles(1, 1);
#if MX_HAS_INTERLEAVED_COMPLEX
  EXPECT_THROW(mxGetDoubles(logical.get()), standin::MexError);
  EXPECT_THROW(mxGetDoubles(complex.get()), standin::MexError);
  EXPECT_THROW(mxGetPr(complex.get()), standin::MexError);
  EXPECT_EQ(standin::takeMisuses().size(), 3U);
#else
  // The separate complex API reads the real part of a complex array.
  EXPECT_EQ(*mxGetPr(complex.get()), 1.0);
  EXPECT_EQ(standin::takeMisuses(), std::vector<std::string>());
#endif
  EXPECT_EQ(mxGetJc(logical.get()), nullptr);
  EXPECT_EQ(standin::takeMisuses().size(), 1U);
}

TEST_F(MatlabGateway, StandInRefusesMalformedErrorIdentifiers) {
  const std::vector<std::pair<const char*, bool>> identifiers = {
      {"Zentrova:notBuilt", true},
      {"Zentrova:sub:out_of_range2", true},
      {"a:b", true},
      {"", true},
      {"Zentrova", false},
      {"Zentrova:", false},
      {":notBuilt", false},
      {"Zentrova::notBuilt", false},
      {"Zentrova:not built", false},
      {"Zentrova:2nd", false},
      {"Zentrova:out-of-range", false},
      {"_Zentrova:x", false},
  };
  for (const auto& [id, wellFormed] : identifiers) {
    EXPECT_THROW(mexErrMsgIdAndTxt(id, "%s", "message"), standin::MexError);
    EXPECT_EQ(standin::takeMisuses().empty(), wellFormed) << '"' << id << '"';
  }
}

// The sanitizers' allocators abort on a request beyond their limit instead
// of throwing std::bad_alloc.
// Needs the allocator that refuses large requests, which sanitizers
// replace with their own.
#if defined(ZENTROVA_LIMITED_ALLOCATOR)
TEST_F(MatlabGateway, MemoryBeyondReachIsRefused) {
  // 2^22 nodes as one sparse column of 2^44 rows: the search needs tens of
  // megabytes, and gets requests of at most one granted.
  const std::size_t huge = std::size_t(1) << 22;
  const Array hugeGraph = standin::sparseStored(
      huge * huge, 1, {0, 4}, {1, 2, huge, 2 * huge}, {1, 1, 1, 1});
  const std::vector<Array> inputs = {
      standin::scalar(double(huge)), standin::scalar(3),
      standin::doubles(1, huge, {}), hugeGraph,
      standin::row({1, 2, 3}),       standin::scalar(0)};
  standin::gatewayHook() = [](bool entering) {
    limitAllocations(entering ? std::size_t(1) << 20 : 0);
  };
  const auto refusal = raised(2, inputs);
  standin::gatewayHook() = nullptr;
  EXPECT_EQ(refusal.id, "Zentrova:outOfMemory");
  expectExampleAnswer(standin::call(2, exampleCall()));
}
#endif

// Node 1's only neighbour is node n, the neighbour of every node: every
// group can still be joined through it. With node n at half the others'
// value, the first connected group's sum is that of every group with node
// n, and every other group's is larger, so nothing can be ruled out and
// the walk settles run after run, each scanning to its end.
std::vector<Array> longSearch(int n) {
  std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
  std::vector<double> values(static_cast<std::size_t>(n));
  for (int v = 1; v < n; ++v) {
    a[(v - 1) + std::size_t(n) * (n - 1)] = 1.0;
    a[(n - 1) + std::size_t(n) * (v - 1)] = 1.0;
  }
  for (int v = 0; v < n; ++v) values[v] = v + 1 < n ? 0.1 : 0.05;
  return {standin::scalar(n),
          standin::scalar(5),
          standin::row(values),
          standin::doubles(n, n, a),
          standin::row({1, 2, 3, 4, 5}),
          standin::scalar(0.4)};
}

#if !defined(ZENTROVA_NO_INTERRUPT_QUERY)
TEST_F(MatlabGateway, InterruptQueryStopsTheSearch) {
  const int n = 120;
  const auto outputs = standin::call(2, longSearch(n));
  EXPECT_GT(standin::interruptQuery().asked, 1) << "the query is polled";
  EXPECT_EQ(outputs[1]->doubles, (std::vector<double>{1, 2, 3, 5, n}));

  standin::interruptQuery() = {};
  standin::interruptQuery().pendingAfter = 1;
  const auto error = raised(2, longSearch(n));
  EXPECT_EQ(error.id, "Zentrova:interrupted") << error.what();
  EXPECT_EQ(standin::interruptQuery().asked, 2);
}

TEST_F(MatlabGateway, UnexpectedFaultBecomesAnInternalError) {
  standin::interruptQuery().throws = true;
  const auto error = raised(2, longSearch(120));
  EXPECT_EQ(error.id, "Zentrova:internal");
  EXPECT_NE(std::string(error.what()).find("stand-in fault"), std::string::npos)
      << error.what();
  standin::interruptQuery() = {};
  expectExampleAnswer(standin::call(2, exampleCall()));
}
#else
TEST_F(MatlabGateway, WithoutTheInterruptQueryTheSearchRunsToItsEnd) {
  const int n = 120;
  standin::interruptQuery().pendingAfter = 0;
  const auto outputs = standin::call(2, longSearch(n));
  EXPECT_EQ(standin::interruptQuery().asked, 0);
  EXPECT_EQ(outputs[1]->doubles, (std::vector<double>{1, 2, 3, 5, n}));
}
#endif

}  // namespace
