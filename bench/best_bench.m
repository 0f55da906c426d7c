function best_bench(resultsDir, part)
%BEST_BENCH Time zentrova_best beside a bare Zentrova call, then over
%   every node of a graph as the seed, then small calls one by one. With
%   RESULTSDIR, the figures also go into best_pairs.csv and best_seeds.csv
%   there, for bench/performance_page.m, and those of the small calls
%   into best_small_calls.csv. BEST_BENCH(RESULTSDIR, 'small calls') times
%   the small calls alone.
if nargin < 1
  resultsDir = '';
end
if nargin == 2 && strcmp(part, 'small calls')
  small_calls(resultsDir);
  return;
end
pairs = {};
% First the families of host_bench, with values sorted from node 2 on and
% node 1 as the seed, so that the bare call (given an incumbent grown
% greedily beforehand, which is not timed) is within the walk's guarantee:
% what zentrova_best adds is the renumbering, its own greedy group, the
% groups the walk never examines and the mapping back. Its value can be
% higher than the bare call's when the best group is one of those.
fprintf('%-18s %6s %4s %12s %12s %7s %10s %10s\n', 'family', 'n', 'k', 'Zentrova s', ...
        'best s', 'ratio', 'Zentrova', 'best');
rand('state', 3); %#ok<RAND>
for c = [40 4; 60 4; 30 5]'
  [n, k] = deal(c(1), c(2));
  A = double(rand(n) < 3 / (n - 1));
  A = double(triu(A, 1) + triu(A, 1)' > 0);
  pairs(end + 1, :) = report('sparse random', A, k);
end
rand('state', 5); %#ok<RAND>
for c = [1000 6; 10000 5; 10000 6]'
  [n, k] = deal(c(1), c(2));
  pairs(end + 1, :) = report('random geometric', geometric_graph(n, sqrt(8 / (pi * n))), k);
end
n = 2001;
pairs(end + 1, :) = report('star (k = n - 1)', sparse([ones(1, n - 1), 2:n], [2:n, ones(1, n - 1)], 1, n, n), n - 1);
rand('state', 7); %#ok<RAND>
pairs(end + 1, :) = report('lattice with diagonals', lattice_graph(317), 5);

% Every node as the seed, in one call, on a random geometric graph of a
% few thousand nodes (mean degree 8) with values in no order.
fprintf('\n%-18s %6s %4s %12s %14s %12s\n', 'every seed', 'n', 'k', 'total s', ...
        'per seed ms', 'no group');
rand('state', 11); %#ok<RAND>
n = 3000;
A = geometric_graph(n, sqrt(8 / (pi * n)));
values = round(rand(1, n) * 1000) / 8;
seeds = {};
for k = [3 5 6]
  tic;
  [~, value] = zentrova_best(A, values, 1:n, k);
  seconds = toc;
  fprintf('%-18s %6d %4d %12.2f %14.3f %12d\n', 'random geometric', n, k, seconds, ...
          1000 * seconds / n, sum(value == -Inf));
  seeds(end + 1, :) = {'random geometric', n, k, seconds, sum(value == -Inf)};
end
if ~isempty(resultsDir)
  write_rows(fullfile(resultsDir, 'best_pairs.csv'), ...
             {'case', 'n', 'k', 'zentrova_s', 'best_s'}, pairs);
  write_rows(fullfile(resultsDir, 'best_seeds.csv'), ...
             {'case', 'n', 'k', 'total_s', 'no_group'}, seeds);
end
small_calls(resultsDir);
end

% Small calls one at a time, where checking the inputs is most of the
% cost: microseconds per call, the least of five loops of 20,000 calls
% after a warm-up loop.
function small_calls(resultsDir)
A = zeros(6);
A(sub2ind([6 6], [1 1 3 2], [2 3 4 5])) = 1;
A = A + A';
values = (6:-1:1)';
rand('state', 13); %#ok<RAND>
n = 1000;
B = sprand(n, n, 4 / n) > 0;
B = double(B | B');
calls = {
  '6 nodes full; 1 seed; k = 3',             {A, values, 1, 3}
  '6 nodes sparse; 1 seed; k = 3',           {sparse(A), values, 1, 3}
  '1000 nodes sparse; 1 seed; k = 5',        {B, rand(n, 1), 1, 5}
  '6 nodes full; k = 3; ''Threads'' 1',      {A, values, 1, 3, 'Threads', 1}
};
fprintf('\n%-38s %12s\n', 'small call', 'us per call');
rows = cell(size(calls, 1), 2);
for c = 1:size(calls, 1)
  microseconds = 1e6 * seconds_per_call(calls{c, 2}, 20000, 5);
  fprintf('%-38s %12.1f\n', calls{c, 1}, microseconds);
  rows(c, :) = {calls{c, 1}, microseconds};
end
if ~isempty(resultsDir)
  write_rows(fullfile(resultsDir, 'best_small_calls.csv'), {'case', 'us_per_call'}, rows);
end
end

% The least over LOOPS loops of seconds per call of zentrova_best(ARGS{:}),
% each loop COUNT calls.
function seconds = seconds_per_call(args, count, loops)
for i = 1:count
  [members, value] = zentrova_best(args{:}); %#ok<ASGLU>
end
seconds = Inf;
for loop = 1:loops
  tic;
  for i = 1:count
    [members, value] = zentrova_best(args{:}); %#ok<ASGLU>
  end
  seconds = min(seconds, toc / count);
end
end

function row = report(name, A, k)
n = size(A, 1);
values = round(rand(1, n) * 1000) / 8;
values(2:end) = sort(values(2:end), 'descend');
[incumbent, value] = greedy_grow(A, values, k);
bare = time_per_call(@() Zentrova(n, k, values, A, incumbent, value));
seeded = time_per_call(@() zentrova_best(A, values, 1, k));
best = Zentrova(n, k, values, A, incumbent, value);
[~, bestValue] = zentrova_best(A, values, 1, k);
assert(bestValue >= best, '%s: zentrova_best found less than the bare call', name);
fprintf('%-18s %6d %4d %12.6f %12.6f %7.1f %10.3f %10.3f\n', name, n, k, bare, seeded, ...
        seeded / bare, best, bestValue);
row = {name, n, k, bare, seeded};
end

% Seconds per call of FN, repeated for at least a fifth of a second.
function seconds = time_per_call(fn)
repeats = 0;
tic;
while toc < 0.2 || repeats == 0
  fn();
  repeats = repeats + 1;
end
seconds = toc / repeats;
end
