function cases = test_help_and_build()
%TEST_HELP_AND_BUILD The help text, the missing-module error, and the
%   in-host build.
cases = {@help_text, @missing_module_says_how_to_build, @build_in_host};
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
cleanup = onCleanup(@() rmdir(folder, 's'));
helpFile = fullfile(fileparts(fileparts(mfilename('fullpath'))), 'Zentrova.m');
copyfile(helpFile, folder);
previous = cd(folder);
back = onCleanup(@() restore_folder(previous));
clear('Zentrova');  % forget the module already loaded from the path
try
  Zentrova(6, 3, 1:6, zeros(6), [1 2 3], 0);
  error('no error raised');
catch err
  assert(strcmp(err.identifier, 'Zentrova:notBuilt'), err.identifier);
  assert(~isempty(strfind(err.message, 'build_zentrova')), err.message);
end
end

function restore_folder(previous)
cd(previous);
clear('Zentrova');
end

function build_in_host()
folder = tempname();
cleanup = onCleanup(@() rmdir(folder, 's'));
toolbox = fileparts(fileparts(mfilename('fullpath')));
previous = addpath(toolbox, '-end');
restore = onCleanup(@() path(previous));
evalc('build_zentrova(folder)');  % raises unless the new module runs
if exist('OCTAVE_VERSION', 'builtin')
  assert(exist(fullfile(folder, 'Zentrova.mex'), 'file') ~= 0);
else
  assert(exist(fullfile(folder, ['Zentrova.', mexext]), 'file') ~= 0);
end
end
