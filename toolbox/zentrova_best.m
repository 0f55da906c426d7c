function [members, value] = zentrova_best(A, values, seed, k, varargin)
%ZENTROVA_BEST Best connected group of K nodes around a seed, from any graph.
%   [MEMBERS, VALUE] = ZENTROVA_BEST(A, VALUES, SEED, K) returns, of all
%   groups of K nodes that contain node SEED and are connected (every member
%   is reached from SEED along arcs between members), one whose sum of
%   VALUES is the largest: MEMBERS, its node numbers as a 1-by-K row in
%   ascending order, and VALUE = sum(VALUES(MEMBERS)), in double. When
%   SEED reaches fewer than K nodes there is no such group: MEMBERS is a
%   row of NaN and VALUE is -Inf.
%
%   With a vector of seeds, MEMBERS has one row per seed and VALUE is a
%   column: row i is the answer for SEED(i).
%
%   Inputs:
%     A       the graph: an n-by-n matrix, real numeric (any class) or
%             logical, full or sparse, in Zentrova's convention:
%             A(v, m) > 0 (or true) is an arc from node m to node v; zero,
%             negative and NaN entries are no arcs. For an undirected graph
%             pass a symmetric matrix. In MATLAB also a graph or digraph
%             object: every edge is an arc, whatever its weight (a graph's
%             edge both ways, a digraph's edge s->t from s to t), unless
%             'Weights' is true.
%     VALUES  n finite real numbers, double or single; VALUES(i) is node
%             i's value
%     SEED    a node number from 1 to n, or a vector of them; with a graph
%             or digraph whose nodes have names, also node names: a char
%             vector, a string array or a cell array of char vectors
%     K       the group size, a whole number from 1 to n
%
%   [...] = ZENTROVA_BEST(..., 'Weights', true) reads the edge weights of
%   a graph or digraph as a matrix is read: an edge is an arc only where
%   its weight is > 0 (of parallel edges, any one of weight > 0 makes the
%   arc; the edges of a graph without weights weigh 1). A matrix is always
%   read as A > 0. Note that graph(W) makes an edge of every nonzero entry
%   of W, negative ones included, so zentrova_best(graph(W), ...) differs
%   from zentrova_best(W, ...) unless 'Weights' is true.
%
%   MEMBERS are node numbers, also when the seeds are names: with a graph
%   G, G.Nodes.Name(MEMBERS) names the members of one seed's group.
%
%   Nothing needs to be prepared: the graph may be numbered in any order
%   and no group needs to be known beforehand. When several groups share
%   the largest sum, any one of them may be returned (the same input
%   always gives the same one). With values whose sums are exact
%   (integers, say) VALUE is the largest sum exactly; otherwise it is the
%   largest up to the rounding of the sums. Like Zentrova, it may be
%   called from parfor on a process-based pool only, not on a thread-based
%   pool or backgroundPool (see help Zentrova).
%
%   How, and why the answer is the best: only the nodes within K-1 arcs of
%   SEED can be members of a connected group with it, so only they are
%   kept, renumbered SEED first and the rest by value, highest first (ties
%   by node number), so that the values are non-increasing from node 2 on.
%   In that order Zentrova's walk returns the best connected group it
%   examines, or its incumbent when none beats it; it never examines the
%   groups whose first K-1 members are nodes 1..K-1. Of those, since the
%   values do not increase, the best is {1..K-1, x} for the first x >= K
%   that makes the group connected. The incumbent is the better of that group
%   and a group grown greedily from SEED, so the answer is the best of all
%   groups. Zentrova searches 3 <= K <= n-1 only: K <= 2, and K as large as
%   the number of nodes kept, are settled directly.
%
%   Example: the graph of Zentrova's worked example (output as Octave
%   prints it). Zentrova itself never examines the group {1, 2, 3}, which
%   is the best around node 1; node 6 has no arcs, so it reaches no group
%   of three.
%     >> A = zeros(6);
%     >> A(sub2ind([6 6], [1 1 3 2], [2 3 4 5])) = 1;   % arcs 1-2 1-3 3-4 2-5
%     >> A = A + A';
%     >> [members, value] = zentrova_best(A, [6 5 4 3 2 1], 1, 3)
%     members =
%
%        1   2   3
%
%     value = 15
%     >> [members, value] = zentrova_best(sparse(A), [6 5 4 3 2 1], [1; 4; 6], 3);
%     >> disp([members, value])
%          1     2     3    15
%          1     3     4    13
%        NaN   NaN   NaN  -Inf
%     >> try, zentrova_best(A, [6 5 4 3 2 1], 7, 3), catch err, disp(err.identifier), end
%     Zentrova:badNodeNumber
%
%
%   Example in MATLAB, with node names and with weights:
%     G = graph({'TP53' 'TP53' 'MDM2'}, {'MDM2' 'ATM' 'CHEK2'});
%     members = zentrova_best(G, [4 3 2 1], 'TP53', 3);
%     G.Nodes.Name(members)          % TP53, MDM2 and ATM
%     W = [0 5 -1; 5 0 0; -1 0 0];   % graph(W) has the edges 1-2 and 1-3
%     zentrova_best(graph(W), [1 1 9], 1, 2)                   % [1 3]
%     zentrova_best(graph(W), [1 1 9], 1, 2, 'Weights', true)  % [1 2]
%
%   Errors (identifiers); no input is ever written:
%     Zentrova:notEnoughInputs  fewer than four inputs
%     Zentrova:wrongType        A not a real numeric or logical matrix (nor
%                               a graph or digraph), VALUES not real double
%                               or single, SEED neither real numeric nor
%                               node names of a graph, K not real numeric
%     Zentrova:wrongSize        A not square, or VALUES without n elements
%     Zentrova:badValues        a value NaN or infinite
%     Zentrova:badNodeNumber    a seed not a whole number from 1 to n, or a
%                               name that no node of the graph has
%     Zentrova:notScalar        K not a scalar
%     Zentrova:outOfRange       K not a whole number, or below 1
%     Zentrova:kTooLarge        K > n
%     Zentrova:unknownOption    an option name other than 'Weights'
%     Zentrova:badOption        an option without a value, or with a value
%                               that does not fit it
%   and those of Zentrova itself, such as Zentrova:interrupted on Ctrl-C.
%
%   See also Zentrova.
if nargin < 4
  error('Zentrova:notEnoughInputs', ...
        'zentrova_best: four inputs are needed: A, VALUES, SEED and K');
