function performance_page(resultsDir, templateFile, pageFile)
%PERFORMANCE_PAGE Writes doc/performance.md from the results of one
%   "make bench" (RESULTSDIR, build-bench/results): TEMPLATEFILE's prose
%   (bench/performance.md.in), each line "@name@" replaced by what the run
%   measured: the machine and commit (run.txt, from bench/run_info.sh), the
%   tables of every benchmark and the figures drawn from them. So the page
%   holds no figure that a run did not write. A result file that is missing
%   leaves its section saying so.
template = strsplit(fileread(templateFile), "\n", 'CollapseDelimiters', false);
page = {};
for i = 1:numel(template)
  name = regexp(template{i}, '^@(\w+)@$', 'tokens', 'once');
  if isempty(name)
    page{end + 1} = template{i}; %#ok<AGROW>
  else
    page = [page, section(name{1}, resultsDir)]; %#ok<AGROW>
  end
end
fid = fopen(pageFile, 'w');
if fid < 0
  error('performance_page:cannotWrite', 'cannot write %s', pageFile);
end
fprintf(fid, '%s', strjoin(page, "\n"));
fclose(fid);
printf('wrote %s from %s\n', pageFile, resultsDir);
end

function lines = section(name, dir)
switch name
  case 'machine'
    lines = machine(dir);
  case 'families'
    lines = families(dir);
  case 'large'
    lines = large(dir);
  case 'host'
    lines = host(dir);
  case 'best'
    lines = best(dir);
  case 'seeds'
    lines = seeds(dir);
  case 'best_small'
    lines = best_small(dir);
  case 'milp'
    lines = milp(dir);
  case 'host_memory'
    lines = host_memory(dir);
  case 'hub'
    lines = hub(dir);
  case 'hub_host'
    lines = hub_host(dir);
  case 'drawn'
    lines = drawn(dir);
  otherwise
    error('performance_page:unknownSection', 'the template names no section "%s"', name);
end
end

% ---- the run ------------------------------------------------------------

function lines = machine(dir)
info = read_info(fullfile(dir, 'run.txt'));
lines = {sprintf(['Measured on %s (`nproc`: %s), %s, %s, at commit %s, on %s. ', ...
                  '`make bench` rewrites this page, its tables and its charts from its own run.'], ...
                 field(info, 'cpu'), field(info, 'nproc'), field(info, 'compiler'), ...
                 field(info, 'octave'), field(info, 'commit'), field(info, 'date'))};
if isfield(info, 'note')
  lines{end + 1} = '';
  lines{end + 1} = info.note;
end
end

function info = read_info(file)
% "key: value" lines.
info = struct();
if exist(file, 'file') ~= 2
  return;
end
for line = strsplit(fileread(file), "\n")
  parts = regexp(line{1}, '^(\w+): (.*)$', 'tokens', 'once');
  if ~isempty(parts)
    info.(parts{1}) = strtrim(parts{2});
  end
end
end

function text = field(info, name)
if isfield(info, name)
  text = info.(name);
else
  text = 'unknown';
end
end

% ---- the families of zentrova_bench (bench.json, and any bench-*.json) ---

function lines = families(dir)
files = dir_names(dir, 'bench*.json');
if isempty(files)
  lines = missing('bench.json');
  return;
end
lines = {};
for f = 1:numel(files)
  [runs, caption] = read_benchmarks(fullfile(dir, files{f}));
  if ~isempty(caption)
    lines = [lines, {caption, ''}]; %#ok<AGROW>
  end
  lines = [lines, family_table(runs)]; %#ok<AGROW>
end
end

function lines = family_table(runs)
keys = unique_stable(arrayfun(@(r) [r.family '|' num2str(r.n) '|' num2str(r.k) '|' r.incumbent], ...
                              runs(strcmp({runs.form}, 'skipping')), 'UniformOutput', false));
forms = {'literal', 'runByRun', 'v020', 'skipping', 'polled'};
formTitles = {'literal', 'run by run', '0.2.0', 'skipping', 'polled'};
ran = cellfun(@(form) any(strcmp({runs.form}, form)), forms);
header = {'family', 'n', 'k', 'incumbent', 'runs, run by run', 'runs, skipping', ...
          'subtrees skipped', formTitles{ran}, '× run by run', '× literal', '× 0.2.0'};
