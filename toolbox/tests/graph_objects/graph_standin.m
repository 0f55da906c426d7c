classdef graph_standin
%GRAPH_STANDIN What the test stand-ins of MATLAB's graph and digraph share,
%   written from MathWorks' documentation of those classes: the
%   constructors from an adjacency matrix or from end nodes (as numbers or
%   names), with weights, node names or a node count; the tables Edges
%   (EndNodes, and Weight only for a weighted graph; sorted by end nodes,
%   parallel edges kept) and Nodes (Name only for a named graph), here
%   structs with the same fields and Properties.VariableNames; and
%   findedge, findnode and numnodes. It lives on the test's path only and
%   never ships.
  properties (SetAccess = protected)
    Edges
    Nodes
  end
  properties (Access = private)
    count
  end
  methods
    % ARGS as graph and digraph take them: (A), (A, nodenames), (s, t),
    % (s, t, weights), (s, t, weights, nodenames) or (s, t, weights, num).
    function G = graph_standin(directed, args)
      names = {};
      weights = [];
      if ~iscell(args{1}) && (numel(args) == 1 || iscell(args{2}))
        [s, t, weights] = matrix_edges(args{1}, directed);
        G.count = size(args{1}, 1);
        if numel(args) > 1
          names = args{2};
        end
      else
        s = args{1};
        t = args{2};
        if numel(args) >= 3
          weights = args{3};
        end
        if numel(args) >= 4 && iscell(args{4})
          names = args{4};
        end
        if iscellstr(s)
          if isempty(names)  % in order of first mention, s(1) t(1) s(2) ...
            names = unique_in_order(reshape([s(:)'; t(:)'], 1, []));
          end
          [~, s] = ismember(s, names);
          [~, t] = ismember(t, names);
        end
        G.count = max([s(:); t(:); 0]);
        if numel(args) >= 4 && ~iscell(args{4})
          G.count = args{4};
        end
      end
      if ~isempty(names)
        G.count = numel(names);
      end
      s = s(:);
      t = t(:);
      if isscalar(weights)
        weights = repmat(weights, size(s));
      end
      if ~directed  % an undirected edge is kept with its lower end first
        [s, t] = deal(min(s, t), max(s, t));
      end
      [~, order] = sortrows([s, t]);
      G.Edges = struct('EndNodes', [s(order), t(order)]);
      G.Edges.Properties.VariableNames = {'EndNodes'};
      if ~isempty(weights)
        G.Edges.Weight = double(weights(order(:)));
        G.Edges.Weight = G.Edges.Weight(:);
        G.Edges.Properties.VariableNames{end + 1} = 'Weight';
      end
      G.Nodes = struct();
      G.Nodes.Properties.VariableNames = {};
      if ~isempty(names)
        G.Edges.EndNodes = reshape(names(G.Edges.EndNodes), size(G.Edges.EndNodes));
        G.Nodes.Name = names(:);
        G.Nodes.Properties.VariableNames = {'Name'};
      end
    end

    % The end nodes of every edge, as node numbers, in the order of Edges.
    function [s, t] = findedge(G)
      ends = G.Edges.EndNodes;
      if iscell(ends)
        [~, ends] = ismember(ends, G.Nodes.Name);
      end
      s = ends(:, 1);
      t = ends(:, 2);
    end

    function n = numnodes(G)
      n = G.count;
    end

    % The node numbers of the nodes named or numbered NODEID (char,
    % cellstr or numbers), as a column; 0 for a node not in the graph.
    function k = findnode(G, nodeID)
      if isnumeric(nodeID)
        k = nodeID(:) .* (nodeID(:) >= 1 & nodeID(:) <= G.count & nodeID(:) == fix(nodeID(:)));
        return;
      end
      if ~isfield(G.Nodes, 'Name')
        error('graph_standin:noNames', 'findnode: the graph has no node names');
      end
      [~, k] = ismember(cellstr(nodeID), G.Nodes.Name);
      k = k(:);
    end
  end
end

function [s, t, weights] = matrix_edges(A, directed)
if ~directed
  if ~isequal(A, A.')
    error('graph_standin:notSymmetric', 'graph: the adjacency matrix must be symmetric');
  end
  A = triu(A);
end
[s, t, weights] = find(A);  % A(s, t) is the edge s -> t
if islogical(A)
  weights = [];
end
end

function names = unique_in_order(names)
[~, first] = unique(names, 'first');
names = names(sort(first));
end
