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
%   In MATLAB, Ctrl-C reaches the module through MATLAB's libut. Where no
%   libut is there for the selected compiler (some MinGW-w64 set-ups),
%   the module is built without it: it works, but Ctrl-C cannot stop a
%   search, and build_zentrova says so.
%
%   Example: a build into a folder of its own, which is then removed (the
%   lines after ">>" run as tests of this text).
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
sources = {fullfile(root, 'gateway', 'mex_gateway.cpp'), ...
           fullfile(root, 'search', 'search.cpp')};
% zentrova_best's search: a module of its own, in private/ beside it.
bestSources = {fullfile(root, 'gateway', 'best_gateway.cpp'), ...
               fullfile(root, 'search', 'search.cpp'), fullfile(root, 'search', 'best_groups.cpp')};
privateDir = fullfile(outputDir, 'private');
include = ['-I', fullfile(root, 'search')];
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
                               include, sources{:}, '-o', target);
  if status ~= 0
    error('Zentrova:buildFailed', 'build_zentrova: mkoctfile failed:\n%s', output);
  end
  [output, status] = mkoctfile('--mex', '-std=c++17', '-O2', '-DNDEBUG', '-pthread', hidden{:}, ...
                               include, bestSources{:}, '-o', ...
                               fullfile(privateDir, 'zentrova_best_mex.mex'));
  if status ~= 0
    error('Zentrova:buildFailed', 'build_zentrova: mkoctfile failed:\n%s', output);
  end
  interrupts = true;
else
  target = fullfile(outputDir, ['Zentrova.', mexext]);
  % On Linux and macOS mex links MATLAB's own export list, which leaves
  % the entry point alone visible.
  [flags, interrupts] = mex_compiler_flags( ...
      mex.getCompilerConfigurations('C++', 'Selected'), matlabroot, computer('arch'));
  mex('-R2018a', flags{:}, include, sources{:}, '-outdir', outputDir, '-output', 'Zentrova');
  mex('-R2018a', flags{:}, include, bestSources{:}, '-outdir', privateDir, ...
      '-output', 'zentrova_best_mex');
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
  fprintf(['MATLAB''s libut was not found for this compiler, so the module was built ', ...
           'without it: Ctrl-C cannot stop its searches.\n']);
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
