function milp_bench(deadlineSeconds)
%MILP_BENCH zentrova_best beside the mixed-integer program a user would
%   write for the same question, solved by Octave's glpk: x binary,
%   x(seed) = 1, sum(x) = k, and a flow of k-1 units from the seed along
%   arcs between members (each member takes one unit), on the nodes within
%   k-1 arcs of the seed. Random geometric and power-law graphs, hub and
%   median seeds, normal and degree values, k = 3 to 12. glpk is stopped
%   after DEADLINESECONDS (default 20); its value counts when it proved
%   the optimum.
if nargin < 1
  deadlineSeconds = 20;
end
fprintf('%-18s %-6s %-6s %3s %5s %12s %12s %8s %6s\n', 'graph', 'seed', 'values', 'k', ...
        'ball', 'best ms', 'glpk ms', 'ratio', 'same');
rand('state', 1); %#ok<RAND>
randn('state', 1); %#ok<RAND>
graphs = {'random geometric', geometric_graph(1000, sqrt(8 / (pi * 1000))); ...
          'power law', power_law_graph(1000, 2.3)};
ratios = [];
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
        tic;
        [~, value] = zentrova_best(A, values, seeds(s), k, 'Threads', 1);
        bestSeconds = toc;
        [milpValue, milpSeconds, proved, ball] = milp(A, values, seeds(s), k, deadlineSeconds);
        same = '-';
        if proved
          same = 'yes';
          if abs(milpValue - value) > 1e-6 * max(1, abs(value))
            same = 'NO';
          end
          ratios(end + 1) = milpSeconds / bestSeconds; %#ok<AGROW>
        end
        fprintf('%-18s %-6s %-6s %3d %5d %12.3f %12.3f %8.1f %6s\n', graphs{g, 1}, ...
                ifelse(s == 1, 'hub', 'median'), valueKind{1}, k, ball, 1e3 * bestSeconds, ...
                1e3 * milpSeconds, milpSeconds / bestSeconds, same);
      end
    end
  end
end
if ~isempty(ratios)
  fprintf('glpk / zentrova_best over %d proved calls: worst %.2f, median %.1f\n', ...
          numel(ratios), min(ratios), median(ratios));
end
end

function [value, seconds, proved, m] = milp(A, values, seed, k, deadlineSeconds)
near = nodes_within(A, seed, k - 1);
m = numel(near);
if m < k
  value = -Inf; seconds = 0; proved = true;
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
tic;
[~, value, status] = glpk(c, Aall, b, lb, ub, ctype, vartype, -1, param);
seconds = toc;
proved = status == 0 || status == 5;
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

function out = ifelse(condition, a, b)
if condition
  out = a;
else
  out = b;
end
end
