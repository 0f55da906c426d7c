function cases = test_best()
%TEST_BEST zentrova_best against a search of every group on small random
%   graphs, the batch form against one call per seed, graph objects, and
%   every refused input.
cases = {@integer_values_match_every_group_searched, ...
         @real_values_match_every_group_searched, @batch_matches_one_call_per_seed, ...
         @graph_objects_match_their_matrices, @refused_inputs};
end

% Values from -3 to 3, so that many groups tie and sums are exact.
function integer_values_match_every_group_searched()
restorePath = toolbox_on_path(); %#ok<NASGU>
rand('state', 16); %#ok<RAND>
for trial = 1:128
  [A, arcs, n] = random_graph(trial);
  values = floor(rand(1, n) * 7) - 3;
  check_every_seed_and_k(A, arcs, values, 0);
end
end

% Real values: the group found is connected and its sum is the largest up
% to rounding (ties are then rare, so a wrong group would show).
function real_values_match_every_group_searched()
restorePath = toolbox_on_path(); %#ok<NASGU>
rand('state', 61); %#ok<RAND>
randn('state', 61); %#ok<RAND>
for trial = 1:64
  [A, arcs, n] = random_graph(trial);
  values = randn(n, 1) * 10;
  check_every_seed_and_k(A, arcs, values, 1e-12);
end
end

function batch_matches_one_call_per_seed()
restorePath = toolbox_on_path(); %#ok<NASGU>
rand('state', 7); %#ok<RAND>
n = 40;
arcs = sprand(n, n, 0.06) > 0;
arcs = arcs | arcs';
arcs(:, 40) = false;  % node 40 reaches no one
values = floor(rand(1, n) * 10);
seeds = [40, 1:n, 3, 3]';
for k = [1 2 3 5 n - 1 n]
  [members, value] = zentrova_best(arcs, values, seeds, k);
  assert(isequal(size(members), [numel(seeds), k]) && isequal(size(value), [numel(seeds), 1]));
  for s = 1:numel(seeds)
    [oneMembers, oneValue] = zentrova_best(arcs, values, seeds(s), k);
    assert(isequaln(members(s, :), oneMembers) && isequal(value(s), oneValue), ...
           'k = %d, seed %d: the batch row differs from one call', k, seeds(s));
  end
  assert(k == 1 || (all(isnan(members(1, :))) && value(1) == -Inf));
end
[members, value] = zentrova_best(arcs, values, zeros(1, 0), 3);
assert(isequal(size(members), [0 3]) && isequal(size(value), [0 1]));
end

% MATLAB's graph and digraph, or in Octave, which has neither, the
% stand-ins in graph_objects, whose adjacency is MATLAB's: a digraph read
% the wrong way round shows.
function graph_objects_match_their_matrices()
restorePath = toolbox_on_path(); %#ok<NASGU>
if exist('OCTAVE_VERSION', 'builtin')
  addpath(fullfile(fileparts(mfilename('fullpath')), 'graph_objects'));
