// Test side of the MATLAB stand-in: host arrays built from plain vectors,
// and a call of the gateway the way MATLAB makes it. An error raised with
// mexErrMsgIdAndTxt comes back as MexError; every array the gateway made
// and did not return is freed, as the host frees it.
#ifndef ZENTROVA_TESTS_MATLAB_STANDIN_HPP
#define ZENTROVA_TESTS_MATLAB_STANDIN_HPP

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "mex.h"

struct mxArray_tag {
  std::string className = "double";
  bool numeric = true;
  bool complex = false;
  bool sparse = false;
  std::size_t rows = 0;
  std::size_t columns = 0;
  // rows and columns, as mxGetDimensions gives them
  mutable mwSize dimensions[2] = {};
  // Full: rows*columns elements in column-major order. Sparse: the stored
  // entries, with the column starts and row indices beside them.
  std::vector<double> doubles;
  std::unique_ptr<mxLogical[]> logicals;
  std::size_t logicalCount = 0;
  std::vector<mwIndex> columnStarts;
  std::vector<mwIndex> rowIndices;
  std::string text;  // of a char array, one byte a character
};

namespace standin {

using Array = std::shared_ptr<mxArray>;

struct MexError : std::runtime_error {
  MexError(std::string id, const std::string& message)
      : std::runtime_error(message), id(std::move(id)) {}
  std::string id;
};

Array doubles(std::size_t rows, std::size_t columns,
              std::vector<double> entries);
Array scalar(double value);
Array row(std::vector<double> entries);
Array logicals(std::size_t rows, std::size_t columns,
               const std::vector<int>& entries);
// Compressed sparse columns from full column-major entries (zeros are not
// stored), of doubles or logicals.
Array sparse(std::size_t rows, std::size_t columns,
             const std::vector<double>& entries, bool logical = false);
// A sparse matrix with the given stored entries only.
Array sparseStored(std::size_t rows, std::size_t columns,
                   std::vector<mwIndex> columnStarts,
                   std::vector<mwIndex> rowIndices,
                   std::vector<double> entries);
// An array of another class (char, cell, single, ...), or a complex double.
Array ofClass(const std::string& className, bool numeric, std::size_t rows,
              std::size_t columns);
Array complexDoubles(std::size_t rows, std::size_t columns);

// Calls mexFunction with nlhs outputs asked for; returns the outputs it
// stored. Checks, and records as misuses, what the host would not allow:
// inputs written to, outputs stored past nlhs, API calls on arrays of the
// wrong kind, malformed error identifiers. Where MATLAB ends the MEX file
// on a misused call (mxGetDoubles on anything but a real double array,
// say), the call ends here too, with a MexError.
std::vector<Array> call(int nlhs, const std::vector<Array>& inputs);

// What utIsInterruptPending answers: false until it has been asked
// `pendingAfter` times (never when negative); when `throws`, it throws
// std::runtime_error instead, as a fault below the gateway would.
struct InterruptQuery {
  long pendingAfter = -1;
  bool throws = false;
  long asked = 0;
};
InterruptQuery& interruptQuery();

// Called with true right before the gateway runs and with false right
// after, when set: for test conditions that hold inside the call only.
using GatewayHook = void (*)(bool entering);
GatewayHook& gatewayHook();

// Misuses seen since the last call of takeMisuses.
std::vector<std::string> takeMisuses();

// Arrays made by mxCreate* and not yet freed or handed to a caller.
std::size_t liveHostArrays();

}  // namespace standin

#endif