end
options = name_value_options(varargin, 4, {
  % name,    default, check,    what the check asks for
  'Weights', false,    @is_flag, 'true or false'
});
arcs = arc_matrix(A, options.Weights);
n = size(arcs, 1);
values = checked_values(values, n);
seeds = checked_seeds(seed, A, n);
k = checked_group_size(k, n);

members = NaN(numel(seeds), k);
value = -Inf(numel(seeds), 1);
for s = 1:numel(seeds)
  group = best_group(arcs, values, seeds(s), k);
  if ~isempty(group)
    members(s, :) = group;
    value(s) = sum(values(group));
  end
end
end

% --- Inputs ---------------------------------------------------------------

% The name-value options ARGS, which follow input FIXED, as a struct with
% a field per option. KNOWN has a row per option: its name, its default,
% a check of a value, and what the check asks for. Names match in any case.
function options = name_value_options(args, fixed, known)
for row = 1:size(known, 1)
  options.(known{row, 1}) = known{row, 2};
end
for a = 1:2:numel(args)
  name = args{a};
  row = [];
  if is_text(name)
    row = find(strcmpi(char(name), known(:, 1)));
  end
  if isempty(row)
    error('Zentrova:unknownOption', ...
          'zentrova_best: input %d must name an option (%s), not be %s', ...
          fixed + a, strjoin(strcat('''', known(:, 1)', ''''), ', '), value_text(name));
  end
  if a == numel(args)
    error('Zentrova:badOption', ...
          'zentrova_best: option ''%s'' (input %d) needs a value after it: %s', ...
          known{row, 1}, fixed + a, known{row, 4});
  end
  if ~known{row, 3}(args{a + 1})
    error('Zentrova:badOption', ...
          'zentrova_best: the value of option ''%s'' (input %d) must be %s', ...
          known{row, 1}, fixed + a + 1, known{row, 4});
  end
  options.(known{row, 1}) = args{a + 1};
end
end

function yes = is_flag(x)
yes = (islogical(x) || (isnumeric(x) && isreal(x))) && isscalar(x) && (x == 0 || x == 1);
end

function yes = is_text(x)
yes = (ischar(x) && (isrow(x) || isempty(x))) || (isa(x, 'string') && isscalar(x));
end

% The graph as a logical matrix whose entry (v, m) is true for an arc m -> v.
function arcs = arc_matrix(A, readWeights)
if isa(A, 'graph') || isa(A, 'digraph')
  arcs = edge_arcs(A, readWeights);
elseif (isnumeric(A) || islogical(A)) && isreal(A)
  if ndims(A) ~= 2 || size(A, 1) ~= size(A, 2)
    error('Zentrova:wrongSize', ...
          'zentrova_best: input 1 (A) must be a square matrix, not %s', size_text(A));
  end
  arcs = A > 0;
else
  error('Zentrova:wrongType', ['zentrova_best: input 1 (A) must be a real numeric ', ...
        'or logical matrix, or a graph or digraph, not %s'], class_text(A));
end
end

% A graph's edge is an arc both ways, a digraph's edge s->t an arc from s
% to t; with READWEIGHTS only the edges of weight > 0 are.
function arcs = edge_arcs(G, readWeights)
[s, t] = findedge(G);
if readWeights && any(strcmp('Weight', G.Edges.Properties.VariableNames))
  weighty = G.Edges.Weight > 0;  % without weights every edge weighs 1
  s = s(weighty);
  t = t(weighty);
end
if isa(G, 'graph')
  [s, t] = deal([s; t], [t; s]);
end
n = numnodes(G);
arcs = sparse(t, s, 1, n, n) > 0;  % parallel edges add up
end

function values = checked_values(values, n)
if ~(isfloat(values) && isreal(values))
  error('Zentrova:wrongType', ...
        'zentrova_best: input 2 (values) must be real double or single, not %s', ...
        class_text(values));
end
if numel(values) ~= n
  error('Zentrova:wrongSize', ...
        'zentrova_best: input 2 (values) must have n = %d elements, one per node, not %d', ...
        n, numel(values));
end
if ~all(isfinite(values(:)))
  error('Zentrova:badValues', 'zentrova_best: input 2 (values) must be finite: no NaN or Inf');
end
values = double(full(values(:)'));
end

function seeds = checked_seeds(seed, A, n)
if (ischar(seed) && (isrow(seed) || isempty(seed))) || isa(seed, 'string') || iscellstr(seed)
  seeds = seeds_by_name(cellstr(seed), A);
  return;
end
if ~(isnumeric(seed) && isreal(seed))
  error('Zentrova:wrongType', ['zentrova_best: input 3 (seed) must be real numeric node ', ...
        'numbers, or node names of a graph or digraph, not %s'], class_text(seed));
end
seeds = double(full(seed(:)'));
if any(seeds ~= fix(seeds) | seeds < 1 | seeds > n)
  error('Zentrova:badNodeNumber', ...
        'zentrova_best: input 3 (seed) must hold whole numbers from 1 to n = %d', n);
end
end

% The numbers of the nodes named NAMES, through findnode, which gives 0
% for a name that no node has.
function seeds = seeds_by_name(names, G)
if ~(isa(G, 'graph') || isa(G, 'digraph'))
  error('Zentrova:wrongType', ['zentrova_best: input 3 (seed) holds node names, which ', ...
        'only a graph or digraph has; with a matrix, give node numbers']);
end
seeds = zeros(1, 0);
if isempty(names)
  return;
end
if ~any(strcmp('Name', G.Nodes.Properties.VariableNames))
  error('Zentrova:badNodeNumber', ['zentrova_best: input 3 (seed) names node "%s", but ', ...
        'the nodes of the graph have no names; give node numbers, or name the nodes ', ...
        '(G.Nodes.Name)'], names{1});
end
seeds = reshape(findnode(G, names), 1, []);
unknown = find(seeds == 0, 1);
if ~isempty(unknown)
  error('Zentrova:badNodeNumber', ['zentrova_best: input 3 (seed) names node "%s", ', ...
        'which the graph does not have (its names are G.Nodes.Name); give names ', ...
        'of its nodes, or node numbers'], names{unknown});
end
end

function k = checked_group_size(k, n)
if ~(isnumeric(k) && isreal(k))
  error('Zentrova:wrongType', 'zentrova_best: input 4 (k) must be real numeric, not %s', ...
        class_text(k));
end
if ~isscalar(k)
  error('Zentrova:notScalar', 'zentrova_best: input 4 (k) must be a scalar, not %s', ...
        size_text(k));
end
k = double(full(k));
if ~isfinite(k) || k ~= fix(k) || k < 1
  error('Zentrova:outOfRange', 'zentrova_best: input 4 (k) must be a whole number from 1 to n');
end
if k > n
  error('Zentrova:kTooLarge', 'zentrova_best: input 4 (k) is %d, more than n = %d nodes', k, n);
end
end

function text = class_text(x)
text = class(x);
if isnumeric(x) && ~isreal(x)
  text = ['complex ', text];
end
end

function text = size_text(x)
text = sprintf('%dx', size(x));
text = [text(1:end - 1), ' ', class(x)];
end

% An option name as given, or what was given instead.
function text = value_text(x)
if is_text(x)
  text = sprintf('''%s''', char(x));
else
  text = sprintf('a value of class %s', class_text(x));
end
end

% --- The search -----------------------------------------------------------

% The best connected group of K nodes around SEED, ascending, or [] when
% there is none. Every member of a connected group lies within K-1 arcs of
% SEED, so only those nodes are renumbered and searched: SEED first, the
% rest by value, highest first, ties by node number.
function group = best_group(arcs, values, seed, k)
near = nodes_within(arcs, seed, k - 1);
if numel(near) < k
  group = [];
elseif numel(near) == k
  group = near;  % each of them is reached through nodes nearer to SEED
else
  order = [seed, by_value(near(near ~= seed), values)];
  if k == 2
    found = [1 2];  % SEED and its out-neighbour of highest value
  else
    found = searched_group(arcs(order, order), values(order), k);
  end
  group = sort(order(found));
end
end

% The nodes that SEED reaches along at most HOPS arcs, ascending.
function near = nodes_within(arcs, seed, hops)
reached = false(size(arcs, 1), 1);
reached(seed) = true;
frontier = seed;
for hop = 1:hops
  [next, ~] = find(arcs(:, frontier));
  next = sort(next(~reached(next)));
  if isempty(next)
    break;
  end
  frontier = next([true; diff(next) > 0]);  % each node once
  reached(frontier) = true;
end
near = find(reached)';
end

% NODES (ascending) by their values, highest first; the sort is stable, so
% ties keep node order.
function nodes = by_value(nodes, values)
[~, order] = sort(-values(nodes));
nodes = nodes(order);
end

% The best group in the local numbering (node 1 the seed, the values
% non-increasing from node 2 on), 3 <= K <= n-1. Zentrova's walk returns
% the best connected group it examines that beats its incumbent, and it
% never examines the groups whose first K-1 members are nodes 1..K-1; so
% the better of the best of those and a greedy group goes in as the
% incumbent, and whatever the walk returns is the best of all groups.
function found = searched_group(local, localValues, k)
incumbent = greedy_group(local, k);
unwalked = best_unwalked_group(local, k);
if ~isempty(unwalked) && walk_sum(localValues, unwalked) > walk_sum(localValues, incumbent)
  incumbent = unwalked;
end
[~, found] = Zentrova(size(local, 1), k, localValues, local, incumbent, ...
                      walk_sum(localValues, incumbent));
found = found(:)';
end

% A connected group of K nodes grown from node 1, each time by the node of
% highest value (here: the lowest number) that an arc leads to from the
% group; ascending. Node 1 reaches more than K nodes here, so it always
% grows to K.
function group = greedy_group(local, k)
group = zeros(1, k);
group(1) = 1;
taken = false(size(local, 1), 1);
taken(1) = true;
offered = full(local(:, 1)) & ~taken;
for j = 2:k
  next = find(offered, 1);
  group(j) = next;
  taken(next) = true;
  offered(next) = false;
  neighbours = find(local(:, next));
  offered(neighbours(~taken(neighbours))) = true;
end
group = sort(group);
end

% Of the groups {1..K-1, x} with x >= K, the first connected one, which has
% the largest sum of them since the values are non-increasing from node 2
% on; [] when none is connected. Node 1 reaches part of the head 1..K-1 on
% its own; x must be entered from that part and reach all of the rest
% through the rest, which is worked out for every such x at once.
function group = best_unwalked_group(local, k)
group = [];
head = 1:k - 1;
reachedHead = reached_within(local(head, head), 1);
rest = head(~reachedHead);
candidates = find(any(local(:, head(reachedHead)), 2))';
candidates = candidates(candidates >= k);
inner = double(local(rest, rest));
reach = local(rest, candidates);  % (r, c): candidate c reaches rest node r
for step = 2:numel(rest)
  grown = reach | (inner * double(reach)) > 0;
  if isequal(grown, reach)
    break;
  end
  reach = grown;
end
first = find(all(reach, 1), 1);
if ~isempty(first)
  group = [head, candidates(first)];
end
end

% The nodes of the square arc matrix ARCS reached from node START.
function reached = reached_within(arcs, start)
reached = false(size(arcs, 1), 1);
reached(start) = true;
frontier = reached;
while any(frontier)
  frontier = full(any(arcs(:, frontier), 2)) & ~reached;
  reached = reached | frontier;
end
end

% A group's sum as the walk forms it: added in member order, one at a time.
function total = walk_sum(values, group)
partialSums = cumsum(values(group));
total = partialSums(end);
end
