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
%     A       the graph: an n-by-n matrix, real double or logical, full or
%             sparse, in Zentrova's convention: A(v, m) > 0 (or true) is an
%             arc from node m to node v; zero, negative and NaN entries are
%             no arcs. For an undirected graph pass a symmetric matrix. In
%             MATLAB also a graph or digraph object (a digraph's edge s->t
%             is an arc from s to t).
%     VALUES  n finite real numbers, double or single; VALUES(i) is node
%             i's value
%     SEED    a node number from 1 to n, or a vector of them
%     K       the group size, a whole number from 1 to n
%
%   Nothing needs to be prepared: the graph may be numbered in any order
%   and no group needs to be known beforehand. When several groups share
%   the largest sum, any one of them may be returned (the same input
%   always gives the same one). With values whose sums are exact
%   (integers, say) VALUE is the largest sum exactly; otherwise it is the
%   largest up to the rounding of the sums.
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
%   Example: the graph of Zentrova's worked example. Zentrova itself never
%   examines the group {1, 2, 3}, which is the best around node 1; node 6
%   has no arcs, so it reaches no group of three. The lines after ">>" run
%   as tests of this text.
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
%   Errors (identifiers); no input is ever written:
%     Zentrova:notEnoughInputs  fewer than four inputs
%     Zentrova:wrongType        A not a real double or logical matrix (nor
%                               a graph or digraph), VALUES not real double
%                               or single, SEED or K not real numeric
%     Zentrova:wrongSize        A not square, or VALUES without n elements
%     Zentrova:badValues        a value NaN or infinite
%     Zentrova:badNodeNumber    a seed not a whole number from 1 to n
%     Zentrova:notScalar        K not a scalar
%     Zentrova:outOfRange       K not a whole number, or below 1
%     Zentrova:kTooLarge        K > n
%     Zentrova:badOption        an option other than 'Threads', or T not
%                               a positive whole number
%   and those of Zentrova itself, such as Zentrova:interrupted on Ctrl-C.
%
%   See also Zentrova.
if nargin < 4
  error('Zentrova:notEnoughInputs', ...
        'zentrova_best: four inputs are needed: A, VALUES, SEED and K');
end
arcs = arc_matrix(A);
n = size(arcs, 1);
values = checked_values(values, n);
seeds = checked_seeds(seed, n);
k = checked_group_size(k, n);

threads = checked_threads(varargin);
[members, value] = zentrova_best_mex(arcs, values, seeds, k, threads);
end

% --- Inputs ---------------------------------------------------------------

% The graph as a logical matrix whose entry (v, m) is true for an arc m -> v.
function arcs = arc_matrix(A)
if isa(A, 'digraph')
  arcs = adjacency(A)' > 0;  % adjacency puts the edge s->t at (s, t)
elseif isa(A, 'graph')
  arcs = adjacency(A) > 0;
elseif (isa(A, 'double') || islogical(A)) && isreal(A)
  if ndims(A) ~= 2 || size(A, 1) ~= size(A, 2)
    error('Zentrova:wrongSize', ...
          'zentrova_best: input 1 (A) must be a square matrix, not %s', size_text(A));
  end
  arcs = A > 0;
else
  error('Zentrova:wrongType', ['zentrova_best: input 1 (A) must be a real double ', ...
        'or logical matrix, or a graph or digraph, not %s'], class_text(A));
end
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

function seeds = checked_seeds(seed, n)
if ~(isnumeric(seed) && isreal(seed))
  error('Zentrova:wrongType', ...
        'zentrova_best: input 3 (seed) must be real numeric node numbers, not %s', ...
        class_text(seed));
end
seeds = double(full(seed(:)'));
if any(seeds ~= fix(seeds) | seeds < 1 | seeds > n)
  error('Zentrova:badNodeNumber', ...
        'zentrova_best: input 3 (seed) must hold whole numbers from 1 to n = %d', n);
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

function threads = checked_threads(options)
if exist('OCTAVE_VERSION', 'builtin')
  threads = nproc();
else
  threads = maxNumCompThreads();
end
if isempty(options)
  return;
end
if numel(options) ~= 2 || ~ischar(options{1}) || ~strcmpi(options{1}, 'Threads')
  error('Zentrova:badOption', 'zentrova_best: the only option is ''Threads'', with a value');
end
threads = options{2};
if ~(isnumeric(threads) && isreal(threads) && isscalar(threads) && isfinite(threads) && ...
     threads >= 1 && threads == fix(threads))
  error('Zentrova:badOption', ...
        'zentrova_best: ''Threads'' must be a positive whole number');
end
threads = double(full(threads));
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