rows = {};
literalRatios = [];
literalFamilies = {};
v020Ratios = [];
rbrRatios = [];
for i = 1:numel(keys)
  mine = runs(arrayfun(@(r) strcmp([r.family '|' num2str(r.n) '|' num2str(r.k) '|' r.incumbent], ...
                                   keys{i}), runs));
  get = @(form) mine(strcmp({mine.form}, form));
  skip = get('skipping');
  rbr = get('runByRun');
  times = {};
  for form = forms(ran)
    one = get(form{1});
    if isempty(one)
      times{end + 1} = '> 1 min'; %#ok<AGROW>
    else
      times{end + 1} = [sig3(one.ms) ' ms']; %#ok<AGROW>
    end
  end
  ratio = @(form) ratio_of(get(form), skip);
  [xRbr, rRbr] = ratio('runByRun');
  [xLiteral, rLiteral] = ratio('literal');
  [xV020, rV020] = ratio('v020');
  if ~isnan(rLiteral) && strcmp(skip.incumbent, '-Inf')
    literalRatios(end + 1) = rLiteral; %#ok<AGROW>
    literalFamilies{end + 1} = skip.family; %#ok<AGROW>
  end
  v020Ratios(end + 1) = rV020; %#ok<AGROW>
  rbrRatios(end + 1) = rRbr; %#ok<AGROW>
  rows(end + 1, :) = [{skip.family, commas(skip.n), num2str(skip.k), skip.incumbent, ...
                       counter(rbr, 'runs'), counter(skip, 'runs'), counter(skip, 'skipped')}, ...
                      times, {xRbr, xLiteral, xV020}]; %#ok<AGROW>
end
lines = table_lines(header, rows);
notes = {};
if ~isempty(literalRatios)
  [smallest, which] = min(literalRatios);
  notes{end + 1} = sprintf(['- Ratio to the literal walk over the %d families with incumbent -Inf: ', ...
                            'median %s, smallest %s (%s).'], numel(literalRatios), ...
                           ratio_text(median(literalRatios)), ratio_text(smallest), ...
                           literalFamilies{which});
end
if any(~isnan(v020Ratios))
  notes{end + 1} = sprintf('- Ratio to 0.2.0 over the %d families: from %s to %s.', ...
                           sum(~isnan(v020Ratios)), ratio_text(min(v020Ratios)), ...
                           ratio_text(max(v020Ratios)));
end
if any(~isnan(rbrRatios))
  notes{end + 1} = sprintf('- Ratio to the run-by-run walk: from %s to %s.', ...
                           ratio_text(min(rbrRatios)), ratio_text(max(rbrRatios)));
end
lines = [lines, {''}, notes, {''}];
end

function [text, r] = ratio_of(other, skip)
if isempty(other) || isempty(skip)
  text = '';
  r = NaN;
else
  r = other.ms / skip.ms;
  text = ratio_text(r);
end
end

function text = counter(run, name)
if isempty(run) || ~isfield(run.counters, name)
  text = '';
else
  text = commas(run.counters.(name));
end
end

function [runs, caption] = read_benchmarks(file)
% One record per benchmark named "form/family/n=N/k=K[/greedy]", or
% "form/family/n=N/k=K" for zentrova_large_bench: the time per call in ms
% (the median aggregate where the run repeated) and the counters.
data = jsondecode(fileread(file));
caption = '';
if isfield(data, 'context') && isfield(data.context, 'caption')
  caption = data.context.caption;
end
entries = data.benchmarks;
if ~iscell(entries)
  entries = num2cell(entries);
end
runs = struct('form', {}, 'family', {}, 'n', {}, 'k', {}, 'incumbent', {}, 'ms', {}, ...
              'counters', {});
repeated = any(cellfun(@(e) isfield(e, 'aggregate_name'), entries));
known = {'name', 'run_name', 'run_type', 'repetitions', 'repetition_index', 'threads', ...
         'iterations', 'real_time', 'cpu_time', 'time_unit', 'family_index', ...
         'per_family_instance_index', 'aggregate_name', 'aggregate_unit', 'label'};
