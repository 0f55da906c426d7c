function cases = test_best()
%TEST_BEST zentrova_best against a search of every group on small random
%   graphs, the batch form against one call per seed, graph objects, and
%   every refused input.
cases = {@integer_values_match_every_group_searched, ...
         @real_values_match_every_group_searched, @batch_matches_one_call_per_seed, ...
         @graph_objects_match_their_matrices, @node_names_as_seeds, ...
         @graph_standins_as_documented, @numeric_masks_read_as_positive_entries, ...
         @refused_inputs, @first_fault_reported_with_its_message};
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
% stand-ins in graph_objects: every edge is an arc, or with 'Weights' the
% edges of weight > 0, parallel edges included; a digraph read the wrong
% way round shows.
function graph_objects_match_their_matrices()
restorePath = graph_objects_on_path(); %#ok<NASGU>
% A path 1 -> 2 -> 3 -> 4, and node 5 -> 1: seed 1 reaches 2, 3, 4 only.
G = digraph([1 2 3 5], [2 3 4 1], ones(1, 4), 5);
[members, value] = zentrova_best(G, [1 2 3 4 50], 1, 3);
assert(isequal(members, [1 2 3]) && value == 6);
[members, value] = zentrova_best(G, [1 2 3 4 50], 5, 2);
assert(isequal(members, [1 5]) && value == 51);
rand('state', 5); %#ok<RAND>
n = 9;
for trial = 1:20
  [s, t] = find(rand(n) < 0.25);
  twice = rand(size(s)) < 0.3;  % parallel edges, as a multigraph has them
  s = [s; s(twice)];
  t = [t; t(twice)];
  w = floor(rand(size(s)) * 4) - 1;  % -1 to 2, zero included
  values = floor(rand(1, n) * 5);
  every = sparse(t, s, 1, n, n) > 0;  % the arc m -> v at (v, m)
  weighty = sparse(t(w > 0), s(w > 0), 1, n, n) > 0;
  for k = 1:n
    assert_same_answers(digraph(s, t, w, n), {}, every, values, k);
    assert_same_answers(digraph(s, t, w, n), {'Weights', true}, weighty, values, k);
    assert_same_answers(graph(s, t, w, n), {}, every | every', values, k);
    assert_same_answers(graph(s, t, w, n), {'Weights', true}, weighty | weighty', values, k);
  end
end
% graph(W) makes an edge of every nonzero entry; 'Weights' reads W > 0.
W = [0 5 -1; 5 0 0; -1 0 0];
assert(isequal(zentrova_best(graph(W), [1 1 9], 1, 2), [1 3]));
assert(isequal(zentrova_best(graph(W), [1 1 9], 1, 2, 'Weights', true), [1 2]));
assert(isequal(zentrova_best(W, [1 1 9], 1, 2), [1 2]));
% Without weights every edge weighs 1, with the option or without.
G = graph([1 1], [2 3]);
assert(isequal(zentrova_best(G, [1 1 9], 1, 2, 'Weights', true), [1 3]));
end

function assert_same_answers(object, options, matrix, values, k)
seeds = 1:numel(values);
[objectMembers, objectValue] = zentrova_best(object, values, seeds, k, options{:});
[members, value] = zentrova_best(matrix, values, seeds, k);
assert(isequaln(objectMembers, members) && isequal(objectValue, value), ...
       'k = %d: the %s and its matrix give different groups', k, class(object));
end

% Seeds as names, through findnode; the members stay node numbers.
function node_names_as_seeds()
restorePath = graph_objects_on_path(); %#ok<NASGU>
G = graph({'TP53' 'TP53' 'MDM2'}, {'MDM2' 'ATM' 'CHEK2'});
values = [4 3 2 1];
members = zentrova_best(G, values, 'TP53', 3);
assert(isequal(members, [1 2 3]) && isequal(G.Nodes.Name(members), {'TP53'; 'MDM2'; 'ATM'}));
[expected, expectedValue] = zentrova_best(G, values, [3; 4; 3], 2);
names = {{'ATM', 'CHEK2', 'ATM'}, {'ATM'; 'CHEK2'; 'ATM'}};
if ~exist('OCTAVE_VERSION', 'builtin')
  names{end + 1} = string(names{1});  % Octave 7 has no strings
end
for f = 1:numel(names)
  [members, value] = zentrova_best(G, values, names{f}, 2);
  assert(isequal(members, expected) && isequal(value, expectedValue), 'seed form %d', f);
end
[members, value] = zentrova_best(G, values, cell(0, 1), 2);
assert(isequal(size(members), [0 2]) && isempty(value));
assert(isequal(zentrova_best(digraph({'a' 'b'}, {'b' 'c'}), [1 2 3], 'b', 2), [2 3]));
calls = {
  {G, values, 'BRCA1', 2},                'Zentrova:badNodeNumber', '"BRCA1"'
  {G, values, {'TP53', 'BRCA2'}, 2},      'Zentrova:badNodeNumber', '"BRCA2"'
  {G, values, 'tp53', 2},                 'Zentrova:badNodeNumber', '"tp53"'
  {G, values, '', 2},                     'Zentrova:badNodeNumber', '""'
  {graph([1 2], [2 3]), [1 2 3], 'A', 2}, 'Zentrova:badNodeNumber', 'no names'
  {sparse(4, 4), values, 'TP53', 2},      'Zentrova:wrongType', 'node numbers'
  {G, values, {'TP53', 1}, 2},            'Zentrova:wrongType', 'node names'
  {G, values, ['TP53'; 'MDM2'], 2},       'Zentrova:wrongType', 'node names'
};
for c = 1:size(calls, 1)
  args = calls{c, 1};
  expect_error(calls{c, 2}, @() zentrova_best(args{:}), calls{c, 3});
end
end

% The stand-ins give what MathWorks' pages give for the same calls (in
% MATLAB the same lines check MATLAB's own classes).
function graph_standins_as_documented()
restorePath = graph_objects_on_path(); %#ok<NASGU>
G = graph({'AA' 'AA' 'AA' 'AB' 'AC' 'BB'}, {'BA' 'BB' 'BC' 'BA' 'AB' 'BC'});
assert(isequal(findnode(G, {'AB' 'BC'}), [5; 4]) && findnode(G, 'ZZ') == 0);
G = graph({'a' 'a' 'b' 'b' 'c' 'c'}, {'b' 'c' 'd' 'e' 'f' 'g'});
[s, t] = findedge(G);
assert(isequal([s, t], [1 2; 1 3; 2 4; 2 5; 3 6; 3 7]) && numnodes(G) == 7);
assert(isequal(G.Nodes.Name, {'a'; 'b'; 'c'; 'd'; 'e'; 'f'; 'g'}));
G = graph([1 1 2 2 2 3 3 3], [2 3 3 4 5 6 7 5]);  % edges sorted by end nodes
[s, t] = findedge(G);
assert(isequal([s, t], [1 2; 1 3; 2 3; 2 4; 2 5; 3 5; 3 6; 3 7]) && numnodes(G) == 7);
assert(~any(strcmp('Weight', G.Edges.Properties.VariableNames)));
assert(~any(strcmp('Name', G.Nodes.Properties.VariableNames)));
G = graph([1 1 2 3], [2 3 3 4], [10 20 30 40]);
assert(isequal(G.Edges.Weight, [10; 20; 30; 40]));
G = graph([2 1], [1 2], [-1 3], 5);  % a multigraph, on 5 nodes
[s, t] = findedge(G);
assert(isequal([s, t], [1 2; 1 2]) && isequal(G.Edges.Weight, [-1; 3]) && numnodes(G) == 5);
G = digraph([3 1], [1 2], [7 8], {'x', 'y', 'z'});
[s, t] = findedge(G);
assert(isequal([s, t], [1 2; 3 1]) && isequal(G.Edges.Weight, [8; 7]) && numnodes(G) == 3);
assert(isequal(findnode(G, {'z'; 'x'}), [3; 1]));
G = graph([0 5 -1; 5 0 0; -1 0 0]);  % an edge per nonzero entry, of its weight
[s, t] = findedge(G);
assert(isequal([s, t], [1 2; 1 3]) && isequal(G.Edges.Weight, [5; -1]));
G = digraph([0 2; 0 0], {'from', 'to'});  % A(s, t) is the edge s -> t
[s, t] = findedge(G);
assert(isequal([s, t], [1 2]) && isequal(G.Edges.Weight, 2) && findnode(G, 'to') == 2);
end

% Every real numeric class and logical, full or sparse, is read as A > 0:
% the negative entry A(1, 3) is no arc, so node 3 reaches no one.
function numeric_masks_read_as_positive_entries()
restorePath = toolbox_on_path(); %#ok<NASGU>
A = [0 1 -1 0; 1 0 0 2; 0 0 0 0; 0 2 0 0];
values = [4 3 2 1];
[expected, expectedValue] = zentrova_best(double(A > 0), values, 1:4, 2);
assert(all(isnan(expected(3, :))));
forms = {single(A), int8(A), uint8(A), int16(A), uint16(A), int32(A), uint32(A), ...
         int64(A), uint64(A), A > 0, sparse(A), sparse(A > 0)};
for f = 1:numel(forms)
  [members, value] = zentrova_best(forms{f}, values, 1:4, 2);
  assert(isequaln(members, expected) && isequal(value, expectedValue), ...
         'a %s mask gives other groups', class(forms{f}));
end
end

function refused_inputs()
restorePath = toolbox_on_path(); %#ok<NASGU>
A = [0 1 1; 1 0 0; 1 0 0];
v = [3 2 1];
calls = {
  {A, v, 1},                      'Zentrova:notEnoughInputs'
  {'abc', v, 1, 2},               'Zentrova:wrongType'
  {A + 1i, v, 1, 2},              'Zentrova:wrongType'
  {{A}, v, 1, 2},                 'Zentrova:wrongType'
  {complex(single(A)), v, 1, 2},  'Zentrova:wrongType'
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
  {A, v, 1, 2, 'Weights'},        'Zentrova:badOption'
  {A, v, 1, 2, 'Wieghts', true},  'Zentrova:unknownOption'
  {A, v, 1, 2, 1, true},          'Zentrova:unknownOption'
  {A, v, 1, 2, 'Weights', 2},     'Zentrova:badOption'
  {A, v, 1, 2, 'Weights', NaN},   'Zentrova:badOption'
  {A, v, 1, 2, 'Weights', 'on'},  'Zentrova:badOption'
  {A, v, 1, 2, 'Weights', [1 1]}, 'Zentrova:badOption'
  {A, v, 1, 2, 'Weights', true, 'Weights'}, 'Zentrova:badOption'
};
for c = 1:size(calls, 1)
  args = calls{c, 1};
  expect_error(calls{c, 2}, @() zentrova_best(args{:}));
end
% What is accepted beside plain doubles: single values, integer seeds and
% k, sparse and logical graphs, negative and NaN entries as no arcs; option
% names in any case, the last of a repeated option.
[members, value] = zentrova_best(sparse([0 -1 NaN; 1 0 0; 1 0 0] > 0), single(v), int8(1), uint16(2));
assert(isequal(members, [1 2]) && value == 5 && isa(value, 'double'));
assert(isequal(zentrova_best(A, v, 1, 2, 'weights', 1, 'WEIGHTS', false), [1 2]));
end

% Of several faults, the one zentrova_best checks first is reported (the
% options, then A, values, seeds and k), with its message as zentrova_best
% words it: in every form the module reads at once and in every one the
% M-code settles first (a graph, another class, names, dimensions beyond
% two), and with no module's name before it.
function first_fault_reported_with_its_message()
restorePath = graph_objects_on_path(); %#ok<NASGU>
A = [0 1 1; 1 0 0; 1 0 0];
v = [3 2 1];
G = graph({'TP53' 'TP53' 'MDM2'}, {'MDM2' 'ATM' 'CHEK2'});
names = '(''Weights'', ''Threads'')';
calls = {
  {ones(3, 1, 3), v, 1, 2}, 'Zentrova:wrongSize', ...
    'zentrova_best: input 1 (A) must be a square matrix, not 3x1x3 double'
  {int8(A(:, 1:2)), v, 1, 2}, 'Zentrova:wrongSize', ...
    'zentrova_best: input 1 (A) must be a square matrix, not 3x2 int8'
  {complex(single(A)), v, 1, 2}, 'Zentrova:wrongType', ['zentrova_best: input 1 (A) must ', ...
    'be a real numeric or logical matrix, or a graph or digraph, not complex single']
  {ones(3, 3, 3), int8(v), 'x', 2, 'Bad', 0}, 'Zentrova:unknownOption', ...
    ['zentrova_best: input 5 must name an option ', names, ', not be ''Bad''']
  {A, v, 1, 2, 'Weights', 3, 'Bad', 1}, 'Zentrova:badOption', ...
    'zentrova_best: the value of option ''Weights'' (input 6) must be true or false'
  {A, v, 1, 2, 'Bad', 1, 'Weights', 3}, 'Zentrova:unknownOption', ...
    ['zentrova_best: input 5 must name an option ', names, ', not be ''Bad''']
  {A, v, 1, 2, transpose('Weights'), true}, 'Zentrova:unknownOption', ...
    ['zentrova_best: input 5 must name an option ', names, ', not be a value of class char']
  {A, v, 1, 2, 'Threads', 2, 'Threads'}, 'Zentrova:badOption', ['zentrova_best: option ', ...
    '''Threads'' (input 7) needs a value after it: a whole number from 1']
  {A, [3 2], 'x', [1 2]}, 'Zentrova:wrongSize', ...
    'zentrova_best: input 2 (values) must have n = 3 elements, one per node, not 2'
  {A, single([3 Inf 1]), 'x', 2}, 'Zentrova:badValues', ...
    'zentrova_best: input 2 (values) must be finite: no NaN or Inf'
  {G, [4 NaN 2 1], 'BRCA1', 2}, 'Zentrova:badValues', ...
    'zentrova_best: input 2 (values) must be finite: no NaN or Inf'
  {A, v, 'x', [1 2]}, 'Zentrova:wrongType', ['zentrova_best: input 3 (seed) holds node ', ...
    'names, which only a graph or digraph has; with a matrix, give node numbers']
  {A, v, true, 2}, 'Zentrova:wrongType', ['zentrova_best: input 3 (seed) must be real ', ...
    'numeric node numbers, or node names of a graph or digraph, not logical']
  {A, v, int8([1 2 4]), 'k'}, 'Zentrova:badNodeNumber', ...
    'zentrova_best: input 3 (seed) must hold whole numbers from 1 to n = 3'
  {G, [4 3 2 1], 'TP53', 9}, 'Zentrova:kTooLarge', ...
    'zentrova_best: input 4 (k) is 9, more than n = 4 nodes'
  {A, v, 1, ones(1, 2, 2)}, 'Zentrova:notScalar', ...
    'zentrova_best: input 4 (k) must be a scalar, not 1x2x2 double'
  {A, v, 1, zeros(0, 3), 'Threads', 1}, 'Zentrova:notScalar', ...
    'zentrova_best: input 4 (k) must be a scalar, not 0x3 double'
  {A, v, 1, 2 + 1i}, 'Zentrova:wrongType', ...
    'zentrova_best: input 4 (k) must be real numeric, not complex double'
  {sparse(A), v, 1, sparse(0)}, 'Zentrova:outOfRange', ...
    'zentrova_best: input 4 (k) must be a whole number from 1 to n'
};
for c = 1:size(calls, 1)
  args = calls{c, 1};
  try
    zentrova_best(args{:});
    error('call %d: no error raised', c);
  catch err
    assert(strcmp(err.identifier, calls{c, 2}) && strcmp(err.message, calls{c, 3}), ...
           'call %d: expected %s "%s", got %s "%s"', c, calls{c, 2}, calls{c, 3}, ...
           err.identifier, err.message);
  end
end
end

% --- Helpers --------------------------------------------------------------

% Puts the toolbox folder (zentrova_best) behind the built module; the
% returned object puts the path back.
function restore = toolbox_on_path()
previousPath = addpath(fileparts(fileparts(mfilename('fullpath'))), '-end');
restore = onCleanup(@() path(previousPath));
end

% The same, and in Octave, which has no graph and digraph, the stand-ins.
function restore = graph_objects_on_path()
previousPath = addpath(fileparts(fileparts(mfilename('fullpath'))), '-end');
if exist('OCTAVE_VERSION', 'builtin')
  addpath(fullfile(fileparts(mfilename('fullpath')), 'graph_objects'));
end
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
