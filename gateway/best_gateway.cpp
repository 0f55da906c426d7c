// Host entry point of zentrova_best's search, private to the toolbox:
//   [members, values, unsettled] = zentrova_best_mex(A, values, seeds, k,
//                                                    name1, value1, ...)
// with zentrova_best's own inputs and options, as given (the last option's
// value possibly missing).
//
// Every check is made here, in zentrova_best's order and with its error
// identifiers and messages: the options, then A, values, seeds and k. This
// module reads data only as double or logical, and text only as the option
// names of char rows (it keeps to the few matrix library calls that its
// MATLAB build is checked against, in tests/matlab). The first input it
// cannot read is left to zentrova_best.m: `unsettled` is then its input
// number (1 A, 2 values, 3 seeds, 5 and on an option name: a string or a
// name it does not know), every input before it has passed, and members
// and values are empty. zentrova_best.m maps or converts that input (a
// graph, data of another class, node names) or raises its error (an option
// name it does not know), and calls again. Otherwise unsettled is 0 and row
// i of members (seeds-by-k, ascending node numbers) and values(i) are the
// best group around seed i: NaN and -Inf when there is none.
//
// Without a 'Threads' option, several seeds are searched on as many
// threads as the host says it may use (maxNumCompThreads in MATLAB, nproc
// in Octave), asked at each such call, so that a change of the host's
// setting counts at once. One seed needs one thread: such a call asks
// nothing, and so makes no call back into the host.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host_arrays.hpp"
#include "host_errors.hpp"
#include "mex.h"
#include "search.hpp"

namespace {

using zentrova_host::fail;
using zentrova_host::Failure;
using zentrova_host::raiseForCaller;
using zentrova_host::realDoubles;

enum Input { kGraph, kValues, kSeeds, kGroupSize, kFirstOption };
constexpr int kPlainInputCount = kFirstOption;
enum Output { kMembers, kGroupValues, kUnsettled, kOutputCount };

// zentrova_best's input numbers (1-based), as `unsettled` reports them.
constexpr int kGraphInput = 1;
constexpr int kValuesInput = 2;
constexpr int kSeedsInput = 3;
constexpr int kFirstOptionInput = 5;

constexpr int32_t kMostCount = std::numeric_limits<int32_t>::max();

// The outcome of reading the inputs: all read, an error to raise, or the
// input zentrova_best.m settles.
enum class Reading { Read, Failed, Unsettled };

struct Call {
  int32_t n = 0;
  zentrova::Adjacency graph;
  const double* values = nullptr;
  const double* seedNumbers = nullptr;
  int32_t seedCount = 0;
  int32_t k = 0;
  int32_t threads = 0;  // 0: as many as the host allows
  int unsettled = 0;
};

bool isRealFullDouble(const mxArray* array) {
  return mxIsDouble(array) && !mxIsComplex(array) && !mxIsSparse(array);
}

bool isNamed(const mxArray* array, const char* name) {
  return std::strcmp(mxGetClassName(array), name) == 0;
}

// The element of a one-element numeric or logical array, as a double: a
// sparse one's stored entry, or 0 when it stores none.
double scalarOf(const mxArray* array) {
  if (!mxIsSparse(array)) return mxGetScalar(array);
  if (mxGetJc(array)[1] == 0) return 0.0;
  return mxIsLogical(array) ? (zentrova_host::logicalBytes(array)[0] != 0)
                            : realDoubles(array)[0];
}

// class(x), with "complex " before a complex one's, as zentrova_best
// names a refused input's class.
std::string classText(const mxArray* array) {
  return std::string(mxIsNumeric(array) && mxIsComplex(array) ? "complex "
                                                              : "") +
         mxGetClassName(array);
}

// size(x) as "2x3x4", then the class.
std::string sizeText(const mxArray* array) {
  std::string text;
  const mwSize* sizes = mxGetDimensions(array);
  for (mwSize d = 0; d < mxGetNumberOfDimensions(array); ++d) {
    char part[32];
    std::snprintf(part, sizeof part, d == 0 ? "%zu" : "x%zu",
                  static_cast<std::size_t>(sizes[d]));
    text += part;
  }
  return text + " " + mxGetClassName(array);
}

// A whole number as Octave's printf prints a double with %d, as
// zentrova_best's messages did: its digits up to 2^63 (saturating there),
// %g above.
std::string wholeText(double x) {
  const double twoTo63 = 9223372036854775808.0;
  char text[32];
  if (x < twoTo63) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(x));
  } else if (x == twoTo63) {
    std::snprintf(text, sizeof text, "%lld",
                  std::numeric_limits<long long>::max());
  } else {
    std::snprintf(text, sizeof text, "%g", x);
  }
  return text;
}

