classdef digraph
%DIGRAPH Test stand-in for MATLAB's digraph, which Octave lacks: edges
%   s(i)->t(i) on NUMNODES nodes (by default the highest node number), and
%   adjacency(G) as MATLAB gives it, sparse, the edge s->t at (s, t).
%   It lives on the test's path only and never ships.
  properties (Access = private)
    s
    t
    count
  end
  methods
    function G = digraph(s, t, ~, numNodes)
      G.s = s(:);
      G.t = t(:);
      if nargin < 4
        numNodes = max([G.s; G.t]);
      end
      G.count = numNodes;
    end
    function A = adjacency(G)
      A = double(sparse(G.s, G.t, 1, G.count, G.count) > 0);
    end
  end
end
