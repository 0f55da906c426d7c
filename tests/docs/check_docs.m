function check_docs(repo, toolboxDir, workDir, version)
%CHECK_DOCS Checks every link and command of README.md, doc/performance.md
%   and doc/design.md against the repository REPO: relative links and the
%   repository paths in code lie where they say, with their headings; the
%   make targets named exist in the Makefile; each pointer to a source
%   ("[file](path), `Name`") names something in that file, and every name
%   in the design note is in search/; the README's error identifiers are
%   raised by the sources, its file names carry the release's VERSION; the
%   performance page holds its template's prose and names its machine and
%   commit; and the README's Octave blocks run, in WORKDIR (which holds the release
%   files), with the module built in TOOLBOXDIR: first the examples, each
%   "% name = value" line after a call checked, then the install blocks.
files = {'README.md', 'doc/performance.md', 'doc/design.md'};
targets = make_targets(fullfile(repo, 'Makefile'));
failures = {};
for f = files
  text = without_comments(fileread(fullfile(repo, f{1})));
  failures = [failures, check_links(repo, f{1}, text), check_paths(repo, f{1}, text), ...
              check_make(f{1}, text, targets), check_pointers(repo, f{1}, text)]; %#ok<AGROW>
end
readme = without_comments(fileread(fullfile(repo, 'README.md')));
failures = [failures, check_identifiers(repo, readme), check_versions(readme, version), ...
            check_design_names(repo), check_page_source(repo)];
failures = [failures, run_blocks(readme, toolboxDir, workDir)];
for i = 1:numel(failures)
  fprintf(2, 'FAIL: %s\n', failures{i});
end
if ~isempty(failures)
  error('check_docs:failed', '%d check(s) of the documentation failed', numel(failures));
end
printf('links, paths, make targets, pointers, identifiers, versions and README blocks checked\n');
end

% ---- links and paths -----------------------------------------------------

function failures = check_links(repo, file, text)
% [text](target): a relative target must exist (its #anchor a heading).
failures = {};
here = fileparts(file);
for link = regexp(text, '\]\(([^)\s]+)\)', 'tokens')
  target = link{1}{1};
  if ~isempty(regexp(target, '^[a-z]+:', 'once'))
    continue;  % a web address: not fetched here
  end
  [path, anchor] = strtok(target, '#');
  if isempty(path)
    resolved = file;
  else
    resolved = normalise(fullfile(here, path));
  end
  if ~exist(fullfile(repo, resolved), 'file')
    failures{end + 1} = sprintf('%s: the link %s leads to no file', file, target); %#ok<AGROW>
  elseif ~isempty(anchor) && ~any(strcmp(anchor(2:end), headings(fullfile(repo, resolved))))
    failures{end + 1} = sprintf('%s: the link %s leads to no heading', file, target); %#ok<AGROW>
  end
end
end

function failures = check_paths(repo, file, text)
% A repository path in a code span (a word with a slash) must exist;
% build outputs and placeholders (<...>) are not checked.
failures = {};
for span = code_spans(text)
  token = span{1};
  if isempty(regexp(token, '^[\w.-]+/[\w./-]*$', 'once')) || ...
     ~isempty(regexp(token, '^(build|build-bench|dist)(/|$)', 'once'))
    continue;
  end
  if ~exist(fullfile(repo, token), 'file')
    failures{end + 1} = sprintf('%s: `%s` is not in the repository', file, token); %#ok<AGROW>
  end
end
end

function failures = check_make(file, text, targets)
% Every "make TARGET ..." in code names targets of the Makefile.
failures = {};
code = [code_spans(text), code_blocks(text, '')];
for c = code
  for use = regexp(c{1}, '(?:^|[\s(])make((?: +[a-z][a-z-]*)*)', 'tokens', 'lineanchors')
    for target = strsplit(strtrim(use{1}{1}))
      if ~isempty(target{1}) && ~any(strcmp(target{1}, targets))
        failures{end + 1} = sprintf('%s: "make %s": no such target', file, target{1}); %#ok<AGROW>
      end
    end
  end
end
end

function targets = make_targets(makefile)
targets = regexp(fileread(makefile), '^([a-zA-Z][\w-]*):(?!=)', 'tokens', 'lineanchors');
targets = cellfun(@(t) t{1}, targets, 'UniformOutput', false);
end

% ---- pointers into the sources -------------------------------------------

function failures = check_pointers(repo, file, text)
% "[..](path), `A::b` and `c`", "`A::b` in [..](path)" and "(same file,
% `x`)", the last for the source linked last before it: each name, every
% part of it, must be in that file.
failures = {};
here = fileparts(file);
check = @(path, names) missing_names(repo, file, normalise(fullfile(here, path)), names);
for p = regexp(text, '\]\(([^)\s#]+)\),\s+((?:`[\w:]+`(?:,?\s+and\s+|,\s*)?)+)', 'tokens')
  failures = [failures, check(p{1}{1}, p{1}{2})]; %#ok<AGROW>
