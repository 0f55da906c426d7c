// Host entry point of Zentrova:
//   [best, members] = Zentrova(n, k, values, adjacency, incumbentMembers,
//                              incumbentValue)
// Validates the call, borrows the host's arrays, runs the search once and
// hands the final incumbent back with 1-based node numbers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "host_arrays.hpp"
#include "host_errors.hpp"
#include "mex.h"
#include "search.hpp"

namespace {

using zentrova_host::fail;
using zentrova_host::Failure;
using zentrova_host::interruptCheck;
using zentrova_host::raise;
using zentrova_host::realDoubles;

// Argument checks form a chain of bool functions: the first that fails writes its message into one
// shared Failure and returns false, and mexFunction alone raises it, because the host's error call
// never returns to free memory. Counts are read before the checks that size other arrays by them.
// The resulting Call holds pointers into the host's arrays, so it means nothing after mexFunction
// returns. Member numbers go through one int32 buffer, which readMembers fills with indices, the
// search works on, and mexFunction converts back to doubles.
enum Input {
  kNodeCount,
  kGroupSize,
  kValues,
  kAdjacency,
  kIncumbentMembers,
  kIncumbentValue,
  kInputCount
};
// Positions in plhs; kOutputCount is also the limit that readCall puts on nlhs.
enum Output { kBestValue, kBestMembers, kOutputCount };

// Indexed by Input, so the order here must follow that enum.
const char* const kInputNames[kInputCount] = {
    "n", "k", "values", "adjacency", "incumbentMembers", "incumbentValue"};

// "input 3 (values)": how messages name an argument.
struct ArgName {
  // The longest name gives "input 5 (incumbentMembers)", 26 characters and the terminator.
  char text[48];
};

// Returned by value: the temporary lives until the end of the full expression, so
// `argName(p).text` can be passed to fail, which formats it at once.
ArgName argName(Input position) {
  ArgName name{};
  std::snprintf(name.text, sizeof name.text, "input %d (%s)",
                static_cast<int>(position) + 1, kInputNames[position]);
  return name;
}

// "an int32 array", "a complex double array": what messages say an
// argument is.
struct ArrayKind {
  // Class names come from the host and have no fixed length here; snprintf cuts what does not fit.
  char text[96];
};

// The article before a class name or qualifier: "an int32", "an unknown",
// but "a uint8".
const char* articleFor(const char* word) {
  // strchr also finds the terminator, so an empty word must be ruled out first. "u" is not in the
  // list because "uint8" takes "a"; the "un" test brings back "unknown".
  const bool vowelSound = (word[0] != '\0' && std::strchr("aeio", word[0])) ||
                          std::strncmp(word, "un", 2) == 0;
  return vowelSound ? "an" : "a";
}

// `sayIfSparse` is false where sparse input is allowed, so that the message does not seem to
// object to it. The article follows whichever word comes first: "a complex int32 array", but "an
// int32 array".
ArrayKind arrayKind(const mxArray* array, bool sayIfSparse) {
  const char* complexity = mxIsComplex(array) ? "complex " : "";
  const char* storage = sayIfSparse && mxIsSparse(array) ? "sparse " : "";
  const char* className = mxGetClassName(array);
  const char* firstWord = complexity[0] != '\0' ? complexity
                          : storage[0] != '\0'  ? storage
                                                : className;
  ArrayKind kind{};
  std::snprintf(kind.text, sizeof kind.text, "%s %s%s%s array",
                articleFor(firstWord), complexity, storage, className);
  return kind;
}

// With `anyNumeric` false, passing this check is what permits reading the array through
// realDoubles later. Logical and char arrays are not numeric to mxIsNumeric, so they fail in both
// modes.
bool requireType(const mxArray* array, Input position, bool anyNumeric,
                 Failure& failure) {
  const bool classOk = anyNumeric ? mxIsNumeric(array) : mxIsDouble(array);
  if (classOk && !mxIsComplex(array) && !mxIsSparse(array)) return true;
  return fail(failure, "Zentrova:wrongType",
              "%s must be a real, full %s array; it is %s.",
              argName(position).text, anyNumeric ? "numeric" : "double",
              arrayKind(array, true).text);
}

// Only the element count matters, not the shape, and a longer array passes. With `needed` 0, an
// empty array passes too.
bool requireElements(const mxArray* array, Input position, int64_t needed,
                     const char* why, Failure& failure) {
  const int64_t has = static_cast<int64_t>(mxGetNumberOfElements(array));
  if (has >= needed) return true;
  return fail(failure, "Zentrova:tooFewElements",
              "%s must have at least %lld elements (%s); it has %lld.",
              argName(position).text, static_cast<long long>(needed), why,
              static_cast<long long>(has));
}

// n or k: a real numeric scalar whose truncation toward zero lies in
// 0..2^31-1.
bool readCount(const mxArray* array, Input position, int32_t& count,
               Failure& failure) {
  if (!requireType(array, position, true, failure)) return false;
  if (mxGetNumberOfElements(array) != 1) {
    return fail(failure, "Zentrova:notScalar",
                "%s must be a scalar; it has %lld elements.",
                argName(position).text,
                static_cast<long long>(mxGetNumberOfElements(array)));
  }
  const double truncated = std::trunc(mxGetScalar(array));
  // Written as a negated range so that NaN, for which every comparison is false, is refused.
  // Truncation comes first, so -0.7 becomes -0.0 and is read as 0.
  if (!(truncated >= 0.0 && truncated <= std::numeric_limits<int32_t>::max())) {
    return fail(failure, "Zentrova:outOfRange",
                "%s must be a finite number from 0 to %d after truncation "
                "toward zero; it is %g.",
                argName(position).text, std::numeric_limits<int32_t>::max(),
                mxGetScalar(array));
  }
  // The range check makes this cast defined.
  count = static_cast<int32_t>(truncated);
  return true;
}

// Node numbers become node indices (number truncated toward zero, minus
// one); numbers outside 1..n pass through, as callers use placeholders.
bool readMembers(const mxArray* array, int32_t k, int32_t* members,
                 Failure& failure) {
  // Relies on readCall having checked that this is a real, full double array of at least k
  // elements.
  const double* numbers = realDoubles(array);
  for (int32_t i = 0; i < k; ++i) {
    const double truncated = std::trunc(numbers[i]);
    // The lower bound is strict because one is subtracted below: the least int32 would overflow,
    // while -2147483647 still fits.
    if (!(truncated > std::numeric_limits<int32_t>::min() &&
          truncated <= std::numeric_limits<int32_t>::max())) {
      return fail(failure, "Zentrova:badNodeNumber",
                  "element %d of %s must be a finite node number from %d to "
                  "%d; it is %g.",
                  i + 1, argName(kIncumbentMembers).text,
                  std::numeric_limits<int32_t>::min() + 1,
                  std::numeric_limits<int32_t>::max(), numbers[i]);
    }
    // 3.9 becomes index 2, and a placeholder 0 becomes -1.
    members[i] = static_cast<int32_t>(truncated) - 1;
  }
  return true;
}

// The adjacency: real double or logical, full or sparse, with at least
// n*n elements counted over its full size.
bool readAdjacency(const mxArray* array, int32_t n,
                   zentrova::Adjacency& adjacency, Failure& failure) {
  const bool logical = mxIsLogical(array);
  if (!(mxIsDouble(array) || logical) || mxIsComplex(array)) {
    return fail(failure, "Zentrova:wrongType",
                "%s must be a real double or logical matrix, full or sparse; "
                "it is %s.",
                argName(kAdjacency).text, arrayKind(array, false).text);
  }
  // rows * columns can pass 2^64 for a sparse matrix: compare by division.
  const auto rows = static_cast<uint64_t>(mxGetM(array));
  const auto columns = static_cast<uint64_t>(mxGetN(array));
  // Fits easily: n is below 2^31, so the product is below 2^62.
  const uint64_t needed = static_cast<uint64_t>(n) * static_cast<uint64_t>(n);
  // The quotient is n*n / rows rounded up, the fewest columns that suffice: n = 3 needs 9 entries,
  // so 2 rows need (9 + 1) / 2 = 5 columns. Testing rows == 0 first avoids dividing by zero, and n
  // = 0 accepts an empty matrix.
  if (needed > 0 && (rows == 0 || columns < (needed + rows - 1) / rows)) {
    return fail(failure, "Zentrova:tooFewElements",
                "%s must have at least %llu elements (n*n); it has %g.",
                argName(kAdjacency).text,
                static_cast<unsigned long long>(needed),
                static_cast<double>(rows) * static_cast<double>(columns));
  }
  adjacency = zentrova_host::borrowAdjacency(array);
  return true;
}

// The incumbent members stay an mxArray here because their conversion needs a buffer that
// mexFunction allocates only after readCall has succeeded.
struct Call {
  int32_t n = 0;
  int32_t k = 0;
  const double* values = nullptr;
  zentrova::Adjacency adjacency;
  const mxArray* incumbentMembers = nullptr;
  double incumbentValue = 0.0;
};

bool readCall(int nlhs, int nrhs, const mxArray* prhs[], Call& call,
              Failure& failure) {
  // Must precede any use of prhs, which holds just nrhs entries. Inputs beyond the sixth are
  // ignored.
  if (nrhs < kInputCount) {
    return fail(failure, "Zentrova:notEnoughInputs",
                "expected 6 inputs (n, k, values, adjacency, incumbentMembers, "
                "incumbentValue); got %d.",
                nrhs);
  }
  if (nlhs > kOutputCount) {
    return fail(failure, "Zentrova:tooManyOutputs",
                "gives at most 2 outputs (best, members); %d were asked for.",
                nlhs);
  }
  if (!readCount(prhs[kNodeCount], kNodeCount, call.n, failure) ||
      !readCount(prhs[kGroupSize], kGroupSize, call.k, failure)) {
    return false;
  }
  // For n = 5, k = 4 passes and k = 5 is refused; k of 0, 1 or 2 passes whatever n is.
  if (call.k >= 3 && call.k >= call.n) {
    return fail(failure, "Zentrova:kTooLarge",
                "%s must be at most n - 1 = %d when it is 3 or more; it is %d.",
                argName(kGroupSize).text, call.n - 1, call.k);
  }
  if (!requireType(prhs[kValues], kValues, false, failure) ||
      !requireElements(prhs[kValues], kValues, call.n, "one per node",
                       failure) ||
      !readAdjacency(prhs[kAdjacency], call.n, call.adjacency, failure)) {
    return false;
  }
  for (int position = kIncumbentMembers; position < kInputCount; ++position) {
    if (!requireType(prhs[position], static_cast<Input>(position), false,
                     failure)) {
      return false;
    }
  }
  if (!requireElements(prhs[kIncumbentMembers], kIncumbentMembers, call.k,
                       "k node numbers", failure) ||
      !requireElements(prhs[kIncumbentValue], kIncumbentValue, 1, "a value",
                       failure)) {
    return false;
  }
  // Taken only now that type and length are known; the [0] below needs the one element checked
  // above.
  call.values = realDoubles(prhs[kValues]);
  call.incumbentMembers = prhs[kIncumbentMembers];
  call.incumbentValue = realDoubles(prhs[kIncumbentValue])[0];
  return true;
}

// Runs the search; the core's failures come back as a Failure.
bool runSearch(const Call& call, int32_t* members, double& value,
               Failure& failure) noexcept {
  // Formatted before the search starts, so that reporting a memory shortage needs no allocation.
  char memory[96];
  std::snprintf(memory, sizeof memory,
                "not enough memory for the search (n = %d, k = %d).", call.n,
                call.k);
  return zentrova_host::runGuarded(
      [&] {
        // `members` and `value` enter holding the caller's incumbent and leave holding the final
        // one.
        zentrova::searchConnectedSubset(call.n, call.adjacency, call.values,
                                        call.k, members, &value,
                                        interruptCheck());
      },
      "", memory, failure);
}

}  // namespace

