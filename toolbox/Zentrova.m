function varargout = Zentrova(varargin) %#ok<STOUT>
%ZENTROVA Best connected group of k nodes that contains node 1.
%   [BEST, MEMBERS] = ZENTROVA(N, K, VALUES, ADJACENCY, INCUMBENTMEMBERS,
%   INCUMBENTVALUE) walks the groups of K nodes that contain node 1 in
%   lexicographic order and returns the best connected group it finds whose
%   node values add up to more than INCUMBENTVALUE. When none does, the
%   incumbent comes back unchanged.
%
%   Inputs:
%     N                 node count (scalar; truncated toward zero)
%     K                 group size (scalar; truncated toward zero);
%                       K <= 2 searches nothing, otherwise 3 <= K <= N-1
%     VALUES            node values, at least N real doubles
%     ADJACENCY         N-by-N real double matrix; ADJACENCY(v, m) > 0 is an
%                       arc from node m to node v (arcs are directed)
%     INCUMBENTMEMBERS  the K node numbers of the group already held;
%                       element 1 should be 1 (it is passed through)
%     INCUMBENTVALUE    the value of that group
%
%   Outputs:
%     BEST      the final incumbent value
%     MEMBERS   its K node numbers, as a K-by-1 column
%
%   A group replaces the incumbent only when its sum is strictly greater
%   (an equal sum or a NaN never does). With VALUES non-increasing from
%   node 2 on, the result is the best connected group that the walk can
%   examine.
%
%   Example:
%     A = zeros(6);
%     arcs = [1 2; 1 3; 3 4; 2 5];
%     A(sub2ind([6 6], arcs(:, 1), arcs(:, 2))) = 1;
%     A = A + A';
%     [best, members] = Zentrova(6, 3, [6 5 4 3 2 1], A, [1 2 5], 0)
%     % best = 13, members = [1; 3; 4]
%
%   Errors raised (identifiers): Zentrova:notEnoughInputs,
%   Zentrova:tooManyOutputs, Zentrova:wrongType, Zentrova:notScalar,
%   Zentrova:outOfRange, Zentrova:kTooLarge, Zentrova:tooFewElements,
%   Zentrova:badNodeNumber, Zentrova:outOfMemory.

% This file gives the help text; the compiled module beside it does the
% work. Reaching this code means the module has not been built.
error('Zentrova:notBuilt', ...
      ['Zentrova: the compiled module is missing. Build it with ', ...
       '"make" in the repository, then add its build/toolbox folder ', ...
       'to the path.']);
end
