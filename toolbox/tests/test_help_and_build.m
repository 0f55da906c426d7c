function cases = test_help_and_build()
%TEST_HELP_AND_BUILD The help text, the missing-module error, and the
%   in-host build.
cases = {@help_text, @missing_module_says_how_to_build, @build_in_host, ...
         @build_into_a_folder_on_the_path, @mex_flags_follow_the_selected_compiler, ...
         @exact_mex_arguments_for_folders_with_spaces, @interrupt_query_linked_where_found};
end

function help_text()
text = evalc('help Zentrova');
for needed = {'Best connected group', '[BEST, MEMBERS] = ZENTROVA(N, K', ...
              'Example:', 'Zentrova:interrupted', 'See also', 'process-based pool'}
  assert(~isempty(strfind(text, needed{1})), 'help lacks "%s"', needed{1});
end
% Every example says whose display it shows, and the help says nothing of
% how the project tests it.
previousPath = addpath(fileparts(fileparts(mfilename('fullpath'))), '-end');
restorePath = onCleanup(@() path(previousPath)); %#ok<NASGU>
for name = {'Zentrova', 'zentrova_best', 'build_zentrova'}
  text = regexprep(evalc(['help ', name{1}]), '\s+', ' ');
  assert(numel(strfind(text, 'Example:')) == numel(strfind(text, 'as Octave prints it')), ...
         'help %s: an example without its display named', name{1});
  assert(isempty(strfind(text, 'as tests')), 'help %s speaks of tests', name{1});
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

% Calls a copy of the toolbox's private helper mex_arguments through FN,
% from a folder of its own. FN gets a maker of made-up MATLAB
% installations, each in a new folder whose path holds spaces: FILES are
% paths relative to its root, with "/", made as empty files, and SCRIPTS
% pairs of such a path and the text of a shell script written there.
function with_arguments_helper(fn)
folder = tempname();
mkdir(folder);
toolbox = fileparts(fileparts(mfilename('fullpath')));
copyfile(fullfile(toolbox, 'private', 'mex_arguments.m'), folder);
here = pwd();
previousPath = path();
cleanup = onCleanup(@() leave_folder(folder, here, previousPath));
addpath(folder);
fn(@(varargin) fake_matlab(fullfile(tempname(folder), 'Program Files', 'MATLAB R2024b'), ...
                           varargin{:}));
end

function root = fake_matlab(root, files, scripts)
if nargin < 3
  scripts = {};
end
mkdir(root);
for f = 1:numel(files)
  fclose(fopen(new_file(root, files{f}), 'w'));
end
for s = 1:size(scripts, 1)
  file = new_file(root, scripts{s, 1});
  script = fopen(file, 'w');
  fprintf(script, '#!/bin/sh\n%s\n', scripts{s, 2});
  fclose(script);
  system(sprintf('chmod +x "%s"', file));
end
end

% FILE under ROOT, its folder made.
function file = new_file(root, relative)
file = fullfile(root, strrep(relative, '/', filesep));
parent = fileparts(file);
if ~exist(parent, 'dir')
  mkdir(parent);
end
end

% Assumes what mex_arguments passes for the compiler it is told of.
function selected = compiler(maker, shortName, location)
if nargin < 3
  location = '';
end
selected = struct('Manufacturer', maker, 'ShortName', shortName, 'Location', location);
end

function mex_flags_follow_the_selected_compiler()
with_arguments_helper(@check_language_flags);
end

function check_language_flags(installation)
msvc = {'COMPFLAGS="$COMPFLAGS /std:c++17"', 'OPTIMFLAGS="/O2 /DNDEBUG"'};
intel = {'COMPFLAGS="$COMPFLAGS /Qstd:c++17 /fp:precise"', 'OPTIMFLAGS="/O2 /DNDEBUG"'};
gnu = {'CXXFLAGS="$CXXFLAGS -std=c++17"', 'CXXOPTIMFLAGS="-O2 -DNDEBUG"'};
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
  args = mex_arguments(compiler(compilers{c, 1:2}), root, compilers{c, 3}, root, root, root);
  assert(isequal(args(2:3), compilers{c, 4}), '%s on %s', compilers{c, 2:3});
end
expect_error('Zentrova:buildFailed', @() mex_arguments([], root, 'glnxa64', root, root, root));
end

% The whole argument list on each platform, with MATLAB, the sources, the
% output and the scratch folder all in folders whose names hold spaces.
function exact_mex_arguments_for_folders_with_spaces()
with_arguments_helper(@check_exact_arguments);
end

function check_exact_arguments(installation)
gnu = {'CXXFLAGS="$CXXFLAGS -std=c++17"', 'CXXOPTIMFLAGS="-O2 -DNDEBUG"'};
msvc = {'COMPFLAGS="$COMPFLAGS /std:c++17"', 'OPTIMFLAGS="/O2 /DNDEBUG"'};
% computer('arch'), the compiler, the installation's files, the flags,
% and where -L points under the installation ('' for none).
cases = {'glnxa64', compiler('GNU', 'g++'), {'bin/glnxa64/libut.so'}, gnu, ''; ...
         'maci64', compiler('Apple', 'Clang++'), {'bin/maci64/libut.dylib'}, gnu, ''; ...
         'maca64', compiler('Apple', 'Clang++'), {'bin/maca64/libut.dylib'}, gnu, ''; ...
         'win64', compiler('Microsoft', 'MSVCPP170'), {'extern/lib/win64/microsoft/libut.lib'}, ...
         msvc, 'extern/lib/win64/microsoft'; ...
         'win64', compiler('GNU', 'mingw64-g++', 'C:\mingw64'), ...
         {'extern/lib/win64/mingw64/libut.lib'}, gnu, 'extern/lib/win64/mingw64'};
