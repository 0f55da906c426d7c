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
%   ZENTROVA_BEST(..., 'Threads', T) searches the seeds on T threads (a
%   positive whole number; default: all cores); the answers do not depend on T.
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
%   and no group needs to be known beforehand. VALUE adds the members'
%   values in ascending node order; when several groups share the largest
%   sum, the one whose members, ascending, come first in lexicographic
%   order is returned, on any number of threads. With values whose sums
%   are exact (integers, say) VALUE is the largest sum exactly; otherwise
%   it is the largest up to the rounding of the sums. Like Zentrova, it
%   may be called from parfor on a process-based pool only, not on a
%   thread-based pool or backgroundPool (see help Zentrova).
%
%   How: only the nodes within K-1 arcs of SEED can be members, so only
%   they are searched, by an exact branch and bound over the connected
%   groups grown from SEED, from a greedy group improved by swaps, with
%   bounds that hold for negative values and under rounding. It runs in
%   the compiled core, apart from Zentrova's walk.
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
%     Zentrova:unknownOption    an option name other than 'Weights' and
%                               'Threads'
%     Zentrova:badOption        an option without a value, or with a value
%                               that does not fit it
%   and those of Zentrova itself, such as Zentrova:interrupted on Ctrl-C.
%
%   See also Zentrova.
if nargin < 4
  error('Zentrova:notEnoughInputs', ...
        'zentrova_best: four inputs are needed: A, VALUES, SEED and K');
end
% The module checks every input, in the order of the errors above, and
% says which input it could not read (UNSETTLED, its number): a graph or
% digraph, data of a class other than double and logical, node names, or
% an option name that is a string or names no option. A matrix of doubles
% or logicals is searched at once.
[members, value, unsettled] = zentrova_best_mex(A, values, seed, k, varargin{:});
if unsettled ~= 0
  [members, value] = settled_search(A, values, seed, k, varargin);
end
end

% --- Inputs the module leaves to M-code -----------------------------------

% The search, with what the module could not read settled here one input
% at a time, in order: the module names an input only once every input
% before it has passed.
function [members, value] = settled_search(A, values, seed, k, options)
given = options;
asGiven = A;
[members, value, unsettled] = search(A, values, seed, k, options);
if unsettled > 4 && isa(options{unsettled - 4}, 'string')
  % The module reads option names as chars.
  [options{1:2:end}] = convertStringsToChars(options{1:2:end});
  [members, value, unsettled] = search(A, values, seed, k, options);
end
if unsettled > 4
  error('Zentrova:unknownOption', ...
        'zentrova_best: input %d must name an option (%s), not be %s', ...
        unsettled, '''Weights'', ''Threads''', value_text(given{unsettled - 4}));
end
if unsettled == 1
  A = arc_matrix(A, option_codes(options), options);
  [members, value, unsettled] = search(A, values, seed, k, options);
end
if unsettled == 2
  values = double(full(values));
  [members, value, unsettled] = search(A, values, seed, k, options);
end
if unsettled == 3
  seed = node_numbers(seed, asGiven);
  [members, value] = search(A, values, seed, k, options);
end
end

function [members, value, unsettled] = search(A, values, seed, k, options)
[members, value, unsettled] = zentrova_best_mex(A, values, seed, k, options{:});
end

% Per option name of OPTIONS: 1 for 'Weights', 2 for 'Threads' (in any
% case), 0 for anything else, for arc_matrix to find the last 'Weights'.
function codes = option_codes(options)
names = options(1:2:end);
codes = strcmpi(names, 'Weights') + 2 * strcmpi(names, 'Threads');
end

function yes = is_text(x)
yes = (ischar(x) && (isrow(x) || isempty(x))) || (isa(x, 'string') && isscalar(x));
end

% The graph as a logical matrix whose entry (v, m) is true for an arc m -> v.
% The module has checked the options and that A is a real square matrix.
function arcs = arc_matrix(A, codes, options)
if isa(A, 'graph') || isa(A, 'digraph')
  last = find(codes == 1, 1, 'last');
  arcs = edge_arcs(A, ~isempty(last) && full(options{2 * last}) ~= 0);
else
  arcs = A > 0;  % the module reads double and logical data only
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

% Seeds the module could not read, as node numbers: names of a graph's
% nodes, or numbers of a class other than double.
function seeds = node_numbers(seed, G)
if (ischar(seed) && (isrow(seed) || isempty(seed))) || isa(seed, 'string') || iscellstr(seed)
  seeds = seeds_by_name(cellstr(seed), G);
elseif isnumeric(seed) && isreal(seed)
  seeds = double(full(seed));
else
  error('Zentrova:wrongType', ['zentrova_best: input 3 (seed) must be real numeric node ', ...
        'numbers, or node names of a graph or digraph, not %s'], class_text(seed));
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

function text = class_text(x)
text = class(x);
if isnumeric(x) && ~isreal(x)
  text = ['complex ', text];
end
end

% An option name as given, or what was given instead.
function text = value_text(x)
if is_text(x)
  text = sprintf('''%s''', char(x));
else
  text = sprintf('a value of class %s', class_text(x));
end
end
