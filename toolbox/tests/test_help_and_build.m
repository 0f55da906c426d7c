function cases = test_help_and_build()
%TEST_HELP_AND_BUILD The help text, the missing-module error, and the
%   in-host build.
cases = {@help_text, @missing_module_says_how_to_build, @build_in_host, ...
         @mex_flags_follow_the_selected_compiler};
end

function help_text()
text = evalc('help Zentrova');
for needed = {'Best connected group', '[BEST, MEMBERS] = ZENTROVA(N, K', ...
              'Example:', 'Zentrova:interrupted', 'See also'}
  assert(~isempty(strfind(text, needed{1})), 'help lacks "%s"', needed{1});
end
end

function missing_module_says_how_to_build()
% Only the help file in the current folder: it runs, and says what to do.
folder = tempname();
mkdir(folder);
helpFile = fullfile(fileparts(fileparts(mfilename('fullpath'))), 'Zentrova.m');
copyfile(helpFile, folder);
previousPath = path();
previous = cd(folder);
cleanup = onCleanup(@() leave_folder(folder, previous, previousPath));
clear('Zentrova');  % forget the module already loaded from the path
try
  Zentrova(6, 3, 1:6, zeros(6), [1 2 3], 0);
  error('no error raised');
catch err
  assert(strcmp(err.identifier, 'Zentrova:notBuilt'), err.identifier);
  assert(~isempty(strfind(err.message, 'build_zentrova')), err.message);
end
end

% Goes back, releases whatever Zentrova was loaded from FOLDER (a loaded
% module's file cannot be removed on Windows), then removes FOLDER.
function leave_folder(folder, previousFolder, previousPath)
cd(previousFolder);
path(previousPath);
clear('Zentrova');
rmdir(folder, 's');
end

function build_in_host()
folder = tempname();
toolbox = fileparts(fileparts(mfilename('fullpath')));
here = pwd();
previousPath = path();
cleanup = onCleanup(@() leave_folder(folder, here, previousPath));
addpath(toolbox, '-end');
evalc('build_zentrova(folder)');  % raises unless the new module runs
if exist('OCTAVE_VERSION', 'builtin')
  assert(exist(fullfile(folder, 'Zentrova.mex'), 'file') ~= 0);
else
  assert(exist(fullfile(folder, ['Zentrova.', mexext]), 'file') ~= 0);
end
end

function mex_flags_follow_the_selected_compiler()
% The helper is private to the toolbox: call a copy of it.
folder = tempname();
mkdir(folder);
toolbox = fileparts(fileparts(mfilename('fullpath')));
copyfile(fullfile(toolbox, 'private', 'mex_compiler_flags.m'), folder);
here = pwd();
previousPath = path();
cleanup = onCleanup(@() leave_folder(folder, here, previousPath));
addpath(folder);
msvc = {'COMPFLAGS=$COMPFLAGS /std:c++17', 'OPTIMFLAGS=/O2 /DNDEBUG'};
gnu = {'CXXFLAGS=$CXXFLAGS -std=c++17', 'CXXOPTIMFLAGS=-O2 -DNDEBUG'};
compilers = {'Microsoft', 'MSVCPP170', msvc; 'Microsoft', 'MSVCPP160', msvc; ...
             'GNU', 'mingw64-g++', gnu; 'GNU', 'g++', gnu; 'Apple', 'Clang++', gnu};
for c = 1:size(compilers, 1)
  selected = struct('Manufacturer', compilers{c, 1}, 'ShortName', compilers{c, 2});
  assert(isequal(mex_compiler_flags(selected), compilers{c, 3}), compilers{c, 2});
end
expect_error('Zentrova:buildFailed', @() mex_compiler_flags([]));
end
