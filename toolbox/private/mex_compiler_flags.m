function flags = mex_compiler_flags(compiler)
%MEX_COMPILER_FLAGS mex arguments that ask for C++17 and an optimised
%   build, in the variables of the compiler that mex has selected.
%   COMPILER is what mex.getCompilerConfigurations('C++', 'Selected')
%   returns (only its Manufacturer and ShortName are read). Microsoft's
%   compilers take COMPFLAGS and OPTIMFLAGS; gcc, clang and MinGW take
%   CXXFLAGS and CXXOPTIMFLAGS. No flag may reorder floating-point sums.
if isempty(compiler)
  error('Zentrova:buildFailed', ...
        'build_zentrova: no C++ compiler is set up for mex; run "mex -setup C++" first.');
end
compiler = compiler(1);
if strcmpi(compiler.Manufacturer, 'Microsoft') || strncmpi(compiler.ShortName, 'MSVC', 4)
  flags = {'COMPFLAGS=$COMPFLAGS /std:c++17', 'OPTIMFLAGS=/O2 /DNDEBUG'};
else
  flags = {'CXXFLAGS=$CXXFLAGS -std=c++17', 'CXXOPTIMFLAGS=-O2 -DNDEBUG'};
end
end
