function [args, interrupts, bestArgs] = mex_arguments(compiler, matlabRoot, arch, sourceRoot, outputDir, scratch)
%MEX_ARGUMENTS The arguments of the mex call that builds the module: C++17
%   and an optimised build in the variables of the compiler that mex has
%   selected, the search's headers, MATLAB's libut for the interrupt
%   query, the sources and where the module goes.
%   [ARGS, INTERRUPTS, BESTARGS] = MEX_ARGUMENTS(COMPILER, MATLABROOT, ARCH,
%   SOURCEROOT, OUTPUTDIR, SCRATCH)
%   BESTARGS build zentrova_best's module, zentrova_best_mex, the same way
%   into OUTPUTDIR/private.
%   COMPILER is what mex.getCompilerConfigurations('C++', 'Selected')
%   returns (only its Manufacturer, ShortName and, for MinGW-w64, Location
%   are read); MATLABROOT and ARCH are matlabroot and computer('arch') of
%   the MATLAB that builds; SOURCEROOT holds gateway/ and search/; SCRATCH
%   is a folder that must last until mex has linked, for an import library
%   made here.
%   The compilers are told apart by manufacturer: Microsoft's, and
%   Intel's on Windows, take COMPFLAGS and OPTIMFLAGS; gcc, clang and
%   MinGW-w64 take CXXFLAGS and CXXOPTIMFLAGS. No flag may reorder
%   floating-point sums: Intel's compilers are told to keep them as
%   written, which is not their default.
%   mex pastes variable values and the folders of -I and -L into command
%   lines, so they are quoted: MATLAB's folder often holds spaces on
%   Windows ("Program Files"), any folder may elsewhere. The sources and
%   the output folder are file names to mex, which quotes them itself.
%   INTERRUPTS is false when no libut fit for this compiler is there:
%   ARGS then build the module without the interrupt query, and Ctrl-C
%   cannot stop its searches.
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
  [link, interrupts] = shipped_import_library(matlabRoot, arch, 'microsoft');
else
  [link, interrupts] = mingw_import_library(matlabRoot, arch, compiler.Location, scratch);
end
sources = {fullfile(sourceRoot, 'gateway', 'mex_gateway.cpp'), ...
           fullfile(sourceRoot, 'search', 'search.cpp')};
common = [{'-R2018a'}, flags, {['-I', quoted(fullfile(sourceRoot, 'search'))]}, link];
args = [common, sources, {'-outdir', outputDir, '-output', 'Zentrova'}];
bestSources = {fullfile(sourceRoot, 'gateway', 'best_gateway.cpp'), ...
               fullfile(sourceRoot, 'search', 'search.cpp'), ...
               fullfile(sourceRoot, 'search', 'best_groups.cpp')};
bestArgs = [common, bestSources, ...
            {'-outdir', fullfile(outputDir, 'private'), '-output', 'zentrova_best_mex'}];
end

% C++17 and the optimiser; MICROSOFTSTYLE for compilers that take
% Microsoft's options and link with Microsoft's linker.
function [flags, microsoftStyle] = language_flags(compiler, onWindows)
microsoftStyle = true;
if strcmpi(compiler.Manufacturer, 'Microsoft') || strncmpi(compiler.ShortName, 'MSVC', 4)
  % /std:c++17 needs Visual Studio 2017 version 15.3 or newer.
  flags = {variable('COMPFLAGS', '$COMPFLAGS /std:c++17'), variable('OPTIMFLAGS', '/O2 /DNDEBUG')};
elseif strcmpi(compiler.Manufacturer, 'Intel') && onWindows
  % Intel's default floating-point model reorders sums.
  flags = {variable('COMPFLAGS', '$COMPFLAGS /Qstd:c++17 /fp:precise'), ...
           variable('OPTIMFLAGS', '/O2 /DNDEBUG')};
else
  flags = {variable('CXXFLAGS', '$CXXFLAGS -std=c++17'), ...
           variable('CXXOPTIMFLAGS', '-O2 -DNDEBUG')};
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

% On Windows MATLAB ships import libraries per compiler family, in
% extern/lib/<arch>/microsoft and .../mingw64; the latter often lacks
% libut.lib.
function [link, found] = shipped_import_library(matlabRoot, arch, family)
folder = fullfile(matlabRoot, 'extern', 'lib', arch, family);
found = exist(fullfile(folder, 'libut.lib'), 'file') ~= 0;
link = library_in(folder);
if ~found
  link = without_interrupt_query();
end
end

% MinGW-w64 links only import libraries made by MinGW: a MEX file linked
% with a library that Visual Studio made does not run in MATLAB. Where
% MATLAB ships none for libut, MinGW's dlltool makes one for libut.dll
% in SCRATCH, when both are there.
function [link, found] = mingw_import_library(matlabRoot, arch, mingwRoot, scratch)
[link, found] = shipped_import_library(matlabRoot, arch, 'mingw64');
if found
  return;
end
dlltool = fullfile(mingwRoot, 'bin', 'dlltool.exe');
if ~isempty(mingwRoot) && exist(fullfile(matlabRoot, 'bin', arch, 'libut.dll'), 'file') ...
   && exist(dlltool, 'file') && made_import_library(dlltool, scratch)
  link = library_in(scratch);
  found = true;
end
end

% Writes SCRATCH/libut.lib for libut.dll's one function that the module
% calls, with DLLTOOL run inside SCRATCH, so that no path but its own
% goes on the command line.
function made = made_import_library(dlltool, scratch)
definitions = fopen(fullfile(scratch, 'libut.def'), 'w');
fprintf(definitions, 'LIBRARY libut.dll\nEXPORTS\nutIsInterruptPending\n');
fclose(definitions);
previous = cd(scratch);
goBack = onCleanup(@() cd(previous));
[status, ~] = system([quoted(dlltool), ...
                      ' --input-def libut.def --dllname libut.dll --output-lib libut.lib']);
made = status == 0 && exist(fullfile(scratch, 'libut.lib'), 'file') ~= 0;
end

function link = library_in(folder)
link = {['-L', quoted(folder)], '-lut'};
end

function link = without_interrupt_query()
link = {'-DZENTROVA_NO_INTERRUPT_QUERY'};
end

function text = variable(name, value)
text = [name, '=', quoted(value)];
end

function text = quoted(text)
text = ['"', text, '"'];
end
