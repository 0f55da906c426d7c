classdef graph < graph_standin
%GRAPH Test stand-in for MATLAB's undirected graph, which Octave lacks
%   (see graph_standin). It lives on the test's path only and never ships.
  methods
    function G = graph(varargin)
      G@graph_standin(false, varargin);
    end
  end
end
