function cases = test_help_and_build()
%TEST_HELP_AND_BUILD The help text, the missing-module error, and the
%   in-host build.
cases = {@help_text, @missing_module_says_how_to_build, @build_in_host, ...
         @build_into_a_folder_on_the_path, @mex_flags_follow_the_selected_compiler, ...
         @interrupt_query_linked_where_found};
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

function build_into_a_folder_on_the_path()
% The folder is on the path with the help file in it, which has run: the
% new module must take the name over at once.
folder = tempname();
mkdir(folder);
toolbox = fileparts(fileparts(mfilename('fullpath')));
copyfile(fullfile(toolbox, 'Zentrova.m'), folder);
here = pwd();
previousPath = path();
cleanup = onCleanup(@() leave_folder(folder, here, previousPath));
addpath(toolbox, '-end');
addpath(folder);
args = {6, 3, [6 5 4 3 2 1], example_graph(6, [1 2; 1 3; 3 4; 2 5]), [1 2 5], 0};
expect_error('Zentrova:notBuilt', @() Zentrova(args{:}));
evalc('build_zentrova(folder)');
[best, members] = Zentrova(args{:});
assert(best == 13 && isequal(members, [1; 3; 4]));
end

% Calls a copy of the toolbox's private helper mex_compiler_flags through
% FN, from a folder of its own, and gives FN a MATLAB installation made of
% empty files (paths relative to its root, with "/").
function with_flags_helper(fn)
folder = tempname();
mkdir(folder);
toolbox = fileparts(fileparts(mfilename('fullpath')));
copyfile(fullfile(toolbox, 'private', 'mex_compiler_flags.m'), folder);
here = pwd();
previousPath = path();
cleanup = onCleanup(@() leave_folder(folder, here, previousPath));
addpath(folder);
fn(@(files) fake_matlab(tempname(folder), files));
end

function root = fake_matlab(root, files)
mkdir(root);
for f = 1:numel(files)
  file = fullfile(root, files{f});
  [parent, ~] = fileparts(file);
  if ~exist(parent, 'dir')
    mkdir(parent);
  end
  fclose(fopen(file, 'w'));
end
end

function mex_flags_follow_the_selected_compiler()
with_flags_helper(@check_language_flags);
end

function check_language_flags(installation)
msvc = {'COMPFLAGS=$COMPFLAGS /std:c++17', 'OPTIMFLAGS=/O2 /DNDEBUG'};
intel = {'COMPFLAGS=$COMPFLAGS /Qstd:c++17 /fp:precise', 'OPTIMFLAGS=/O2 /DNDEBUG'};
gnu = {'CXXFLAGS=$CXXFLAGS -std=c++17', 'CXXOPTIMFLAGS=-O2 -DNDEBUG'};
root = installation({});
% Manufacturer, ShortName, computer('arch'), the flags.
compilers = {'Microsoft', 'MSVCPP170', 'win64', msvc; ...
             'Microsoft', 'MSVCPP160', 'win64', msvc; ...
             'Intel', 'INTELCPP20MSVCPP2019', 'win64', intel; ...
             'Intel', 'INTELONEAPI2024MSVCPP2022', 'win64', intel; ...
             'GNU', 'mingw64-g++', 'win64', gnu; ...
             'GNU', 'g++', 'glnxa64', gnu; ...
             'Apple', 'Clang++', 'maci64', gnu; ...
             'Apple', 'Clang++', 'maca64', gnu};
for c = 1:size(compilers, 1)
  selected = struct('Manufacturer', compilers{c, 1}, 'ShortName', compilers{c, 2});
  flags = mex_compiler_flags(selected, root, compilers{c, 3});
  assert(isequal(flags(1:2), compilers{c, 4}), '%s on %s', compilers{c, 2:3});
end
expect_error('Zentrova:buildFailed', @() mex_compiler_flags([], root, 'glnxa64'));
end

function interrupt_query_linked_where_found()
with_flags_helper(@check_interrupt_library);
end

function check_interrupt_library(installation)
microsoftLib = 'extern/lib/win64/microsoft/libut.lib';
mingwLib = 'extern/lib/win64/mingw64/libut.lib';
% computer('arch'), Manufacturer, the files of the installation, and what
% is linked: '-lut', a file of the installation, or '' for none.
cases = {'glnxa64', 'GNU', {'bin/glnxa64/libut.so'}, '-lut'; ...
         'maca64', 'Apple', {'bin/maca64/libut.dylib'}, '-lut'; ...
         'maci64', 'Apple', {'bin/maca64/libut.dylib'}, ''; ...
         'glnxa64', 'GNU', {}, ''; ...
         'win64', 'Microsoft', {microsoftLib}, microsoftLib; ...
         'win64', 'Intel', {microsoftLib}, microsoftLib; ...
         'win64', 'Microsoft', {}, ''; ...
         'win64', 'GNU', {mingwLib, microsoftLib}, mingwLib; ...
         'win64', 'GNU', {microsoftLib}, microsoftLib; ...
         'win64', 'GNU', {'bin/win64/libut.dll'}, ''};
for c = 1:size(cases, 1)
  [arch, maker, files, expected] = cases{c, :};
  root = installation(files);
  selected = struct('Manufacturer', maker, 'ShortName', 'any');
  [flags, interrupts] = mex_compiler_flags(selected, root, arch);
  if isempty(expected)
    assert(~interrupts && strcmp(flags{end}, '-DZENTROVA_NO_INTERRUPT_QUERY'), ...
           'case %d: "%s" linked', c, flags{end});
  else
    if expected(1) ~= '-'
      expected = fullfile(root, expected);
    end
    assert(interrupts && strcmp(flags{end}, expected), 'case %d: "%s" linked', c, flags{end});
  end
end
end