ZENTROVA_ENTRY_POINT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                      const mxArray* prhs[]) {
  Failure failure;
  Call call;
  // Nothing has been allocated yet, so raising here leaks nothing.
  if (!readCall(nlhs, nrhs, prhs, call, failure)) raise(failure);

  // Outputs first: the host frees them itself if we raise after this.
  plhs[kBestValue] = mxCreateDoubleMatrix(1, 1, mxREAL);
  mxArray* bestMembers =
      nlhs >= 2 ? mxCreateDoubleMatrix(call.k, 1, mxREAL) : nullptr;

  // Plain malloc: released below on every path before anything is raised.
  auto* members = static_cast<int32_t*>(
      std::malloc(sizeof(int32_t) * (static_cast<std::size_t>(call.k) + 1)));
  // The request was for k + 1 numbers, so k = 0 never asks for zero bytes, where malloc may return
  // null without having failed.
  if (members == nullptr) {
    fail(failure, "Zentrova:outOfMemory",
         "not enough memory for %d node numbers.", call.k);
    raise(failure);
  }
  double value = call.incumbentValue;
  // The order matters: the search must not start on a buffer that readMembers has not filled
  // completely.
  const bool ok =
      readMembers(call.incumbentMembers, call.k, members, failure) &&
      runSearch(call, members, value, failure);
  if (ok) {
    // Written even when nlhs is 0, since the host provides room for one output.
    realDoubles(plhs[kBestValue])[0] = value;
    if (bestMembers != nullptr) {
      double* numbers = realDoubles(bestMembers);
      for (int32_t i = 0; i < call.k; ++i) {
        // Undoes readMembers' minus one, in double so that the addition cannot overflow an int32;
        // -1 goes back as 0.
        numbers[i] = static_cast<double>(members[i]) + 1.0;
      }
      plhs[kBestMembers] = bestMembers;
    }
  }
  std::free(members);
  // `failure` holds its own copy of the message text, so it outlives the freed buffer.
  if (!ok) raise(failure);
}
