function speed_chart(jsonFile, pngFile)
%SPEED_CHART Time per call of each form of the search against n, on log
%   scales, from the Google Benchmark JSON that "make bench" writes
%   (build-bench/bench.json), drawn into PNGFILE with gnuplot.
%   Random geometric graphs with a greedy incumbent are joined by lines
%   (k = 5 solid, k = 6 dashed); every other family is a point. A form
%   that would take more than a minute was not run: its mark sits on the
%   "> 1 min" line.
runs = read_runs(jsonFile);
forms = {'literal', 'runByRun', 'v020', 'skipping'};
names = {'literal walk', 'run by run (0.1.0)', 'skipping, 0.2.0', ...
         'skipping, this release'};
colours = [0.80 0.15 0.15; 0.15 0.35 0.80; 0.55 0.55 0.55; 0.10 0.60 0.25];
marks = {'x', 'o', 'd', 's'};
notRun = 60e3;

warning('off', 'Octave:gnuplot-graphics');  % no other toolkit draws without a display
graphics_toolkit('gnuplot');
figure('visible', 'off', 'position', [0 0 900 560]);
axes('xscale', 'log', 'yscale', 'log', 'fontsize', 11);
hold on;
handles = zeros(1, numel(forms));
for f = 1:numel(forms)
  mine = runs(strcmp({runs.form}, forms{f}));
  handles(f) = loglog([mine.n], [mine.ms], marks{f}, 'color', colours(f, :), ...
                      'markersize', 7, 'linewidth', 1.5);
  if f == numel(forms)
    set(handles(f), 'markerfacecolor', colours(f, :));  % the current form filled
  end
  for k = [5 6]
    styles = {'-', '--'};
    line = runs_of(runs, 'random geometric', k, 'greedy', forms{f});
    cases = runs_of(runs, 'random geometric', k, 'greedy', 'skipping');
    plot([line.n], [line.ms], styles{k - 4}, 'color', colours(f, :), 'linewidth', 1.5);
    missing = setdiff([cases.n], [line.n]);
    plot(missing, notRun * ones(size(missing)), '^', 'color', colours(f, :), ...
         'markersize', 7, 'linewidth', 1.5);
  end
end
plot([100 2e4], [notRun notRun], ':', 'color', [0.4 0.4 0.4]);
text(90, notRun * 1.8, '> 1 min: not run', 'fontsize', 10, 'color', [0.3 0.3 0.3]);
xlim([80 2e4]);
ylim([1e-4 3e5]);
grid on;
xlabel('n (nodes)');
ylabel('time per call (ms)');
title('Time per call on the benchmark families of make bench', 'fontsize', 12);
legend(handles, names, 'location', 'southeast');
print(pngFile, '-dpng', '-r100');
printf('wrote %s from %d runs\n', pngFile, numel(runs));
end

function runs = read_runs(jsonFile)
% One record per benchmark: form, family, n, k, incumbent and ms per call,
% from names of the form "form/family/n=N/k=K[/greedy]".
data = jsondecode(fileread(jsonFile));
entries = data.benchmarks;
if ~iscell(entries)
  entries = num2cell(entries);
end
runs = struct('form', {}, 'family', {}, 'n', {}, 'k', {}, 'incumbent', {}, 'ms', {});
for i = 1:numel(entries)
  e = entries{i};
  parts = strsplit(e.name, '/');
  incumbent = '-Inf';
  if numel(parts) > 4 && strcmp(parts{5}, 'greedy')
    incumbent = 'greedy';
  end
  runs(end + 1) = struct('form', parts{1}, 'family', parts{2}, ...
                         'n', sscanf(parts{3}, 'n=%d'), 'k', sscanf(parts{4}, 'k=%d'), ...
                         'incumbent', incumbent, 'ms', e.real_time * unit_ms(e.time_unit));
end
end

function selected = runs_of(runs, family, k, incumbent, form)
keep = strcmp({runs.family}, family) & [runs.k] == k & ...
       strcmp({runs.incumbent}, incumbent) & strcmp({runs.form}, form);
selected = runs(keep);
[~, order] = sort([selected.n]);
selected = selected(order);
end

function factor = unit_ms(unit)
factor = struct('ns', 1e-6, 'us', 1e-3, 'ms', 1, 's', 1e3).(unit);
end