for i = 1:numel(entries)
  e = entries{i};
  if repeated && ~(isfield(e, 'aggregate_name') && strcmp(e.aggregate_name, 'median'))
    continue;
  end
  name = regexprep(e.name, '_median$', '');
  parts = strsplit(name, '/');
  incumbent = '-Inf';
  if numel(parts) > 4 && strcmp(parts{5}, 'greedy')
    incumbent = 'greedy';
  end
  counters = struct();
  for f = fieldnames(e)'
    if ~any(strcmp(f{1}, known))
      counters.(f{1}) = e.(f{1});
    end
  end
  runs(end + 1) = struct('form', parts{1}, 'family', parts{2}, 'n', sscanf(parts{3}, 'n=%d'), ...
                         'k', sscanf(parts{4}, 'k=%d'), 'incumbent', incumbent, ...
                         'ms', e.real_time * unit_ms(e.time_unit), 'counters', counters); %#ok<AGROW>
end
end

function factor = unit_ms(unit)
factor = struct('ns', 1e-6, 'us', 1e-3, 'ms', 1, 's', 1e3).(unit);
end

% ---- the large sparse graphs of zentrova_large_bench (large.json) -------

function lines = large(dir)
file = fullfile(dir, 'large.json');
if exist(file, 'file') ~= 2
  lines = missing('large.json');
  return;
end
runs = read_benchmarks(file);
lists = runs(strcmp({runs.form}, 'lists'));
graphs = unique_stable(arrayfun(@(r) sprintf('%s|%d', r.family, r.n), lists, 'UniformOutput', false));
header = {'family', 'n', 'k = 4', 'k = 5', 'k = 6', '0.2.0, k = 5', 'memory', 'share'};
rows = {};
for g = 1:numel(graphs)
  parts = strsplit(graphs{g}, '|');
  n = str2double(parts{2});
  mine = runs([runs.n] == n & strcmp({runs.family}, parts{1}));
  row = {parts{1}, power_of_ten(n)};
  for k = 4:6
    row{end + 1} = time_cell(mine(strcmp({mine.form}, 'lists') & [mine.k] == k)); %#ok<AGROW>
  end
  row{end + 1} = time_cell(mine(strcmp({mine.form}, '0.2.0') & [mine.k] == 5));
  own = mine(strcmp({mine.form}, 'lists'));
  row{end + 1} = sprintf('%s MB', sig3(max(arrayfun(@(r) r.counters.MB, own))));
  row{end + 1} = sig2(max(arrayfun(@(r) r.counters.ofBudget, own)));
  rows(end + 1, :) = row; %#ok<AGROW>
end
lines = table_lines(header, rows);
bits = runs(strcmp({runs.form}, 'bitRows'));
if ~isempty(bits)
  lines = [lines, {'', 'The same calls over n-bit rows, the form kept for full matrices:', ''}];
  rows = {};
  for g = unique_stable(arrayfun(@(r) sprintf('%s|%d', r.family, r.n), bits, 'UniformOutput', false))
    parts = strsplit(g{1}, '|');
    mine = bits(strcmp({bits.family}, parts{1}) & [bits.n] == str2double(parts{2}));
    row = {parts{1}, power_of_ten(str2double(parts{2}))};
    for k = 4:6
      row{end + 1} = time_cell(mine([mine.k] == k)); %#ok<AGROW>
    end
    row{end + 1} = sprintf('%s MB', sig3(max(arrayfun(@(r) r.counters.MB, mine))));
    rows(end + 1, :) = row; %#ok<AGROW>
  end
  lines = [lines, table_lines({'family', 'n', 'k = 4', 'k = 5', 'k = 6', 'memory'}, rows)];
end
end

function text = time_cell(run)
if isempty(run)
  text = '';
else
  text = [sig2(run(1).ms) ' ms'];
end
end

function text = power_of_ten(n)
e = round(log10(n));
if 10^e == n
  text = sprintf('10^%d', e);
else
  text = commas(n);
end
end

% ---- the Octave benchmarks (host_bench, best_bench, hub_host_bench) ----

function lines = host(dir)
plain = read_rows(fullfile(dir, 'host_plain.csv'));
alone = read_rows(fullfile(dir, 'host_alone.csv'));
if isempty(plain) && isempty(alone)
  lines = missing('host_plain.csv');
  return;
end
rows = {};
for r = plain
  rows(end + 1, :) = {r.case, commas(r.n), num2str(r.k), host_time(r.mcode_s), ...
                      host_time(r.module_s), ratio_text(r.mcode_s / r.module_s)}; %#ok<AGROW>
end
for r = alone
  rows(end + 1, :) = {r.case, commas(r.n), commas(r.k), '', host_time(r.module_s), ''}; %#ok<AGROW>
end
lines = table_lines({'case', 'n', 'k', 'M-code', 'Zentrova', 'ratio'}, rows);
end

