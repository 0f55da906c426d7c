// A module that defines the search core's functions with bodies that give
// wrong answers, as another build of the core loaded into the same host
// process would. Loaded first, its definitions are the ones the process
// finds by name; a Zentrova module loaded after it must still run its own.
// ZentrovaImpostor() returns what its own searchConnectedSubset gives for
// the worked example's call, to show that this core is the one in use.
#include "mex.h"
#include "search.hpp"
#include "search_forms.hpp"

namespace {

constexpr double kWrongValue = -12345.0;

void giveWrongAnswer(int32_t k, int32_t* members, double* value) {
  for (int32_t i = 1; i < k; ++i) members[i] = 0;
  *value = kWrongValue;
}

}  // namespace

namespace zentrova {

int32_t isSubsetConnected(int32_t /*n*/, const double* /*matrix*/,
                          int32_t /*k*/, const int32_t* /*members*/) {
  return 0;
}

int32_t isSubsetConnected(int32_t /*n*/, const Adjacency& /*adjacency*/,
                          int32_t /*k*/, const int32_t* /*members*/) {
  return 0;
}

void searchConnectedSubset(int32_t /*n*/, const double* /*matrix*/,
                           const double* /*values*/, int32_t k,
                           int32_t* members, double* value) {
  giveWrongAnswer(k, members, value);
}

void searchConnectedSubset(int32_t /*n*/, const Adjacency& /*adjacency*/,
                           const double* /*values*/, int32_t k,
                           int32_t* members, double* value,
                           const StopCheck* /*stop*/) {
  giveWrongAnswer(k, members, value);
}

namespace detail {

void searchInForm(int32_t /*n*/, const Adjacency& /*adjacency*/,
                  const double* /*values*/, int32_t k, int32_t* members,
                  double* value, const StopCheck* /*stop*/, WalkForm /*form*/,
                  WalkCounters* /*counters*/, RowStore /*store*/) {
  giveWrongAnswer(k, members, value);
}

}  // namespace detail
}  // namespace zentrova

void mexFunction(int /*nlhs*/, mxArray* plhs[], int /*nrhs*/,
                 const mxArray* /*prhs*/[]) {
  int32_t members[3] = {0, 1, 4};
  double value = 0.0;
  const double values[6] = {6, 5, 4, 3, 2, 1};
  zentrova::searchConnectedSubset(6, zentrova::Adjacency(), values, 3, members,
                                  &value);
  plhs[0] = mxCreateDoubleScalar(value);
}
