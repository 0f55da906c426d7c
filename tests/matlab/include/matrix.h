/* Stand-in for MATLAB's matrix library interface, for tests only.
 *
 * Written from MATLAB's documented C signatures and types, as a MEX file
 * compiled with `mex -R2018a` or `mex -R2017b` (64-bit sizes) sees them.
 * It declares only what the Zentrova gateway calls, so that the gateway's
 * MATLAB path compiles with MATLAB's types: mwSize and mwIndex are size_t,
 * and logical arrays store their elements as mxLogical rather than as bool
 * (MathWorks' words), a type MATLAB defines. Here mxLogical is bool, a
 * one-byte type other than Octave's unsigned char, so that code that
 * takes mxLogical for one particular type fails to compile in one of the
 * two builds. The functions are implemented over plain C++ arrays in
 * standin.cpp.
 *
 * The release in MATLAB_DEFAULT_RELEASE, as the -R option names it,
 * selects the complex API: from R2018a interleaved, with mxGetDoubles;
 * up to R2017b (and with no release named) separate, where only mxGetPr
 * reads real data. */
#ifndef ZENTROVA_STANDIN_MATRIX_H
#define ZENTROVA_STANDIN_MATRIX_H

#include <stddef.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

/* The release names as numbers, for the comparison below. */
#define R2017b 700
#define R2018a 800
#if defined(MATLAB_DEFAULT_RELEASE) && MATLAB_DEFAULT_RELEASE >= R2018a
#define MX_HAS_INTERLEAVED_COMPLEX 1
#else
#define MX_HAS_INTERLEAVED_COMPLEX 0
#endif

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
mwSize mxGetNumberOfDimensions(const mxArray* pm);
const mwSize* mxGetDimensions(const mxArray* pm);

double mxGetScalar(const mxArray* pm);
#if MX_HAS_INTERLEAVED_COMPLEX
mxDouble* mxGetDoubles(const mxArray* pa);
#endif
double* mxGetPr(const mxArray* pm);
mxLogical* mxGetLogicals(const mxArray* array_ptr);
mwIndex* mxGetJc(const mxArray* pm);
mwIndex* mxGetIr(const mxArray* pm);

/* 0 when pm is a char array whose text, with its terminating null, fits
   in strlen bytes; 1 otherwise (the copy then cut short). */
int mxGetString(const mxArray* pm, char* str, mwSize strlen);

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity ComplexFlag);
void mxDestroyArray(mxArray* pm);

#ifdef __cplusplus
}
#endif

#endif