end
% A path 1 -> 2 -> 3 -> 4, and node 5 -> 1: seed 1 reaches 2, 3, 4 only.
G = digraph([1 2 3 5], [2 3 4 1], ones(1, 4), 5);
[members, value] = zentrova_best(G, [1 2 3 4 50], 1, 3);
assert(isequal(members, [1 2 3]) && value == 6);
[members, value] = zentrova_best(G, [1 2 3 4 50], 5, 2);
assert(isequal(members, [1 5]) && value == 51);
rand('state', 5); %#ok<RAND>
for trial = 1:20
  n = 9;
  [s, t] = find(rand(n) < 0.25);
  values = floor(rand(1, n) * 5);
  directed = sparse(t, s, 1, n, n);
  weights = ones(size(s));
  for k = 1:n
    assert_same_answers(digraph(s, t, weights, n), directed, values, k);
    assert_same_answers(graph(s, t, weights, n), directed + directed', values, k);
  end
end
end

function assert_same_answers(object, matrix, values, k)
seeds = 1:numel(values);
[objectMembers, objectValue] = zentrova_best(object, values, seeds, k);
[members, value] = zentrova_best(matrix, values, seeds, k);
assert(isequaln(objectMembers, members) && isequal(objectValue, value), ...
       'k = %d: the %s and its matrix give different groups', k, class(object));
end

function refused_inputs()
restorePath = toolbox_on_path(); %#ok<NASGU>
A = [0 1 1; 1 0 0; 1 0 0];
v = [3 2 1];
calls = {
  {A, v, 1},                      'Zentrova:notEnoughInputs'
  {'abc', v, 1, 2},               'Zentrova:wrongType'
  {single(A), v, 1, 2},           'Zentrova:wrongType'
  {A + 1i, v, 1, 2},              'Zentrova:wrongType'
  {{A}, v, 1, 2},                 'Zentrova:wrongType'
  {int8(A), v, 1, 2},             'Zentrova:wrongType'
  {A(:, 1:2), v, 1, 2},           'Zentrova:wrongSize'
  {ones(3, 3, 3), v, 1, 2},       'Zentrova:wrongSize'
  {A, [3 2], 1, 2},               'Zentrova:wrongSize'
  {A, [v 0], 1, 2},               'Zentrova:wrongSize'
  {A, int32(v), 1, 2},            'Zentrova:wrongType'
  {A, v > 1, 1, 2},               'Zentrova:wrongType'
  {A, v + 1i, 1, 2},              'Zentrova:wrongType'
  {A, 'abc', 1, 2},               'Zentrova:wrongType'
  {A, [3 NaN 1], 1, 2},           'Zentrova:badValues'
  {A, [3 Inf 1], 1, 2},           'Zentrova:badValues'
  {A, [3 2 -Inf], 1, 2},          'Zentrova:badValues'
  {A, v, 0, 2},                   'Zentrova:badNodeNumber'
  {A, v, 4, 2},                   'Zentrova:badNodeNumber'
  {A, v, [1 1.5], 2},             'Zentrova:badNodeNumber'
  {A, v, NaN, 2},                 'Zentrova:badNodeNumber'
  {A, v, -Inf, 2},                'Zentrova:badNodeNumber'
  {A, v, true, 2},                'Zentrova:wrongType'
  {A, v, '1', 2},                 'Zentrova:wrongType'
  {A, v, 1 + 1i, 2},              'Zentrova:wrongType'
  {A, v, 1, [2 2]},               'Zentrova:notScalar'
  {A, v, 1, []},                  'Zentrova:notScalar'
  {A, v, 1, 0},                   'Zentrova:outOfRange'
  {A, v, 1, -1},                  'Zentrova:outOfRange'
  {A, v, 1, 2.5},                 'Zentrova:outOfRange'
  {A, v, 1, NaN},                 'Zentrova:outOfRange'
  {A, v, 1, Inf},                 'Zentrova:outOfRange'
  {A, v, 1, 4},                   'Zentrova:kTooLarge'
  {A, v, 1, true},                'Zentrova:wrongType'
  {A, v, 1, '2'},                 'Zentrova:wrongType'
};
for c = 1:size(calls, 1)
  args = calls{c, 1};
  expect_error(calls{c, 2}, @() zentrova_best(args{:}));
end
% What is accepted beside plain doubles: single values, integer seeds and
% k, sparse and logical graphs, negative and NaN entries as no arcs.
[members, value] = zentrova_best(sparse([0 -1 NaN; 1 0 0; 1 0 0] > 0), single(v), int8(1), uint16(2));
assert(isequal(members, [1 2]) && value == 5 && isa(value, 'double'));
end

% --- Helpers --------------------------------------------------------------

% Puts the toolbox folder (zentrova_best) behind the built module; the
% returned object puts the path back.
function restore = toolbox_on_path()
previousPath = addpath(fileparts(fileparts(mfilename('fullpath'))), '-end');
restore = onCleanup(@() path(previousPath));
end

% Graph TRIAL of the random series: 1 to 8 nodes, sparse to dense,
% directed or symmetric, as full double (with negative and NaN entries,
% which are no arcs), logical or sparse; ARCS holds A > 0.
function [A, arcs, n] = random_graph(trial)
n = 1 + mod(trial, 8);
densities = [0.15 0.3 0.5 0.8];
arcs = rand(n) < densities(1 + mod(floor(trial / 8), 4));
if mod(floor(trial / 32), 2) == 0
  arcs = arcs | arcs';
end
switch mod(trial, 3)
  case 0
    A = double(arcs) .* (1 + rand(n));
    A(~arcs & rand(n) < 0.3) = -1;
    A(~arcs & rand(n) < 0.1) = NaN;
  case 1
    A = arcs;
  case 2
    A = sparse(double(arcs));
end
end

function check_every_seed_and_k(A, arcs, values, tolerance)
n = size(arcs, 1);
for seed = 1:n
  best = best_sum_by_size(arcs, values, seed);
  for k = 1:n
    [members, value] = zentrova_best(A, values, seed, k);
    where = sprintf('n = %d, seed %d, k = %d', n, seed, k);
    if best(k) == -Inf
      assert(all(isnan(members)) && value == -Inf, '%s: a group where none is', where);
      continue;
    end
    assert(isequal(size(members), [1 k]) && all(diff(members) > 0) && any(members == seed), ...
           '%s: not k ascending nodes with the seed', where);
    assert(is_connected(arcs, members, seed), '%s: the group is not connected', where);
    assert(value == sum(values(members)), '%s: the value is not the group''s sum', where);
    assert(abs(value - best(k)) <= tolerance * sum(abs(values)), ...
           '%s: value %.17g, best %.17g', where, value, best(k));
  end
end
end

% BEST(k): the largest sum over the connected groups of k nodes with SEED,
% or -Inf; every group containing SEED is tried.
function best = best_sum_by_size(arcs, values, seed)
n = size(arcs, 1);
others = setdiff(1:n, seed);
best = -Inf(1, n);
for mask = 0:2^(n - 1) - 1
  group = sort([seed, others(bitand(mask, 2.^(0:n - 2)) > 0)]);
  if is_connected(arcs, group, seed)
    k = numel(group);
    best(k) = max(best(k), sum(values(group)));
  end
end
end

% Every member of GROUP is reached from SEED along arcs between members:
% the walks of at most k-1 arcs inside GROUP, counted by a matrix power.
function connected = is_connected(arcs, group, seed)
inside = double(full(arcs(group, group)));
walks = (eye(numel(group)) + inside)^(numel(group) - 1);
connected = all(walks(:, group == seed) > 0);
end