end
for p = regexp(text, '(`[\w:]+`) in \[[^\]]*\]\(([^)\s#]+)\)', 'tokens')
  failures = [failures, check(p{1}{2}, p{1}{1})]; %#ok<AGROW>
end
[starts, same] = regexp(text, 'same file, ((?:`[\w:]+`(?:\s+and\s+|,\s*)?)+)', 'start', 'tokens');
[linkStarts, links] = regexp(text, '\]\(([^)\s#]+\.(?:hpp|cpp|m))\)', 'start', 'tokens');
for i = 1:numel(starts)
  before = find(linkStarts < starts(i), 1, 'last');
  if isempty(before)
    failures{end + 1} = sprintf('%s: "same file" with no source linked before it', file); %#ok<AGROW>
  else
    failures = [failures, check(links{before}{1}, same{i}{1})]; %#ok<AGROW>
  end
end
end

function failures = missing_names(repo, file, source, names)
failures = {};
if ~exist(fullfile(repo, source), 'file')
  failures{end + 1} = sprintf('%s: %s does not exist', file, source);
  return;
end
code = fileread(fullfile(repo, source));
for name = regexp(names, '`([\w:]+)`', 'tokens')
  for part = strsplit(name{1}{1}, '::')
    if isempty(regexp(code, ['\<' part{1} '\>'], 'once'))
      failures{end + 1} = sprintf('%s: %s has no %s', file, source, name{1}{1}); %#ok<AGROW>
      break;
    end
  end
end
end

function failures = check_design_names(repo)
% Every name the design note puts in code is in search/.
failures = {};
core = '';
for f = [glob(fullfile(repo, 'search', '*.hpp')); glob(fullfile(repo, 'search', '*.cpp'))]'
  core = [core, fileread(f{1})]; %#ok<AGROW>
end
text = without_comments(fileread(fullfile(repo, 'doc', 'design.md')));
for span = code_spans(text)
  if isempty(regexp(span{1}, '^[A-Za-z_]\w*(::\w+)*$', 'once'))
    continue;
  end
  for part = strsplit(span{1}, '::')
    if isempty(regexp(core, ['\<' part{1} '\>'], 'once'))
      failures{end + 1} = sprintf('doc/design.md: `%s` is not in search/', span{1}); %#ok<AGROW>
      break;
    end
  end
end
end

% ---- what the README promises ---------------------------------------------

function failures = check_identifiers(repo, readme)
% Every error identifier the README names is raised by the sources.
failures = {};
sources = '';
for f = [glob(fullfile(repo, 'gateway', '*.cpp')); glob(fullfile(repo, 'gateway', '*.hpp')); ...
         glob(fullfile(repo, 'toolbox', '*.m')); ...
         glob(fullfile(repo, 'toolbox', 'private', '*.m'))]'
  sources = [sources, fileread(f{1})]; %#ok<AGROW>