function lines = best(dir)
pairs = read_rows(fullfile(dir, 'best_pairs.csv'));
if isempty(pairs)
  lines = missing('best_pairs.csv');
  return;
end
rows = {};
for r = pairs
  rows(end + 1, :) = {r.case, commas(r.n), commas(r.k), host_time(r.zentrova_s), ...
                      host_time(r.best_s), sig2(r.best_s / r.zentrova_s)}; %#ok<AGROW>
end
lines = table_lines({'case', 'n', 'k', 'Zentrova', 'zentrova_best', 'ratio'}, rows);
end

function lines = seeds(dir)
every = read_rows(fullfile(dir, 'best_seeds.csv'));
if isempty(every)
  lines = missing('best_seeds.csv');
  return;
end
rows = {};
for r = every
  rows(end + 1, :) = {num2str(r.k), sprintf('%s s', sig2(r.total_s)), ...
                      host_time(r.total_s / r.n), commas(r.no_group)}; %#ok<AGROW>
end
lines = [{sprintf('%s, n = %s, every node as the seed in one call:', every(1).case, ...
                  commas(every(1).n)), ''}, ...
         table_lines({'k', 'all seeds', 'per seed', 'seeds with no group'}, rows)];
end

function lines = best_small(dir)
calls = read_rows(fullfile(dir, 'best_small_calls.csv'));
if isempty(calls)
  lines = missing('best_small_calls.csv');
  return;
end
rows = {};
for r = calls
  rows(end + 1, :) = {r.case, sprintf('%s µs', sig2(r.us_per_call))}; %#ok<AGROW>
end
lines = table_lines({'small call', 'time per call'}, rows);
end

function lines = milp(dir)
calls = read_rows(fullfile(dir, 'milp_calls.csv'));
if isempty(calls)
  lines = missing('milp_calls.csv');
  return;
end
rows = {};
for network = unique_stable({calls.network})
  mine = calls(strcmp({calls.network}, network{1}));
  found = mine([mine.ball] >= [mine.k]);
  proved = found(logical([found.proved]));
  ratios = [proved.glpk_ms] ./ [proved.best_ms];
  rows(end + 1, :) = {network{1}, num2str(numel(mine)), num2str(numel(found)), ...
                      num2str(numel(proved)), ...
                      described(ratios, @(r) ratio_text(median(r))), ...
                      described(ratios, @(r) ratio_text(min(r))), ...
                      described([found.best_ms], @(ms) host_time(max(ms) / 1e3))}; %#ok<AGROW>
end
lines = [table_lines({'network', 'calls', 'with a group', 'glpk proved', 'median ratio', ...
                      'least ratio', 'slowest zentrova_best'}, rows), {''}, milp_summary(calls), ...
         {'', milp_chart_lines{:}}];
end

% The chart that make chart draws from the same calls (bench/milp_chart.m).
function lines = milp_chart_lines()
lines = {'![Time per call against k on each real network, log scale: zentrova_best', ...
         'and glpk, the slowest call at each k solid, the median dashed](milp_speed.png)', ...
         '', ...
         'The same calls drawn by [`bench/milp_chart.m`](../bench/milp_chart.m): a', ...
         'hollow mark is a k at which glpk did not prove some call within its', ...
         'deadline, so its slowest time there is only a lower bound.'};
end

% DESCRIBE(VALUES) as text, or '' when there are none.
function text = described(values, describe)
if isempty(values)
  text = '';
else
  text = describe(values);
end
end

function lines = host_memory(dir)
memory = read_rows(fullfile(dir, 'host_memory.csv'));
if isempty(memory)
  lines = missing('host_memory.csv');
  return;
end
rows = {};
for r = memory
  rows(end + 1, :) = {commas(r.n), host_time(r.seconds), sprintf('%s MB', sig2(r.extra_mb)), ...
                      sprintf('%s MB', sig3(r.input_mb))}; %#ok<AGROW>
end
lines = table_lines({'n', 'time', 'extra', 'input'}, rows);
end

function lines = hub_host(dir)
calls = read_rows(fullfile(dir, 'hub_host.csv'));
if isempty(calls)
  lines = missing('hub_host.csv');
  return;
end
rows = {};
for r = calls
  rows(end + 1, :) = {r.case, commas(r.n), commas(r.arcs), num2str(r.k), ...
                      sprintf('%s ms', sig3(r.median_ms))}; %#ok<AGROW>
