function milp_bench(deadlineSeconds, arcsDir, resultsDir, only)
%MILP_BENCH zentrova_best beside the mixed-integer program a user would
%   write for the same question, solved by Octave's glpk: x binary,
%   x(seed) = 1, sum(x) = k, and a flow of k-1 units from the seed along
%   arcs between members (each member takes one unit), on the nodes within
%   k-1 arcs of the seed. glpk is stopped after DEADLINESECONDS (default
%   20); its value counts when it proved the optimum. Only glpk's solve is
%   timed, not the building of its program. A call of either that is short
%   is timed as the least of up to five runs.
%
%   MILP_BENCH(DEADLINESECONDS): random geometric and power-law graphs,
%   hub and median seeds, normal and degree values, k = 3 to 12.
%
%   MILP_BENCH(DEADLINESECONDS, ARCSDIR, RESULTSDIR, ONLY): the real
%   networks whose arcs zentrova_best_group_bench --arcs=ARCSDIR wrote (the
%   city distances, the drug users, the internet routes, the thesaurus,
%   directed, the word ladder and the gene network); from each the hub
%   (highest out-degree, the first of equals), the node of median
%   out-degree and 3 random nodes with out-arcs as seeds; random scores
%   (rand), degree and normal (randn) values; k = 3, 5, 8, 10, 12, and 15
%   and 20 from the hub and median seeds of the three smaller networks. A
%   network whose file is missing is left out. With RESULTSDIR, a row per
%   call goes into milp_calls.csv there, for bench/performance_page.m; with
%   ONLY, only the networks whose name holds it.
if nargin < 1
  deadlineSeconds = 20;
end
warm_up();
print_header();
if nargin < 2
  calls = synthetic_graphs(deadlineSeconds);
else
  if nargin < 3
    resultsDir = '';
  end
  if nargin < 4
    only = '';
  end
  calls = real_networks(deadlineSeconds, arcsDir, only);
  if ~isempty(resultsDir)
    write_calls(fullfile(resultsDir, 'milp_calls.csv'), calls);
  end
end
fprintf('\n%s\n', strjoin(milp_summary(calls), "\n"));
end

function calls = synthetic_graphs(deadlineSeconds)
rand('state', 1); %#ok<RAND>
randn('state', 1); %#ok<RAND>
graphs = {'random geometric', geometric_graph(1000, sqrt(8 / (pi * 1000))); ...
          'power law', power_law_graph(1000, 2.3)};
calls = no_calls();
for g = 1:size(graphs, 1)
  A = graphs{g, 2} > 0;
  n = size(A, 1);
  degree = full(sum(A, 1));
  [~, byDegree] = sort(degree);
  seeds = [byDegree(end), byDegree(round(n / 2))];
  for valueKind = {'normal', 'degree'}
    if strcmp(valueKind{1}, 'normal')
      values = randn(1, n);
    else
      values = degree;
    end
    for s = 1:2
      for k = [3 5 8 10 12]
        calls = measured(calls, A, values, seeds(s), k, deadlineSeconds, graphs{g, 1}, ...
                         ifelse(s == 1, 'hub', 'median'), valueKind{1});
      end
    end
  end
end
end

function calls = real_networks(deadlineSeconds, arcsDir, only)
names = {'city distances', 'drug users', 'internet routes', 'thesaurus', 'word ladder', ...
         'gene network'};
wider = {'city distances', 'drug users', 'internet routes'};
calls = no_calls();
for g = 1:numel(names)
  if ~isempty(only) && isempty(strfind(names{g}, only))
    continue;
  end
  file = fullfile(arcsDir, [strrep(names{g}, ' ', '_') '.arcs']);
  if exist(file, 'file') ~= 2
    fprintf('%s: no %s, left out\n', names{g}, file);
    continue;
  end
  A = read_arcs(file);
  n = size(A, 1);
  % Each network draws from its own state, so that a run of one network
  % makes the same calls as the full run.
  rand('state', g); %#ok<RAND>
  randn('state', g); %#ok<RAND>
  degree = full(sum(A, 1));
  valueSets = {'scores', rand(1, n); 'degree', degree; 'normal', randn(1, n)};
  [seeds, seedNames] = real_seeds(degree);
  for s = 1:numel(seeds)
    ks = [3 5 8 10 12];
    if any(strcmp(names{g}, wider)) && s <= 2
      ks = [ks 15 20]; %#ok<AGROW>
    end
    for v = 1:size(valueSets, 1)
      for k = ks
        calls = measured(calls, A, valueSets{v, 2}, seeds(s), k, deadlineSeconds, names{g}, ...
                         seedNames{s}, valueSets{v, 1});
      end
    end
  end
