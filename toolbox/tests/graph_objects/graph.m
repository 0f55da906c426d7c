classdef graph
%GRAPH Test stand-in for MATLAB's graph, which Octave lacks: undirected
%   edges s(i)-t(i) on NUMNODES nodes (by default the highest node number),
%   and adjacency(G) as MATLAB gives it, sparse, symmetric, ones for edges.
%   It lives on the test's path only and never ships.
  properties (Access = private)
    s
    t
    count
  end
  methods
    function G = graph(s, t, ~, numNodes)
      G.s = s(:);
      G.t = t(:);
      if nargin < 4
        numNodes = max([G.s; G.t]);
      end
      G.count = numNodes;
    end
    function A = adjacency(G)
      A = double(sparse([G.s; G.t], [G.t; G.s], 1, G.count, G.count) > 0);
    end
  end
end