end
lines = table_lines({'case', 'n', 'arcs', 'k', 'median per call'}, rows);
end

function text = host_time(seconds)
if seconds < 1e-3
  text = sprintf('%s µs', sig2(seconds * 1e6));
elseif seconds < 1
  text = sprintf('%s ms', sig2(seconds * 1e3));
else
  text = sprintf('%s s', sig2(seconds));
end
end

% ---- the networks with hubs (hub_bench.csv of zentrova_hub_bench) -------

function lines = hub(dir)
file = fullfile(dir, 'hub_bench.csv');
if exist(file, 'file') ~= 2
  lines = missing('hub_bench.csv');
  return;
end
[calls, keys] = read_hub(file);
deadline = max([calls.seconds]([calls.stopped]));
forms = {'skipping', 'run by run', '0.2.0', 'literal'};
ran = cellfun(@(form) any(strcmp({calls.form}, form)), forms);
header = {'family', 'n', 'arcs', 'k', 'seed', 'values', 'skipping', 'runs', 'parts skipped', ...
          'of them by growth', 'test work'};
others = forms(2:end);
others = others(ran(2:end));
header = [header, others, {'skip / rbr', '0.2.0 / skip'}];
rows = {};
for i = 1:numel(keys)
  mine = calls(strcmp({calls.key}, keys{i}));
  get = @(form) mine(strcmp({mine.form}, form));
  skip = get('skipping');
  row = {skip.family, commas(skip.n), commas(skip.arcs), num2str(skip.k), skip.seed, ...
         skip.values, hub_time(skip, deadline), hub_count(skip, 'runs'), ...
         hub_count(skip, 'subtreesSkipped'), hub_count(skip, 'grownSkips'), ...
         hub_count(skip, 'testWork')};
  for form = others
    row{end + 1} = hub_time(get(form{1}), deadline); %#ok<AGROW>
  end
  row{end + 1} = hub_ratio(skip, get('run by run'));
  row{end + 1} = hub_ratio(get('0.2.0'), skip);
  rows(end + 1, :) = row; %#ok<AGROW>
end
lines = [table_lines(header, rows), {''}, hub_summary(calls, keys)];
end

function [calls, keys] = read_hub(file)
% One record per row and form: family, n, arcs, k, seed, values, form,
% seconds, stopped, and the counters ("name=value" pairs).
lines = strsplit(strtrim(fileread(file)), "\n");
calls = struct('key', {}, 'family', {}, 'n', {}, 'arcs', {}, 'k', {}, 'seed', {}, ...
               'values', {}, 'form', {}, 'seconds', {}, 'stopped', {}, 'counts', {});
keys = {};
for i = 2:numel(lines)
  f = strsplit(lines{i}, ',');
  if numel(f) < 9
    continue;
  end
  counts = struct();
  if numel(f) > 9
    for pair = regexp(f{10}, '(\w+)=(-?\d+)', 'tokens')
      counts.(pair{1}{1}) = str2double(pair{1}{2});
    end
  end
  key = strjoin(f(1:6), ',');
  if ~any(strcmp(keys, key))
    keys{end + 1} = key; %#ok<AGROW>
  end
  calls(end + 1) = struct('key', key, 'family', f{1}, 'n', str2double(f{2}), ...
                          'arcs', str2double(f{3}), 'k', str2double(f{4}), 'seed', f{5}, ...
                          'values', f{6}, 'form', f{7}, 'seconds', str2double(f{8}), ...
                          'stopped', strcmp(f{9}, '1'), 'counts', counts); %#ok<AGROW>
end
end

function text = hub_time(call, deadline)
if isempty(call)
  text = '';
elseif call.stopped
  text = sprintf('> %s s', sig3(deadline));
else
  text = [sig3(call.seconds * 1e3) ' ms'];
end
end

function text = hub_count(call, name)
if isempty(call) || ~isfield(call.counts, name)
  text = '';
else
  text = [repmat('> ', 1, call.stopped) commas(call.counts.(name))];
end
end

% a / b, marked as a bound where one of the two was stopped.
function text = hub_ratio(a, b)
if isempty(a) || isempty(b) || (a.stopped && b.stopped)
  text = '';
  return;
end
r = a.seconds / b.seconds;
if r < 0.001
  text = '< 0.001';
  return;
end
bound = '';
if a.stopped
  bound = '> ';