end
end

% The hub (the first of the highest out-degree), the node in the middle of
% the stable order by out-degree, and 3 distinct random nodes with out-arcs.
function [seeds, seedNames] = real_seeds(degree)
n = numel(degree);
[~, hub] = max(degree);
[~, byDegree] = sort(degree);
withArcs = find(degree > 0);
drawn = withArcs(randperm(numel(withArcs), 3));
seeds = [hub, byDegree(floor(n / 2) + 1), drawn];
seedNames = [{'hub', 'median'}, arrayfun(@(v) sprintf('random %d', v), drawn, ...
                                         'UniformOutput', false)];
end

% The arcs file of zentrova_best_group_bench --arcs: "n arcs", then "tail
% head" lines, nodes from 1; A(head, tail) is the arc.
function A = read_arcs(file)
fid = fopen(file, 'r');
numbers = fscanf(fid, '%d');
fclose(fid);
n = numbers(1);
arcs = reshape(numbers(3:end), 2, []);
if size(arcs, 2) ~= numbers(2)
  error('milp_bench:badArcs', '%s: %d arcs listed, %d read', file, numbers(2), size(arcs, 2));
end
A = sparse(arcs(2, :), arcs(1, :), true, n, n);
end

% One call of each: the times, both values, whether glpk proved its
% optimum and whether the two values agree: exactly with whole-number
% values, otherwise within the rounding of two sums of k terms. With
% fewer than k nodes within k-1 arcs of the seed there is no group, and
% glpk is not called: zentrova_best's value must be -Inf.
function call = measure(A, values, seed, k, deadlineSeconds)
[bestSeconds, members, value] = least_time(@() zentrova_best(A, values, seed, k, 'Threads', 1));
[milpMembers, milpSeconds, proved, ball] = milp(A, values, seed, k, deadlineSeconds);
milpValue = group_value(values, milpMembers);
same = '-';
if ball < k
  same = ifelse(value == -Inf, 'yes', 'NO');
elseif proved
  if all(values == round(values))
    agree = milpValue == value;
  else
    magnitude = max(sum(abs(values(members(isfinite(members))))), ...
                    sum(abs(values(milpMembers))));
    agree = milpValue == value || abs(milpValue - value) <= k * eps * magnitude;
  end
  same = ifelse(agree, 'yes', 'NO');
end
call = struct('network', '', 'seed', '', 'values', '', 'k', k, 'ball', ball, ...
              'best_ms', 1e3 * bestSeconds, 'glpk_ms', 1e3 * milpSeconds, ...
              'proved', proved, 'same', same, 'best_value', value, ...
              'glpk_value', milpValue, 'deadline_s', deadlineSeconds);
end

% The sum of the members' values in ascending node order, as zentrova_best
% adds them; -Inf for no group.
function value = group_value(values, members)
if isempty(members)
  value = -Inf;
else
  value = sum(values(sort(members)));
end
end

function call = labelled(call, network, seed, values)
call.network = network;
call.seed = seed;
call.values = values;
end

function calls = no_calls()
calls = struct('network', {}, 'seed', {}, 'values', {}, 'k', {}, 'ball', {}, 'best_ms', {}, ...
               'glpk_ms', {}, 'proved', {}, 'same', {}, 'best_value', {}, 'glpk_value', {}, ...
               'deadline_s', {});
end

% One small call of each before any is timed, so that no timed call pays
% for loading zentrova_best's module or glpk's: a run of one network times
% its first call as the full run does.
function warm_up()
zentrova_best(sparse([0 1; 1 0]) > 0, [1 2], 1, 2, 'Threads', 1);
glpk(1, 1, 1, 1, 1, 'U', 'I', -1);
end

function print_header()
fprintf('%-18s %-12s %-6s %3s %5s %12s %12s %8s %6s\n', 'network', 'seed', 'values', 'k', ...
        'ball', 'best ms', 'glpk ms', 'ratio', 'same');
end

function print_call(c)
if c.ball < c.k
  glpkText = sprintf('%12s', 'no group');
  ratioText = sprintf('%8s', '-');