Reading unsettled(Call& call, int input) {
  call.unsettled = input;
  return Reading::Unsettled;
}

Reading failed(Failure& failure, const char* id, const char* format,
               const std::string& text) {
  fail(failure, id, format, text.c_str());
  return Reading::Failed;
}

Reading badCall(Failure& failure) {
  fail(failure, "Zentrova:badCall",
       "zentrova_best_mex: takes (A, values, seeds, k[, option names and "
       "values]) and gives (members, values, unsettled); call zentrova_best "
       "instead.");
  return Reading::Failed;
}

// --- The options --------------------------------------------------------

struct Option {
  const char* name;
  const char* asks;  // what a value must be
  bool (*fits)(const mxArray* value);
};

bool isFlag(const mxArray* x) {
  if (!(mxIsLogical(x) || (mxIsNumeric(x) && !mxIsComplex(x))) ||
      mxGetNumberOfElements(x) != 1) {
    return false;
  }
  const double value = scalarOf(x);
  return value == 0 || value == 1;
}

bool isCount(const mxArray* x) {
  if (!mxIsNumeric(x) || mxIsComplex(x) || mxGetNumberOfElements(x) != 1) {
    return false;
  }
  const double value = scalarOf(x);
  return std::isfinite(value) && value >= 1 && value == std::trunc(value);
}

enum OptionCode {
  kWeightsOption,
  kThreadsOption,
  kOptionCount,
  kNoOption = -1
};
constexpr Option kOptions[kOptionCount] = {
    {"Weights", "true or false", isFlag},
    {"Threads", "a whole number from 1", isCount}};
constexpr std::size_t kOptionNameLength = 7;  // of each
static_assert(std::char_traits<char>::length(kOptions[kWeightsOption].name) ==
                      kOptionNameLength &&
                  std::char_traits<char>::length(
                      kOptions[kThreadsOption].name) == kOptionNameLength,
              "optionNamed compares names of kOptionNameLength letters");

// The option a char row names, ignoring the case of its letters (as
// strcmpi compares); kNoOption for any other name or class. A string
// scalar is left to zentrova_best.m, which makes it a char row.
OptionCode optionNamed(const mxArray* name) {
  char text[kOptionNameLength + 1];
  if (!isNamed(name, "char") || mxGetM(name) != 1 ||
      mxGetN(name) != kOptionNameLength ||
      mxGetString(name, text, sizeof text) != 0) {
    return kNoOption;
  }
  for (int code = 0; code < kOptionCount; ++code) {
    const char* wanted = kOptions[code].name;
    std::size_t i = 0;
    while (i < kOptionNameLength &&
           std::tolower(static_cast<unsigned char>(text[i])) ==
               std::tolower(static_cast<unsigned char>(wanted[i]))) {
      ++i;
    }
    if (i == kOptionNameLength) return static_cast<OptionCode>(code);
  }
  return kNoOption;
}

// The options in the order given; a 'Threads' value sets `threads`.
// An option name that is neither leaves its input to zentrova_best.m.
Reading readOptions(int nrhs, const mxArray* prhs[], Call& call,
                    Failure& failure) {
  const auto given = static_cast<std::size_t>(nrhs - kFirstOption);
  for (std::size_t p = 0; 2 * p < given; ++p) {
    const int nameInput = kFirstOptionInput + 2 * static_cast<int>(p);
    const OptionCode code = optionNamed(prhs[kFirstOption + 2 * p]);
    if (code == kNoOption) return unsettled(call, nameInput);
    const Option& option = kOptions[code];
    if (2 * p + 1 == given) {
      fail(failure, "Zentrova:badOption",
           "zentrova_best: option '%s' (input %d) needs a value after it: %s",
           option.name, nameInput, option.asks);
      return Reading::Failed;
    }
    const mxArray* value = prhs[kFirstOption + 2 * p + 1];
    if (!option.fits(value)) {
      fail(failure, "Zentrova:badOption",
           "zentrova_best: the value of option '%s' (input %d) must be %s",
           option.name, nameInput + 1, option.asks);
      return Reading::Failed;
    }
    if (code == kThreadsOption) {
      call.threads =
          static_cast<int32_t>(std::fmin(scalarOf(value), kMostCount));
    }
  }
  return Reading::Read;
}

// --- zentrova_best's own inputs -----------------------------------------