end
for id = unique(regexp(readme, 'Zentrova:\w+', 'match'))
  if isempty(strfind(sources, ['''' id{1} ''''])) && isempty(strfind(sources, ['"' id{1} '"']))
    failures{end + 1} = sprintf('README.md: no source raises %s', id{1}); %#ok<AGROW>
  end
end
end

function failures = check_versions(readme, version)
% The release files named are this version's; find_package asks for it.
failures = {};
for name = regexp(readme, 'zentrova-([\w.~+-]+?)(?:-toolbox\.zip|\.tar\.gz)', 'tokens')
  if ~strcmp(name{1}{1}, version)
    failures{end + 1} = sprintf('README.md: zentrova-%s, but the version is %s', ...
                                name{1}{1}, version); %#ok<AGROW>
  end
end
for named = regexp(readme, 'version (\d+\.\d+\.\d+[\w.~+-]*)', 'tokens')
  named{1}{1} = regexprep(named{1}{1}, '\.$', '');
  if ~strcmp(named{1}{1}, version)
    failures{end + 1} = sprintf('README.md: "version %s", but the version is %s', ...
                                named{1}{1}, version); %#ok<AGROW>
  end
end
for asked = regexp(readme, 'find_package\(Zentrova (\d+(?:\.\d+)*)', 'tokens')
  if ~strncmp(version, [asked{1}{1} '.'], numel(asked{1}{1}) + 1)
    failures{end + 1} = sprintf('README.md: find_package asks for %s, the version is %s', ...
                                asked{1}{1}, version); %#ok<AGROW>
  end
end
end

function failures = check_page_source(repo)
% The performance page is what bench/performance_page.m writes: the prose
% of bench/performance.md.in, in order, around the figures of a run, with
% the machine, nproc and commit it came from.
failures = {};
page = strsplit(fileread(fullfile(repo, 'doc', 'performance.md')), "\n", ...
                'CollapseDelimiters', false);
if isempty(regexp(strjoin(page, "\n"), 'Measured on .+ \(`nproc`: \d+\).* at commit [0-9a-f]{7}', ...
                  'once'))
  failures{end + 1} = 'doc/performance.md: no line naming the machine, nproc and commit';
end
template = strsplit(fileread(fullfile(repo, 'bench', 'performance.md.in')), "\n", ...
                    'CollapseDelimiters', false);
at = 1;
for line = template(cellfun(@isempty, regexp(template, '^@\w+@$', 'once')))
  found = find(strcmp(page(at:end), line{1}), 1);
  if isempty(found)
    failures{end + 1} = sprintf(['doc/performance.md is not what make bench writes from ', ...
                                 'bench/performance.md.in: "%s" is missing or out of order'], ...
                                line{1}); %#ok<AGROW>
    return;
  end
  at = at + found;
end
end

% ---- the README's Octave blocks --------------------------------------------

function failures = run_blocks(readme, toolboxDir, workDir)
% The examples through the built module, then the install blocks (those
% that install the package or build the toolbox folder), in order, each
% from WORKDIR. The package goes into WORKDIR whoever runs the test.
blocks = code_blocks(readme, 'matlab');
installs = ~cellfun(@isempty, regexp(blocks, 'pkg install|build_zentrova', 'once'));
pkg('prefix', fullfile(workDir, 'packages'), fullfile(workDir, 'packages'));
pkg('local_list', fullfile(workDir, 'local_packages'));
pkg('global_list', fullfile(workDir, 'global_packages'));
addpath(toolboxDir);
failures = run_in_order([blocks(~installs), blocks(installs)], workDir);
end

function zz_failures = run_in_order(zz_blocks, zz_dir)
% One workspace for all blocks, as a reader who runs them one after another.
zz_failures = {};
for zz_i = 1:numel(zz_blocks)
  cd(zz_dir);
  zz_block = zz_blocks{zz_i};
  try
    evalc(zz_block);
  catch zz_err
    zz_failures{end + 1} = sprintf('README.md: the block\n%s\nfailed: %s', zz_block, ...
                                   zz_err.message); %#ok<AGROW>
    continue;
  end
  for zz_line = regexp(zz_block, '^% *(\w+ = .*)$', 'tokens', 'lineanchors')
    for zz_pair = regexp(zz_line{1}{1}, '(\w+) = (''[^'']*''|\[[^\]]*\]|[^,]+)', 'tokens')
      if ~isequaln(eval(zz_pair{1}{1}), eval(zz_pair{1}{2}))
        zz_failures{end + 1} = sprintf('README.md: after\n%s\n%s is %s, not %s', zz_block, ...
                                       zz_pair{1}{1}, mat2str(eval(zz_pair{1}{1})), ...
                                       zz_pair{1}{2}); %#ok<AGROW>
      end
    end
  end
end
end

% ---- Markdown ------------------------------------------------------------

function text = without_comments(text)
text = regexprep(text, '<!--.*?-->', '');
end

function blocks = code_blocks(text, language)
% The fenced blocks of LANGUAGE ('' for all), their lines joined.
if isempty(language)
  language = '\w*';
end
found = regexp(text, ['^```' language '\n(.*?)^```'], 'tokens', 'lineanchors');
blocks = cellfun(@(b) b{1}, found, 'UniformOutput', false);
end

function spans = code_spans(text)
% The `...` spans outside fenced blocks.
text = regexprep(text, '^```.*?^```', '', 'lineanchors');
spans = regexp(text, '`([^`\n]+)`', 'tokens');
spans = cellfun(@(s) s{1}, spans, 'UniformOutput', false);
end

function slugs = headings(file)
% GitHub's anchors of a Markdown file's headings.
titles = regexp(fileread(file), '^#+ +(.*?) *$', 'tokens', 'lineanchors');
slugs = cellfun(@(t) strrep(regexprep(lower(t{1}), '[^\w\- ]', ''), ' ', '-'), titles, ...
                'UniformOutput', false);
end

function path = normalise(path)
% a/b/../c -> a/c, ./a -> a
parts = strsplit(strrep(path, '\', '/'), '/');
kept = {};
for p = parts
  if strcmp(p{1}, '..') && ~isempty(kept)
    kept(end) = [];
  elseif ~strcmp(p{1}, '.') && ~isempty(p{1})
    kept{end + 1} = p{1}; %#ok<AGROW>
  end
end
path = strjoin(kept, '/');
end
