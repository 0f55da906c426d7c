function build_zentrova(outputDir)
%BUILD_ZENTROVA Compile the Zentrova module from inside MATLAB or Octave.
%   BUILD_ZENTROVA builds the module next to Zentrova.m, so that adding
%   this folder to the path is all that is needed, then checks that the
%   new module runs the worked example.
%
%   BUILD_ZENTROVA(OUTPUTDIR) puts the module in OUTPUTDIR instead.
%
%   Octave builds Zentrova.mex with mkoctfile --mex; MATLAB builds
%   Zentrova.<mexext> (mexa64, mexw64, mexmaci64, mexmaca64) with
%   mex -R2018a and C++17, passing the flags in the variables of the
%   compiler that "mex -setup C++" selected: Microsoft Visual C++ (Visual
%   Studio 2017 version 15.3 or newer, for /std:c++17), Intel or
%   MinGW-w64 on Windows, gcc on Linux or Xcode's clang on macOS. Both
%   modules can sit in the same folder, and each exports its entry point
%   alone, so that several builds can be loaded in one session.
%
%   In MATLAB, Ctrl-C reaches the module through utIsInterruptPending, an
%   unofficial (undocumented) function of MATLAB's libut. MinGW-w64 links
%   only MATLAB's MinGW import library for it (extern/lib/win64/mingw64);
%   where that is missing, MinGW's dlltool makes one. Where neither can be
%   had, the module is built without the interrupt query: it gives the
%   same answers, but Ctrl-C cannot stop a search, and build_zentrova
%   warns (Zentrova:noInterruptQuery).
%
%   Example: a build into a folder of its own, which is then removed
%   (output as Octave prints it).
%     >> folder = tempname();
%     >> build_zentrova(folder)
%     Built ...Zentrova.mex...; it runs. Add ... to the path to use it.
%     >> clear Zentrova; rmdir(folder, 's');
%
%
%   See also Zentrova.
here = fileparts(mfilename('fullpath'));
if nargin < 1
  outputDir = here;
end
root = source_root(here);
if ~exist(outputDir, 'dir')
  mkdir(outputDir);
end
% zentrova_best's search: a module of its own, in private/ beside it.
privateDir = fullfile(outputDir, 'private');
if ~exist(privateDir, 'dir')
  mkdir(privateDir);
end
clear('Zentrova', 'zentrova_best');  % release loaded modules before replacing their files

if exist('OCTAVE_VERSION', 'builtin')
  target = fullfile(outputDir, 'Zentrova.mex');
  % Only mexFunction is exported: Octave loads modules with their symbols
  % global. On Windows only what is exported is visible already.
  hidden = {};
  if ~ispc()
    hidden = {'-fvisibility=hidden'};
  end
  [output, status] = mkoctfile('--mex', '-std=c++17', '-O2', '-DNDEBUG', hidden{:}, ...
                               ['-I', fullfile(root, 'search')], ...
                               fullfile(root, 'gateway', 'mex_gateway.cpp'), ...
                               fullfile(root, 'search', 'search.cpp'), '-o', target);
  if status ~= 0
    error('Zentrova:buildFailed', 'build_zentrova: mkoctfile failed:\n%s', output);
  end
  [output, status] = mkoctfile('--mex', '-std=c++17', '-O2', '-DNDEBUG', '-pthread', hidden{:}, ...
                               ['-I', fullfile(root, 'search')], ...
                               fullfile(root, 'gateway', 'best_gateway.cpp'), ...
                               fullfile(root, 'search', 'search.cpp'), ...
                               fullfile(root, 'search', 'best_groups.cpp'), '-o', ...
                               fullfile(privateDir, 'zentrova_best_mex.mex'));
  if status ~= 0
    error('Zentrova:buildFailed', 'build_zentrova: mkoctfile failed:\n%s', output);
  end
  interrupts = true;
else
  target = fullfile(outputDir, ['Zentrova.', mexext]);
  % An import library made for MinGW-w64 lives here until mex has linked.
  scratch = tempname();
  mkdir(scratch);
  removeScratch = onCleanup(@() rmdir(scratch, 's'));
  % On Linux and macOS mex links MATLAB's own export list, which leaves
  % the entry point alone visible.
  [args, interrupts, bestArgs] = mex_arguments( ...
      mex.getCompilerConfigurations('C++', 'Selected'), matlabroot, computer('arch'), ...
      root, outputDir, scratch);
  mex(args{:});
  mex(bestArgs{:});
end

% Run the new module, wherever it sits on the path. The host may still
% hold Zentrova.m for the name where this folder was on the path already.
previousPath = addpath(outputDir);
restorePath = onCleanup(@() path(previousPath));
rehash();
A = zeros(6);
A(sub2ind([6 6], [1 1 3 2], [2 3 4 5])) = 1;
A = A + A';
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], A, [1 2 5], 0);
if ~(isequal(best, 13) && isequal(members, [1; 3; 4]))
  error('Zentrova:buildFailed', 'build_zentrova: the new module gave a wrong answer.');
end
fprintf('Built %s; it runs. Add %s to the path to use it.\n', target, outputDir);
if ~interrupts
  warning('Zentrova:noInterruptQuery', ...
          ['build_zentrova: MATLAB''s libut was not found for this compiler (for ', ...
           'MinGW-w64: neither MATLAB''s MinGW import library nor MinGW''s dlltool to ', ...
           'make one), so the module was built without the interrupt query: it gives ', ...
           'the same answers, but Ctrl-C cannot stop its searches.']);
end
end

function root = source_root(here)
% The sources sit in src/ beside this file in the toolbox folder, and one
% level up in the repository.
for root = {fullfile(here, 'src'), fileparts(here)}
  if exist(fullfile(root{1}, 'gateway', 'mex_gateway.cpp'), 'file')
    root = root{1};
    return;
  end
end
error('Zentrova:buildFailed', ...
      ['build_zentrova: the sources are not beside it. An installed Octave ', ...
       'package was built by pkg install; to rebuild it, install it again.']);
end