elseif b.stopped
  bound = '< ';
end
text = [bound ratio_text(r)];
end

function lines = hub_summary(calls, keys)
% Hub seeds with random scores at k = 8; the rows slower than run by run
% by more than a tenth; the slowest row against 0.2.0.
lines = {};
finished = @(c) ~isempty(c) && ~c.stopped;
hubRows = {};
slower = {};
worstV020 = 0;
worstRow = '';
both = 0;
for i = 1:numel(keys)
  mine = calls(strcmp({calls.key}, keys{i}));
  skip = mine(strcmp({mine.form}, 'skipping'));
  rbr = mine(strcmp({mine.form}, 'run by run'));
  v020 = mine(strcmp({mine.form}, '0.2.0'));
  if strcmp(skip.seed, 'hub') && skip.k == 8 && strcmp(skip.values, 'scores')
    hubRows{end + 1} = skip; %#ok<AGROW>
  end
  if finished(skip) && finished(rbr)
    both = both + 1;
    if skip.seconds > 1.1 * rbr.seconds
      slower{end + 1} = sprintf('%s from a %s seed, %s, k = %d (%s)', skip.family, skip.seed, ...
                                skip.values, skip.k, ratio_text(skip.seconds / rbr.seconds)); %#ok<AGROW>
    end
  end
  if finished(skip) && finished(v020) && skip.seconds / v020.seconds > worstV020
    worstV020 = skip.seconds / v020.seconds;
    worstRow = sprintf('%s from a %s seed, %s, k = %d', skip.family, skip.seed, skip.values, skip.k);
  end
end
if ~isempty(hubRows)
  t = cellfun(@(c) c.seconds, hubRows) * 1e3;
  lines{end + 1} = sprintf(['- Hub seeds with random scores at k = 8 (%d families): %s to %s ms, ', ...
                            'median %s ms.'], numel(t), sig2(min(t)), sig2(max(t)), ...
                           sig2(median(t)));
end
if isempty(slower)
  lines{end + 1} = sprintf(['- Of the %d rows where the skipping and the run-by-run walk both ', ...
                            'finished, none is more than 10%% slower than run by run.'], both);
else
  lines{end + 1} = sprintf(['- Of the %d rows where the skipping and the run-by-run walk both ', ...
                            'finished, %d are more than 10%% slower than run by run: %s.'], both, ...
                           numel(slower), strjoin(slower, '; '));
end
if worstV020 > 0
  lines{end + 1} = sprintf(['- Against 0.2.0, the slowest row where both finished takes %s of ', ...
                            '0.2.0''s time (%s).'], sig2(worstV020), worstRow);
end
end

% ---- calls drawn at random (drawn_calls.csv of zentrova_drawn_bench) -----

function lines = drawn(dir)
file = fullfile(dir, 'drawn_calls.csv');
if ~exist(file, 'file')
  lines = missing('drawn_calls.csv');
  return;
end
calls = read_rows(file);
stopped = @(core) sum([calls.([core '_stopped'])]);
lines = {sprintf(['%d calls; stopped at the deadline: this release %d, the landed rule %d, ', ...
                  '0.2.0 %d (a stopped call counts as the deadline, and a call that ', ...
                  'stopped in both cores is left out of their comparison).'], numel(calls), stopped('current'), ...
                 stopped('landed'), stopped('v020')), ''};
lines = [lines, drawn_tables(calls, 's', 'slower than')];
file = fullfile(dir, 'drawn_instructions.csv');
if exist(file, 'file')
  counted = read_rows(file);
  lines = [lines, {'', sprintf(['The same draws counted in instructions under callgrind, ', ...
                                'which do not vary from run to run as short times do: ', ...
                                'the %d calls that every core finished within 20 ms, each ', ...
                                'after one call of each core left uncounted. "×" is the ', ...
                                'other core''s count over this release''s.'], numel(counted)), ''}, ...
           drawn_tables(counted, 'instructions', 'more than')];
end
end

% The distribution of the other cores' figures over this release's, then
% family by family; `unit` names the columns (s or instructions).
function lines = drawn_tables(calls, unit, more)
cores = {'v020', '0.2.0'; 'landed', 'the landed rule'};
rows = {};
for c = 1:size(cores, 1)
  r = drawn_ratios(calls, cores{c, 1}, unit);
  if isempty(r)
    continue;
  end
  rows(end + 1, :) = {cores{c, 2}, sig3(drawn_quantile(r, 0)), ...
                      sig3(drawn_quantile(r, 0.05)), sig3(drawn_quantile(r, 0.5)), ...
                      sig3(exp(mean(log(r)))), num2str(numel(r))}; %#ok<AGROW>
