function varargout = Zentrova(varargin)
%ZENTROVA Best connected group of K nodes that contains node 1.
%   [BEST, MEMBERS] = ZENTROVA(N, K, VALUES, ADJACENCY, INCUMBENTMEMBERS,
%   INCUMBENTVALUE) walks the groups of K nodes that contain node 1 in
%   lexicographic order and returns the best connected group it finds whose
%   node values add up to more than INCUMBENTVALUE. When none does, the
%   incumbent comes back unchanged.
%
%   Inputs:
%     N                 node count: a real numeric scalar, truncated toward
%                       zero, 0 to 2^31-1
%     K                 group size, likewise; K <= 2 searches nothing,
%                       otherwise 3 <= K <= N-1
%     VALUES            at least N real doubles; VALUES(i) is node i's value
%     ADJACENCY         N-by-N matrix, real double or logical, full or
%                       sparse; ADJACENCY(v, m) > 0 (or true) is an arc from
%                       node m to node v. Arcs are directed: for an
%                       undirected graph pass a symmetric matrix. Any shape
%                       with at least N*N elements is read column-major.
%     INCUMBENTMEMBERS  the K node numbers of the group already held
%                       (truncated toward zero). Element 1 should be 1: it
%                       is passed through unchanged. Numbers outside 1..N
%                       are passed through as placeholders.
%     INCUMBENTVALUE    the value of that group; never written
%
%   Outputs:
%     BEST              the final incumbent value
%     MEMBERS           its K node numbers as a K-by-1 column (returned
%                       only when asked for)
%
%   A group replaces the incumbent only when its sum, added in member
%   order, is strictly greater: an equal sum or a NaN never does. A group
%   that does not beat the incumbent, or that replaces it, cuts off the
%   groups after it that share its leading members. With VALUES
%   non-increasing from node 2 on, the result is the best connected group
%   that the walk can examine; the groups whose first K-1 members are nodes
%   1..K-1 are never examined.
%
%   Ctrl-C stops a long search with the error Zentrova:interrupted. In
%   MATLAB the module asks utIsInterruptPending, an unofficial
%   (undocumented) function of MATLAB's libut, unless build_zentrova
%   warned that it built the module without it.
%
%   The module keeps no state between calls, so it may be called from
%   parfor on a process-based pool (parpool with the default, process
%   profile). Not on a thread-based pool (parpool('Threads')) or
%   backgroundPool: MathWorks states that the MEX and Matrix Library APIs
%   are not multi-threaded, and thread workers do not run MEX functions
%   in general.
%
%   Example: the worked example, then the same graph as a sparse matrix
%   with an incumbent whose value equals the best sum (an equal sum does
%   not replace it), then an error and its identifier (output as Octave
%   prints it).
%     >> A = zeros(6);
%     >> A(sub2ind([6 6], [1 1 3 2], [2 3 4 5])) = 1;   % arcs 1-2 1-3 3-4 2-5
%     >> A = A + A';
%     >> [best, members] = Zentrova(6, 3, [6 5 4 3 2 1], A, [1 2 5], 0)
%     best = 13
%     members =
%
%        1
%        3
%        4
%
%     >> [best, members] = Zentrova(6, 3, [6 5 4 3 2 1], sparse(A), [1 2 5], 13);
%     >> disp([best, members'])
%        13    1    2    5
%     >> try, Zentrova(6, 6, [6 5 4 3 2 1], A, 1:6, 0), catch err, disp(err.identifier), end
%     Zentrova:kTooLarge
%
%
%   Errors (identifiers):
%     Zentrova:notEnoughInputs  fewer than six inputs
%     Zentrova:tooManyOutputs   more than two outputs asked for
%     Zentrova:wrongType        an input of the wrong class, complex, or
%                               (but for ADJACENCY) sparse
%     Zentrova:notScalar        N or K not a scalar
%     Zentrova:outOfRange       N or K NaN, infinite, negative or too large
%     Zentrova:kTooLarge        K >= 3 and K >= N
%     Zentrova:tooFewElements   an input shorter than it must be
%     Zentrova:badNodeNumber    a node number NaN, infinite or beyond 2^31-1
%     Zentrova:outOfMemory      not enough memory for the search
%     Zentrova:interrupted      stopped by Ctrl-C; no result
%     Zentrova:internal         a fault inside the module; please report it
%     Zentrova:notBuilt         the compiled module is missing
%
%   See also BUILD_ZENTROVA.

% This file gives the help text; the compiled module beside it does the
% work. Reaching this code means the module has not been built.
error('Zentrova:notBuilt', ...
      ['Zentrova: the compiled module is missing. Run build_zentrova ', ...
       'in MATLAB or Octave (or "make" in the repository, then add ', ...
       'build/toolbox to the path).']);
end
