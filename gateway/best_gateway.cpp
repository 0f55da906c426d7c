// Host entry point of zentrova_best's search, private to the toolbox:
//   [members, values] = zentrova_best_mex(A, values, seeds, k, threads)
// A: n-by-n real double or logical, full or sparse; values: n doubles;
// seeds: node numbers 1..n (doubles); k: 1..n; threads: a count >= 1, all
// checked by zentrova_best.m, and again here only as far as memory safety
// needs. Row i of members (seeds-by-k, ascending node numbers) and
// values(i) are the best group around seeds(i): NaN and -Inf when there is
// none.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "host_arrays.hpp"
#include "host_errors.hpp"
#include "mex.h"
#include "search.hpp"

namespace {

using zentrova_host::fail;
using zentrova_host::Failure;
using zentrova_host::raise;
using zentrova_host::realDoubles;

enum Input { kGraph, kValues, kSeeds, kGroupSize, kThreads, kInputCount };
enum Output { kMembers, kGroupValues, kOutputCount };

bool isRealFullDouble(const mxArray* array) {
  return mxIsDouble(array) && !mxIsComplex(array) && !mxIsSparse(array);
}

// A whole number from `low` to `high`.
bool readWhole(const mxArray* array, const char* name, double low, double high,
               int32_t& count, Failure& failure) {
  const double x = isRealFullDouble(array) && mxGetNumberOfElements(array) == 1
                       ? realDoubles(array)[0]
                       : std::numeric_limits<double>::quiet_NaN();
  if (!(x >= low && x <= high && x == std::trunc(x))) {
    return fail(failure, "Zentrova:outOfRange",
                "zentrova_best_mex: %s must be a whole number from %g to %g.",
                name, low, high);
  }
  count = static_cast<int32_t>(x);
  return true;
}

struct Call {
  int32_t n = 0;
  zentrova::Adjacency graph;
  const double* values = nullptr;
  const double* seedNumbers = nullptr;
  int32_t seedCount = 0;
  int32_t k = 0;
  int32_t threads = 1;
};

bool readCall(int nlhs, int nrhs, const mxArray* prhs[], Call& call,
              Failure& failure) {
  if (nrhs != kInputCount || nlhs > kOutputCount) {
    return fail(failure, "Zentrova:badCall",
                "zentrova_best_mex: takes (A, values, seeds, k, threads) and "
                "gives (members, values); call zentrova_best instead.");
  }
  const mxArray* graph = prhs[kGraph];
  const auto n = static_cast<double>(mxGetM(graph));
  if (!(mxIsDouble(graph) || mxIsLogical(graph)) || mxIsComplex(graph) ||
      mxGetM(graph) != mxGetN(graph) ||
      n > std::numeric_limits<int32_t>::max()) {
    return fail(failure, "Zentrova:wrongType",
                "zentrova_best_mex: A must be a real square double or logical "
                "matrix.");
  }
  call.n = static_cast<int32_t>(n);
  if (!isRealFullDouble(prhs[kValues]) ||
      mxGetNumberOfElements(prhs[kValues]) != mxGetM(graph) ||
      !isRealFullDouble(prhs[kSeeds]) ||
      mxGetNumberOfElements(prhs[kSeeds]) >
          static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    return fail(failure, "Zentrova:wrongType",
                "zentrova_best_mex: values must be n doubles and seeds "
                "doubles.");
  }
  call.graph = zentrova_host::borrowAdjacency(graph);
  call.values = realDoubles(prhs[kValues]);
  call.seedNumbers = realDoubles(prhs[kSeeds]);
  call.seedCount = static_cast<int32_t>(mxGetNumberOfElements(prhs[kSeeds]));
  return readWhole(prhs[kGroupSize], "k", 1, n, call.k, failure) &&
         readWhole(prhs[kThreads], "threads", 1,
                   std::numeric_limits<int32_t>::max(), call.threads, failure);
}

// Node numbers to indices; a number outside 1..n becomes -1, which has no
// group.
void readSeeds(const Call& call, int32_t* seeds) {
  for (int32_t i = 0; i < call.seedCount; ++i) {
    const double x = call.seedNumbers[i];
    seeds[i] = x >= 1 && x <= call.n && x == std::trunc(x)
                   ? static_cast<int32_t>(x) - 1
                   : -1;
  }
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
        readSeeds(call, seeds.data());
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
  if (!readCall(nlhs, nrhs, prhs, call, failure)) raise(failure);
  // Outputs first: the host frees them itself if we raise after this.
  plhs[kMembers] = mxCreateDoubleMatrix(static_cast<mwSize>(call.seedCount),
                                        static_cast<mwSize>(call.k), mxREAL);
  mxArray* groupValues =
      nlhs >= 2
          ? mxCreateDoubleMatrix(static_cast<mwSize>(call.seedCount), 1, mxREAL)
          : nullptr;
  if (!runSearch(call, realDoubles(plhs[kMembers]),
                 groupValues != nullptr ? realDoubles(groupValues) : nullptr,
                 failure)) {
    raise(failure);
  }
  if (groupValues != nullptr) plhs[kGroupValues] = groupValues;
}