end
lines = [table_lines({'against', 'least', '5th percentile', 'median', ...
                      'geometric mean', 'calls'}, rows), {''}];
familyOfCall = arrayfun(@(c) drawn_family(c), calls, 'UniformOutput', false);
families = sort(unique_stable(familyOfCall));
rows = {};
for f = 1:numel(families)
  mine = calls(strcmp(familyOfCall, families{f}));
  cells = {families{f}, num2str(numel(mine))};
  for c = 1:size(cores, 1)
    r = drawn_ratios(mine, cores{c, 1}, unit);
    if isempty(r)
      cells = [cells, {'', '', ''}]; %#ok<AGROW>
    else
      cells = [cells, {sig3(min(r)), sig3(drawn_quantile(r, 0.5)), ...
                       num2str(sum(r < 1))}]; %#ok<AGROW>
    end
  end
  rows(end + 1, :) = cells; %#ok<AGROW>
end
lines = [lines, table_lines({'family', 'calls', 'least × 0.2.0', 'median × 0.2.0', ...
                             [more ' 0.2.0'], 'least × landed', 'median × landed', ...
                             [more ' landed']}, rows)];
end

function name = drawn_family(call)
forms = {'sparse', 'full'};
name = [call.kind ', ' forms{call.full + 1}];
end

% The other core's time (or count) over this release's, as the benchmark
% prints them.
function r = drawn_ratios(calls, core, unit)
r = [];
for c = calls
  other = c.([core '_' unit]);
  if other > 0 && ~(c.([core '_stopped']) && c.current_stopped)
    r(end + 1) = other / max(c.(['current_' unit]), 1e-9); %#ok<AGROW>
  end
end
end

function x = drawn_quantile(r, q)
r = sort(r);
x = r(1 + floor(q * (numel(r) - 1)));
end

% ---- formatting ---------------------------------------------------------

function lines = table_lines(header, rows)
% A Markdown table; a column empty in every row is left out.
keep = true(1, numel(header));
for c = 1:numel(header)
  keep(c) = any(~cellfun(@isempty, rows(:, c)));
end
lines = {row_line(header(keep)), row_line(repmat({'---'}, 1, sum(keep)))};
for r = 1:size(rows, 1)
  lines{end + 1} = row_line(rows(r, keep)); %#ok<AGROW>
end
end

function line = row_line(cells)
line = ['| ' strjoin(cells, ' | ') ' |'];
line = regexprep(regexprep(line, '\|  \|', '| |'), '\|  \|', '| |');
end

function lines = missing(file)
lines = {sprintf('(Not in this run: no %s.)', file)};
end

function text = sig3(x)
text = significant(x, 3);
end

function text = sig2(x)
text = significant(x, 2);
end

% X to DIGITS significant digits (whole numbers from 1,000 on, with
% commas), trailing zeros after the point dropped.
function text = significant(x, digits)
if ~isfinite(x)
  text = num2str(x);
elseif abs(x) >= 1000
  text = commas(round(x));
elseif x == 0
  text = '0';
else
  decimals = max(0, digits - 1 - floor(log10(abs(x))));
  text = sprintf('%.*f', decimals, x);
  if any(text == '.')
    text = regexprep(regexprep(text, '0+$', ''), '\.$', '');
  end
end
end

function text = ratio_text(r)
if isnan(r)
  text = '';
else
  text = sig3(r);
end
end

function text = commas(x)
text = sprintf('%d', round(x));
negative = text(1) == '-';
digits = text(1 + negative:end);
for i = numel(digits) - 3:-3:1
  digits = [digits(1:i) ',' digits(i + 1:end)];
end
text = [repmat('-', 1, negative) digits];
end

function names = dir_names(dir, pattern)
found = glob(fullfile(dir, pattern));
names = sort(cellfun(@(p) [name_of(p)], found, 'UniformOutput', false));
end

function name = name_of(path)
[~, stem, ext] = fileparts(path);
name = [stem ext];
end

function out = unique_stable(in)
out = {};
for i = 1:numel(in)
  if ~any(strcmp(out, in{i}))
    out{end + 1} = in{i}; %#ok<AGROW>
  end
end
end
