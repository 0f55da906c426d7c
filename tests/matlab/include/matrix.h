/* Stand-in for MATLAB's matrix library interface, for tests only.
 *
 * Written from MATLAB's documented C signatures and types, as a MEX file
 * compiled with `mex -R2018a` (interleaved complex, 64-bit sizes) sees
 * them. It declares only what the Zentrova gateway calls, so that the
 * gateway's MATLAB path compiles with MATLAB's types: mxLogical is bool,
 * mwSize and mwIndex are size_t, and mxGetDoubles is there. The functions
 * are implemented over plain C++ arrays in standin.cpp. */
#ifndef ZENTROVA_STANDIN_MATRIX_H
#define ZENTROVA_STANDIN_MATRIX_H

#include <stddef.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#define MX_HAS_INTERLEAVED_COMPLEX 1

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mxArray_tag mxArray;
typedef size_t mwSize;
typedef size_t mwIndex;
typedef bool mxLogical;
typedef double mxDouble;

typedef enum { mxREAL, mxCOMPLEX } mxComplexity;

bool mxIsNumeric(const mxArray* pm);
bool mxIsDouble(const mxArray* pm);
bool mxIsLogical(const mxArray* pm);
bool mxIsComplex(const mxArray* pm);
bool mxIsSparse(const mxArray* pm);
const char* mxGetClassName(const mxArray* pm);

size_t mxGetNumberOfElements(const mxArray* pm);
size_t mxGetM(const mxArray* pm);
size_t mxGetN(const mxArray* pm);

double mxGetScalar(const mxArray* pm);
mxDouble* mxGetDoubles(const mxArray* pa);
double* mxGetPr(const mxArray* pm);
mxLogical* mxGetLogicals(const mxArray* array_ptr);
mwIndex* mxGetJc(const mxArray* pm);
mwIndex* mxGetIr(const mxArray* pm);

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity ComplexFlag);

#ifdef __cplusplus
}
#endif

#endif