elseif c.proved
  glpkText = sprintf('%12.3f', c.glpk_ms);
  ratioText = sprintf('%8.1f', c.glpk_ms / c.best_ms);
else
  glpkText = sprintf('%12s', sprintf('> %.0f', 1e3 * c.deadline_s));
  ratioText = sprintf('%8s', '-');
end
fprintf('%-18s %-12s %-6s %3d %5d %12.3f %s %s %6s\n', c.network, c.seed, c.values, c.k, ...
        c.ball, c.best_ms, glpkText, ratioText, c.same);
fflush(stdout);
end

function write_calls(file, calls)
header = fieldnames(calls)';
rows = cell(numel(calls), numel(header));
for i = 1:numel(calls)
  rows(i, :) = struct2cell(calls(i))';
end
rows(:, strcmp(header, 'proved')) = num2cell(double([calls.proved]'));
write_rows(file, header, rows);
end

function [members, seconds, proved, m] = milp(A, values, seed, k, deadlineSeconds)
near = nodes_within(A, seed, k - 1);
m = numel(near);
members = [];
if m < k
  seconds = NaN; proved = false;
  return;
end
local = A(near, near);
[to, from] = find(local);  % arc from -> to
e = numel(from);
s = find(near == seed);
% Variables: x (m binaries), then the flow on each arc (e, continuous).
c = [values(near)'; zeros(e, 1)];
inflow = sparse(to, 1:e, 1, m, e) - sparse(from, 1:e, 1, m, e);
others = setdiff(1:m, s);
Aeq = [sparse(1, s, 1, 1, m + e); sparse(ones(1, m)), sparse(1, e); ...
       -speye(m)(others, :), inflow(others, :)];
beq = [1; k; zeros(numel(others), 1)];
capacity = [-(k - 1) * sparse(1:e, from, 1, e, m), speye(e); ...
            -(k - 1) * sparse(1:e, to, 1, e, m), speye(e)];
Aall = [Aeq; capacity];
b = [beq; zeros(2 * e, 1)];
ctype = [repmat('S', 1, numel(beq)), repmat('U', 1, 2 * e)];
vartype = [repmat('I', 1, m), repmat('C', 1, e)];
lb = zeros(m + e, 1);
ub = [ones(m, 1); (k - 1) * ones(e, 1)];
param.msglev = 0;
param.tmlim = 1000 * deadlineSeconds;
[seconds, x, ~, errnum, extra] = least_time(@() glpk(c, Aall, b, lb, ub, ctype, vartype, -1, ...
                                                     param));
% errnum 0 and status 5 (GLP_OPT): the optimum, proved.
proved = errnum == 0 && extra.status == 5;
if proved
  members = near(x(1:m) > 0.5);
end
end

% The least time of up to five runs of F, and the outputs of the first:
% a short run is run again while the runs so far took under 50 ms in all,
% so that neither solver's time holds the host's one-off costs (caches,
% the first touch of its arrays), and a long run is timed once. The same
% rule for both solvers.
function [seconds, varargout] = least_time(f)
outputs = max(nargout - 1, 1);
first = cell(1, outputs);
tic;
[first{:}] = f();
seconds = toc;
spent = seconds;
again = cell(1, outputs);
for run = 2:5
  if spent >= 0.05
    break;
  end
  tic;
  [again{:}] = f();
  lasted = toc;
  seconds = min(seconds, lasted);
  spent = spent + lasted;
end
varargout = first(1:nargout - 1);
end

function near = nodes_within(A, seed, hops)
reached = false(size(A, 1), 1);
reached(seed) = true;
frontier = seed;
for hop = 1:hops
  next = find(any(A(:, frontier), 2) & ~reached);
  if isempty(next)
    break;
  end
  reached(next) = true;
  frontier = next;
end
near = find(reached)';
end

% Chung-Lu: i and j joined with probability min(1, w_i w_j / sum(w)).
function A = power_law_graph(n, exponent)
w = (1:n) .^ (-1 / (exponent - 1));
w = w * 6 * n / sum(w);
P = min(1, (w' * w) / sum(w));
A = triu(rand(n) < P, 1);
A = sparse(A | A');
end

% CALLS with one more call measured, labelled and printed.
function calls = measured(calls, A, values, seed, k, deadlineSeconds, graph, seedName, valueName)
call = labelled(measure(A, values, seed, k, deadlineSeconds), graph, seedName, valueName);
print_call(call);
calls(end + 1) = call;
end