for c = 1:size(cases, 1)
  [arch, selected, files, flags, libraryFolder] = cases{c, :};
  root = installation(files);
  sources = fullfile(root, 'My Toolboxes', 'zentrova');
  output = fullfile(root, 'My Modules');
  scratch = fullfile(root, 'Temp Files');
  link = {'-lut'};
  if ~isempty(libraryFolder)
    link = {['-L"', root, filesep, strrep(libraryFolder, '/', filesep), '"'], '-lut'};
  end
  expected = [{'-R2018a'}, flags, {['-I"', sources, filesep, 'search"']}, link, ...
              {[sources, filesep, 'gateway', filesep, 'mex_gateway.cpp'], ...
               [sources, filesep, 'search', filesep, 'search.cpp'], ...
               '-outdir', output, '-output', 'Zentrova'}];
  [args, interrupts] = mex_arguments(selected, root, arch, sources, output, scratch);
  assert(interrupts && isequal(args, expected), 'case %d (%s): %s', c, arch, ...
         sprintf('[%s] ', args{:}));
end
end

function interrupt_query_linked_where_found()
with_arguments_helper(@check_interrupt_library);
end

function check_interrupt_library(installation)
microsoftLib = 'extern/lib/win64/microsoft/libut.lib';
mingwLib = 'extern/lib/win64/mingw64/libut.lib';
dll = 'bin/win64/libut.dll';
dlltool = 'mingw64/bin/dlltool.exe';
% Records its arguments where it runs, and makes the import library.
working = {dlltool, ['printf ''%s\n'' "$@" > dlltool.args; : > libut.lib']};
failing = {dlltool, 'exit 1'};
% computer('arch'), Manufacturer, the files of the installation, shell
% scripts in it, and what is linked: '-lut', the folder of a file of the
% installation, 'made' for one made by dlltool, or '' for none.
cases = {'glnxa64', 'GNU', {'bin/glnxa64/libut.so'}, {}, '-lut'; ...
         'maca64', 'Apple', {'bin/maca64/libut.dylib'}, {}, '-lut'; ...
         'maci64', 'Apple', {'bin/maca64/libut.dylib'}, {}, ''; ...
         'glnxa64', 'GNU', {}, {}, ''; ...
         'win64', 'Microsoft', {microsoftLib}, {}, microsoftLib; ...
         'win64', 'Intel', {microsoftLib}, {}, microsoftLib; ...
         'win64', 'Microsoft', {mingwLib}, {}, ''; ...
         'win64', 'GNU', {mingwLib, microsoftLib, dll}, working, mingwLib; ...
         'win64', 'GNU', {microsoftLib}, {}, ''; ...  % Visual Studio's library is never linked
         'win64', 'GNU', {microsoftLib, dll}, {}, ''; ...
         'win64', 'GNU', {dll}, working, 'made'; ...
         'win64', 'GNU', {}, working, ''; ...  % no libut.dll to import from
         'win64', 'GNU', {dll}, failing, ''};
for c = 1:size(cases, 1)
  [arch, maker, files, scripts, expected] = cases{c, :};
  if ~isempty(scripts) && ~isunix()
    continue;  % the stand-in of dlltool is a shell script
  end
  root = installation(files, scripts);
  scratch = fullfile(root, 'Temp Files');
  mkdir(scratch);
  selected = compiler(maker, 'any', fullfile(root, 'mingw64'));
  [args, interrupts] = mex_arguments(selected, root, arch, root, root, scratch);
  link = args(5:end - 6);
  switch expected
    case ''
      assert(~interrupts && isequal(link, {'-DZENTROVA_NO_INTERRUPT_QUERY'}), ...
             'case %d: "%s" linked', c, link{end});
      continue;
    case '-lut'
      folder = {};
    case 'made'
      folder = scratch;
      assert(isequal(file_lines(fullfile(scratch, 'dlltool.args')), ...
                     {'--input-def'; 'libut.def'; '--dllname'; 'libut.dll'; ...
                      '--output-lib'; 'libut.lib'}), 'case %d: dlltool''s arguments', c);
      assert(isequal(file_lines(fullfile(scratch, 'libut.def')), ...
                     {'LIBRARY libut.dll'; 'EXPORTS'; 'utIsInterruptPending'}), ...
             'case %d: the definitions', c);
    otherwise
      folder = fileparts(fullfile(root, strrep(expected, '/', filesep)));
  end
  if ~isempty(folder)
    assert(interrupts && isequal(link, {['-L"', folder, '"'], '-lut'}), ...
           'case %d: "%s" linked', c, link{1});
  else
    assert(interrupts && isequal(link, {'-lut'}), 'case %d: "%s" linked', c, link{1});
  end
end
end

function lines = file_lines(file)
lines = strsplit(strtrim(fileread(file)), char(10))';
end