// A: a real numeric or logical square matrix; a graph or digraph, or data
// of a class other than double and logical, is zentrova_best.m's.
Reading readGraph(const mxArray* graph, Call& call, Failure& failure) {
  if (isNamed(graph, "graph") || isNamed(graph, "digraph")) {
    return unsettled(call, kGraphInput);
  }
  if (!(mxIsNumeric(graph) || mxIsLogical(graph)) || mxIsComplex(graph)) {
    return failed(failure, "Zentrova:wrongType",
                  "zentrova_best: input 1 (A) must be a real numeric or "
                  "logical matrix, or a graph or digraph, not %s",
                  classText(graph));
  }
  if (mxGetNumberOfDimensions(graph) != 2 || mxGetM(graph) != mxGetN(graph)) {
    return failed(failure, "Zentrova:wrongSize",
                  "zentrova_best: input 1 (A) must be a square matrix, not %s",
                  sizeText(graph));
  }
  if (!(mxIsDouble(graph) || mxIsLogical(graph))) {
    return unsettled(call, kGraphInput);
  }
  if (mxGetM(graph) > static_cast<std::size_t>(kMostCount)) {
    fail(failure, "Zentrova:wrongType",
         "zentrova_best_mex: A must be a real square double or logical "
         "matrix.");
    return Reading::Failed;
  }
  call.n = static_cast<int32_t>(mxGetM(graph));
  call.graph = zentrova_host::borrowAdjacency(graph);
  return Reading::Read;
}

// values: n finite reals, read here when full double.
Reading readValues(const mxArray* values, Call& call, Failure& failure) {
  const bool single = isNamed(values, "single");
  if (!(mxIsDouble(values) || single) || mxIsComplex(values)) {
    return failed(failure, "Zentrova:wrongType",
                  "zentrova_best: input 2 (values) must be real double or "
                  "single, not %s",
                  classText(values));
  }
  const std::size_t count = mxGetNumberOfElements(values);
  if (count != static_cast<std::size_t>(call.n)) {
    fail(failure, "Zentrova:wrongSize",
         "zentrova_best: input 2 (values) must have n = %d elements, one per "
         "node, not %zu",
         call.n, count);
    return Reading::Failed;
  }
  if (single || mxIsSparse(values)) return unsettled(call, kValuesInput);
  const double* x = realDoubles(values);
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(x[i])) {
      fail(failure, "Zentrova:badValues",
           "zentrova_best: input 2 (values) must be finite: no NaN or Inf");
      return Reading::Failed;
    }
  }
  call.values = x;
  return Reading::Read;
}

// seeds: node numbers, read here when full double; node names and other
// classes are zentrova_best.m's.
Reading readSeeds(const mxArray* seeds, Call& call, Failure& failure) {
  if (!isRealFullDouble(seeds)) return unsettled(call, kSeedsInput);
  const std::size_t count = mxGetNumberOfElements(seeds);
  const double* x = realDoubles(seeds);
  for (std::size_t i = 0; i < count; ++i) {
    if (!(x[i] >= 1 && x[i] <= call.n && x[i] == std::trunc(x[i]))) {
      fail(failure, "Zentrova:badNodeNumber",
           "zentrova_best: input 3 (seed) must hold whole numbers from 1 to "
           "n = %d",
           call.n);
      return Reading::Failed;
    }
  }
  if (count > static_cast<std::size_t>(kMostCount)) {
    fail(failure, "Zentrova:wrongType",
         "zentrova_best_mex: values must be n doubles and seeds doubles.");
    return Reading::Failed;
  }
  call.seedNumbers = x;
  call.seedCount = static_cast<int32_t>(count);
  return Reading::Read;
}

// k: a whole number from 1 to n.
Reading readGroupSize(const mxArray* k, Call& call, Failure& failure) {
  if (!mxIsNumeric(k) || mxIsComplex(k)) {
    return failed(failure, "Zentrova:wrongType",
                  "zentrova_best: input 4 (k) must be real numeric, not %s",
                  classText(k));
  }
  if (mxGetNumberOfElements(k) != 1) {
    return failed(failure, "Zentrova:notScalar",
                  "zentrova_best: input 4 (k) must be a scalar, not %s",
                  sizeText(k));
  }
  const double x = scalarOf(k);
  if (!std::isfinite(x) || x != std::trunc(x) || x < 1) {
    fail(failure, "Zentrova:outOfRange",
         "zentrova_best: input 4 (k) must be a whole number from 1 to n");
    return Reading::Failed;
  }
  if (x > call.n) {
    fail(failure, "Zentrova:kTooLarge",
         "zentrova_best: input 4 (k) is %s, more than n = %d nodes",
         wholeText(x).c_str(), call.n);
    return Reading::Failed;
  }
  call.k = static_cast<int32_t>(x);
  return Reading::Read;
}

