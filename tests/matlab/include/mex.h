/* Stand-in for MATLAB's MEX interface, for tests only: the entry point,
 * the error call and the call of a MATLAB function, from MATLAB's
 * documented C signatures, plus the matrix library (matrix.h). In the
 * stand-in, mexErrMsgIdAndTxt ends the call the way the host does, by
 * unwinding to the harness that made it, and so do the accessors that end
 * a MEX file in MATLAB when misused. */
#ifndef ZENTROVA_STANDIN_MEX_H
#define ZENTROVA_STANDIN_MEX_H

#include "matrix.h"

#ifdef __cplusplus
extern "C" {
#endif

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

void mexErrMsgIdAndTxt(const char* errorid, const char* errormsg, ...);

/* 0 when the function ran and its outputs are in plhs. */
int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[],
                  const char* functionName);

#ifdef __cplusplus
}
#endif

#endif
