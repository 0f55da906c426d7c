function check_release(version, kind)
%CHECK_RELEASE Checks the Zentrova that this session finds, as a user of
%   the installed Octave package (KIND 'package') or of the unpacked MATLAB
%   toolbox folder (KIND 'toolbox') would meet it: it is the compiled module
%   of that release, its version is VERSION, its help is the module's, it
%   runs the worked example and the demo, zentrova_best comes with it and
%   runs, help zentrova lists the functions with the version, and the
%   license and citation are beside it.
module = which('Zentrova');
assert(exist('Zentrova') == 3, 'Zentrova is not a compiled module here: "%s"', module);
switch kind
  case 'package'
    installed = pkg('list', 'zentrova');
    assert(numel(installed) == 1, 'expected one installed zentrova package');
    installed = installed{1};
    assert(strcmp(installed.version, version), 'package version %s, expected %s', ...
           installed.version, version);
    assert(installed.loaded, 'the package is not loaded');
    about = [installed.title, ' ', installed.description];
    assert(~isempty(strfind(about, 'seed')) && ~isempty(strfind(about, 'zentrova_best')), ...
           'the package''s title and description name neither seeds nor zentrova_best: %s', about);
    home = installed.dir;
    assert(strncmp(module, home, numel(home)), 'Zentrova is not the package''s: %s', module);
    described = pkg('describe', '-verbose', 'zentrova');
    byCategory = cellfun(@(c) c.functions, described{1}.provides, 'UniformOutput', false);
    listed = [byCategory{:}];
  case 'toolbox'
    home = fileparts(module);
    contents = strsplit(fileread(fullfile(home, 'Contents.m')), "\n");
    expected = ['^% Version ', regexptranslate('escape', version), ...
                ' \d\d-[A-Z][a-z][a-z]-\d\d\d\d$'];
    assert(~isempty(regexp(contents{2}, expected, 'once')), ...
           'Contents.m''s version line reads "%s", expected version %s', contents{2}, version);
    listed = regexp(fileread(fullfile(home, 'Contents.m')), '(?<=^%   )\w+', 'match', 'lineanchors');
  otherwise
    error('check_release: unknown kind %s', kind);
end

text = evalc('help Zentrova');
assert(~isempty(strfind(text, 'Best connected group of K nodes that contains node 1')), ...
       'help Zentrova does not show the module''s help:\n%s', text);
A = zeros(6);
A(sub2ind([6 6], [1 1 3 2], [2 3 4 5])) = 1;
A = A + A';
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], A, [1 2 5], 0);
assert(isequal(best, 13) && isequal(members, [1; 3; 4]), 'wrong answer to the worked example');
assert(all(ismember({'Zentrova', 'zentrova_best'}, listed)), ...
       'the function index lists only: %s', strjoin(listed, ', '));
bestFile = which('zentrova_best');
assert(strncmp(bestFile, home, numel(home)), 'zentrova_best is not the release''s: "%s"', bestFile);
text = evalc('help zentrova_best');
assert(~isempty(strfind(text, '[MEMBERS, VALUE] = ZENTROVA_BEST(A, VALUES, SEED, K)')), ...
       'help zentrova_best shows:\n%s', text);
[members, value] = zentrova_best(A, [6 5 4 3 2 1], [1 6], 3);
assert(isequaln(members, [1 2 3; NaN NaN NaN]) && isequal(value, [15; -Inf]), ...
       'wrong answer from zentrova_best');
demo = evalc('zentrova_demo');
assert(~isempty(regexp(demo, 'best value: +13 +15', 'once')) && ...
       ~isempty(regexp(demo, 'members: +\[1 3 4\] +\[1 2 3\]', 'once')), ...
       'zentrova_demo printed:\n%s', demo);
contents = evalc('help zentrova');
assert(~isempty(strfind(contents, ['Version ', version])) && ...
       ~isempty(strfind(contents, 'zentrova_best  - ')), 'help zentrova shows:\n%s', contents);
for file = {'LICENSE', 'CITATION.cff'}
  assert(exist(fullfile(home, file{1}), 'file') == 2, '%s is not shipped', file{1});
end
citation = fileread(fullfile(home, 'CITATION.cff'));
assert(~isempty(strfind(citation, ['version: ', version])), 'CITATION.cff names another version');
printf('%s %s: %s\n', kind, version, module);
printf(['  help, worked example (13, [1 3 4]), zentrova_best (15, [1 2 3]), zentrova_demo, ', ...
        'help zentrova, LICENSE and CITATION.cff checked\n']);
end
