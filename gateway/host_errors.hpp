// Shared by the host entry points: an error to raise once nothing of ours
// is left alive, and the core's exceptions turned into such errors, so
// that none crosses into the host.
#ifndef ZENTROVA_GATEWAY_HOST_ERRORS_HPP
#define ZENTROVA_GATEWAY_HOST_ERRORS_HPP

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

#include "mex.h"
#include "search.hpp"

#if !defined(MATLAB_MEX_FILE)
// Octave's own error call, from liboctinterp (its header, error.h, cannot
// be included beside mex.h): what mexErrMsgIdAndTxt calls there, after
// putting the module's name before the message.
[[noreturn]] void error_with_id(const char* id, const char* format, ...);
#endif

namespace zentrova_host {

struct Failure {
  const char* id = nullptr;
  char message[320] = {};
};

inline bool fail(Failure& failure, const char* id, const char* message) {
  failure.id = id;
  std::snprintf(failure.message, sizeof failure.message, "%s", message);
  return false;
}

template <class... Args>
bool fail(Failure& failure, const char* id, const char* format, Args... args) {
  failure.id = id;
  std::snprintf(failure.message, sizeof failure.message, format, args...);
  return false;
}

// Runs `work`; true when it returned. Otherwise `failure` says why, each
// message begun with `who` ("zentrova_best: ", say): Ctrl-C, memory (the
// message `memory`), or an exception we did not expect, reported as
// Zentrova:internal rather than ending the host's process.
template <class Work>
bool runGuarded(Work&& work, const char* who, const char* memory,
                Failure& failure) noexcept {
  try {
    work();
    return true;
  } catch (const zentrova::SearchStopped&) {
    return fail(failure, "Zentrova:interrupted",
                "%sinterrupted; no result was returned.", who);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  } catch (const std::exception& error) {
    return fail(failure, "Zentrova:internal",
                "%sinternal error (%s); please report it with the call that "
                "raised it.",
                who, error.what());
  } catch (...) {
    return fail(failure, "Zentrova:internal",
                "%sinternal error; please report it with the call that raised "
                "it.",
                who);
  }
  return fail(failure, "Zentrova:outOfMemory", "%s%s", who, memory);
}

[[noreturn]] inline void raise(const Failure& failure) {
  mexErrMsgIdAndTxt(failure.id, "%s", failure.message);
  std::abort();  // not reached: the host's error call does not return
}

// The same, for a private module that raises its caller's errors: the
// message as given, where Octave's error call for modules would begin it
// with the module's own name ("zentrova_best_mex: "). MATLAB adds nothing.
[[noreturn]] inline void raiseForCaller(const Failure& failure) {
#if defined(MATLAB_MEX_FILE)
  mexErrMsgIdAndTxt(failure.id, "%s", failure.message);
#else
  error_with_id(failure.id, "%s", failure.message);
#endif
  std::abort();  // not reached: the host's error call does not return
}

}  // namespace zentrova_host

#endif  // ZENTROVA_GATEWAY_HOST_ERRORS_HPP
