classdef digraph < graph_standin
%DIGRAPH Test stand-in for MATLAB's digraph, which Octave lacks (see
%   graph_standin): the edge s->t runs from node s to node t. It lives on
%   the test's path only and never ships.
  methods
    function G = digraph(varargin)
      G@graph_standin(true, varargin);
    end
  end
end