Reading readCall(int nlhs, int nrhs, const mxArray* prhs[], Call& call,
                 Failure& failure) {
  if (nlhs > kOutputCount || nrhs < kPlainInputCount) return badCall(failure);
  Reading reading = readOptions(nrhs, prhs, call, failure);
  if (reading == Reading::Read) {
    reading = readGraph(prhs[kGraph], call, failure);
  }
  if (reading == Reading::Read) {
    reading = readValues(prhs[kValues], call, failure);
  }
  if (reading == Reading::Read) {
    reading = readSeeds(prhs[kSeeds], call, failure);
  }
  if (reading == Reading::Read) {
    reading = readGroupSize(prhs[kGroupSize], call, failure);
  }
  return reading;
}

// --- The search ---------------------------------------------------------

// The threads the host allows its own computations, at least 1.
int32_t hostThreadCount() {
#if defined(MATLAB_MEX_FILE)
  const char* counter = "maxNumCompThreads";
#else
  const char* counter = "nproc";
#endif
  mxArray* count = nullptr;
  int32_t threads = 1;
  if (mexCallMATLAB(1, &count, 0, nullptr, counter) == 0 && count != nullptr) {
    const double x = mxIsNumeric(count) && mxGetNumberOfElements(count) == 1
                         ? mxGetScalar(count)
                         : 1.0;
    if (x >= 1) threads = static_cast<int32_t>(std::fmin(x, kMostCount));
    mxDestroyArray(count);
  }
  return threads;
}

// Runs the search and writes the outputs (groupValues null: not asked
// for); the core's failures come back as a Failure, so that no exception
// crosses into the host and nothing of ours is alive when the error is
// raised.
bool runSearch(const Call& call, double* memberNumbers, double* groupValues,
               Failure& failure) noexcept {
  char memory[96];
  std::snprintf(memory, sizeof memory,
                "not enough memory for the search (n = %d, k = %d, %d seeds).",
                call.n, call.k, call.seedCount);
  return zentrova_host::runGuarded(
      [&] {
        const auto count = static_cast<std::size_t>(call.seedCount);
        const auto k = static_cast<std::size_t>(call.k);
        std::vector<int32_t> seeds(count);
        std::vector<int32_t> members(count * k);
        std::vector<double> unasked(groupValues == nullptr ? count : 0);
        // Node numbers, checked to be 1..n, to indices.
        for (std::size_t i = 0; i < count; ++i) {
          seeds[i] = static_cast<int32_t>(call.seedNumbers[i]) - 1;
        }
        zentrova::findBestGroups(
            call.n, call.graph, call.values, call.k, seeds.data(),
            call.seedCount, call.threads, members.data(),
            groupValues != nullptr ? groupValues : unasked.data(),
            zentrova_host::interruptCheck());
        // Host matrices are column-major: row i, column j at i + count * j.
        for (std::size_t i = 0; i < count; ++i) {
          for (std::size_t j = 0; j < k; ++j) {
            const int32_t v = members[i * k + j];
            memberNumbers[i + count * j] =
                v < 0 ? std::numeric_limits<double>::quiet_NaN() : v + 1.0;
          }
        }
      },
      "zentrova_best: ", memory, failure);
}

}  // namespace

ZENTROVA_ENTRY_POINT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                      const mxArray* prhs[]) {
  Failure failure;
  Call call;
  const Reading reading = readCall(nlhs, nrhs, prhs, call, failure);
  if (reading == Reading::Failed) raiseForCaller(failure);
  const bool searched = reading == Reading::Read;
  if (searched && call.threads == 0) {
    call.threads = call.seedCount > 1 ? hostThreadCount() : 1;
  }
  const auto rows = static_cast<mwSize>(searched ? call.seedCount : 0);
  // Outputs first: the host frees them itself if we raise after this. The
  // host has room for one output at least, and for nlhs.
  plhs[kMembers] = mxCreateDoubleMatrix(
      rows, static_cast<mwSize>(searched ? call.k : 0), mxREAL);
  mxArray* groupValues =
      nlhs > kGroupValues ? mxCreateDoubleMatrix(rows, 1, mxREAL) : nullptr;
  if (nlhs > kUnsettled) {
    plhs[kUnsettled] = mxCreateDoubleMatrix(1, 1, mxREAL);
    realDoubles(plhs[kUnsettled])[0] = call.unsettled;
  }
  if (searched &&
      !runSearch(call, realDoubles(plhs[kMembers]),
                 groupValues != nullptr ? realDoubles(groupValues) : nullptr,
                 failure)) {
    raiseForCaller(failure);
  }
  if (groupValues != nullptr) plhs[kGroupValues] = groupValues;
}
