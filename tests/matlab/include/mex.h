/* Stand-in for MATLAB's MEX interface, for tests only: the entry point and
 * the error call, from MATLAB's documented C signatures, plus the matrix
 * library (matrix.h). In the stand-in, mexErrMsgIdAndTxt ends the call
 * the way the host does, by unwinding to the harness that made it, and
 * so do the accessors that end a MEX file in MATLAB when misused. */
#ifndef ZENTROVA_STANDIN_MEX_H
#define ZENTROVA_STANDIN_MEX_H

#include "matrix.h"

#ifdef __cplusplus
extern "C" {
#endif

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

void mexErrMsgIdAndTxt(const char* errorid, const char* errormsg, ...);

#ifdef __cplusplus
}
#endif

#endif
