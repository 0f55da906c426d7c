function [flags, interrupts] = mex_compiler_flags(compiler, matlabRoot, arch)
%MEX_COMPILER_FLAGS mex arguments that ask for C++17 and an optimised
%   build in the variables of the compiler that mex has selected, and link
%   the interrupt query.
%   [FLAGS, INTERRUPTS] = MEX_COMPILER_FLAGS(COMPILER, MATLABROOT, ARCH)
%   COMPILER is what mex.getCompilerConfigurations('C++', 'Selected')
%   returns (only its Manufacturer and ShortName are read); MATLABROOT and
%   ARCH are matlabroot and computer('arch') of the MATLAB that builds.
%   The compilers are told apart by manufacturer: Microsoft's, and
%   Intel's on Windows, take COMPFLAGS and OPTIMFLAGS; gcc, clang and
%   MinGW-w64 take CXXFLAGS and CXXOPTIMFLAGS. No flag may reorder
%   floating-point sums: Intel's compilers are told to keep them as
%   written, which is not their default.
%   INTERRUPTS is false when MATLAB's libut, which holds the interrupt
%   query, is not there for this compiler: FLAGS then build the module
%   without it, and Ctrl-C cannot stop its searches.
if isempty(compiler)
  error('Zentrova:buildFailed', ...
        'build_zentrova: no C++ compiler is set up for mex; run "mex -setup C++" first.');
end
compiler = compiler(1);
onWindows = strncmp(arch, 'win', 3);
[flags, microsoftStyle] = language_flags(compiler, onWindows);
if ~onWindows
  [link, interrupts] = unix_interrupt_library(matlabRoot, arch);
elseif microsoftStyle
  [link, interrupts] = windows_interrupt_library(matlabRoot, arch, {'microsoft'});
else
  [link, interrupts] = windows_interrupt_library(matlabRoot, arch, {'mingw64', 'microsoft'});
end
flags = [flags, link];
end

% C++17 and the optimiser; MICROSOFTSTYLE for compilers that take
% Microsoft's options and link with Microsoft's linker.
function [flags, microsoftStyle] = language_flags(compiler, onWindows)
microsoftStyle = true;
if strcmpi(compiler.Manufacturer, 'Microsoft') || strncmpi(compiler.ShortName, 'MSVC', 4)
  % /std:c++17 needs Visual Studio 2017 version 15.3 or newer.
  flags = {'COMPFLAGS=$COMPFLAGS /std:c++17', 'OPTIMFLAGS=/O2 /DNDEBUG'};
elseif strcmpi(compiler.Manufacturer, 'Intel') && onWindows
  % Intel's default floating-point model reorders sums.
  flags = {'COMPFLAGS=$COMPFLAGS /Qstd:c++17 /fp:precise', 'OPTIMFLAGS=/O2 /DNDEBUG'};
else
  flags = {'CXXFLAGS=$CXXFLAGS -std=c++17', 'CXXOPTIMFLAGS=-O2 -DNDEBUG'};
  microsoftStyle = false;
end
end

% On Linux and macOS libut sits in bin/<arch>, where mex looks for
% MATLAB's libraries, so -lut finds it.
function [link, found] = unix_interrupt_library(matlabRoot, arch)
found = exist(fullfile(matlabRoot, 'bin', arch, 'libut.so'), 'file') || ...
        exist(fullfile(matlabRoot, 'bin', arch, 'libut.dylib'), 'file');
link = {'-lut'};
if ~found
  link = without_interrupt_query();
end
end

% On Windows mex looks in the compiler's folder of extern/lib/win64,
% which may lack libut.lib (MinGW-w64 set-ups often do): the import
% library is passed by its full path from the first of FOLDERS that has
% it. MinGW-w64 reads Microsoft's import libraries too.
function [link, found] = windows_interrupt_library(matlabRoot, arch, folders)
for folder = folders
  library = fullfile(matlabRoot, 'extern', 'lib', arch, folder{1}, 'libut.lib');
  if exist(library, 'file')
    link = {library};
    found = true;
    return;
  end
end
link = without_interrupt_query();
found = false;
end

function link = without_interrupt_query()
link = {'-DZENTROVA_NO_INTERRUPT_QUERY'};
end
