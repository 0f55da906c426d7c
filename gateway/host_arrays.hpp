// Shared by the host entry points: the host's arrays borrowed as the
// core's inputs, the host's Ctrl-C as a stop check, and the one symbol a
// module exports.
#ifndef ZENTROVA_GATEWAY_HOST_ARRAYS_HPP
#define ZENTROVA_GATEWAY_HOST_ARRAYS_HPP

#include <cstddef>
#include <cstdint>

#include "mex.h"
#include "search.hpp"

#if !defined(MATLAB_MEX_FILE)
#include <octave/quit.h>
#elif !defined(ZENTROVA_NO_INTERRUPT_QUERY)
// MATLAB's interrupt query, from libut (not declared in its headers).
// ZENTROVA_NO_INTERRUPT_QUERY builds without it where libut cannot be
// linked; such a module cannot be stopped by Ctrl-C.
extern "C" bool utIsInterruptPending(void);
#endif

// The host finds the module by this one symbol. Everything else is built
// hidden, so that another module in the same process, another build of
// this core say, can neither take our calls nor be taken by them. On
// Windows only what is exported is visible already.
#if defined(__GNUC__) && !defined(_WIN32)
#define ZENTROVA_ENTRY_POINT __attribute__((visibility("default")))
#else
#define ZENTROVA_ENTRY_POINT
#endif

namespace zentrova_host {

static_assert(sizeof(mwIndex) == sizeof(std::size_t),
              "sparse indices are borrowed as size_t");
static_assert(sizeof(mxLogical) == 1, "logicals are borrowed as bytes");

// Logical data as bytes, nonzero for true. Logical arrays store their
// elements as mxLogical, not as bool (MathWorks' words); the type behind
// it differs between the hosts, and is one byte in both (asserted above).
inline const std::uint8_t* logicalBytes(const mxArray* array) {
  return reinterpret_cast<const std::uint8_t*>(mxGetLogicals(array));
}

// Ctrl-C pressed in the host while the search runs, as the search asks
// for it; null in a MATLAB build without the interrupt query. Only the
// host's own thread may ask it.
inline const zentrova::StopCheck* interruptCheck() {
#if !defined(MATLAB_MEX_FILE)
  static const zentrova::StopCheck check{
      [](void* /*context*/) { return octave_signal_caught != 0; }, nullptr};
  return &check;
#elif !defined(ZENTROVA_NO_INTERRUPT_QUERY)
  static const zentrova::StopCheck check{
      [](void* /*context*/) { return utIsInterruptPending(); }, nullptr};
  return &check;
#else
  return nullptr;
#endif
}

// The real data of a double array, in either of MATLAB's complex APIs.
inline double* realDoubles(const mxArray* array) {
#if defined(MX_HAS_INTERLEAVED_COMPLEX) && MX_HAS_INTERLEAVED_COMPLEX
  return mxGetDoubles(array);
#else
  return mxGetPr(array);
#endif
}

// A real double or logical matrix, full or sparse, as the core reads it.
inline zentrova::Adjacency borrowAdjacency(const mxArray* array) {
  const bool logical = mxIsLogical(array);
  if (!mxIsSparse(array)) {
    return logical ? zentrova::Adjacency::logicals(logicalBytes(array))
                   : zentrova::Adjacency::doubles(realDoubles(array));
  }
  const auto* starts = reinterpret_cast<const std::size_t*>(mxGetJc(array));
  const auto* indices = reinterpret_cast<const std::size_t*>(mxGetIr(array));
  const auto height = static_cast<std::size_t>(mxGetM(array));
  return logical ? zentrova::Adjacency::sparseLogicals(height, starts, indices,
                                                       logicalBytes(array))
                 : zentrova::Adjacency::sparseDoubles(height, starts, indices,
                                                      realDoubles(array));
}

}  // namespace zentrova_host

#endif  // ZENTROVA_GATEWAY_HOST_ARRAYS_HPP
