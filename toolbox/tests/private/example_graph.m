function A = example_graph(n, arcs)
%EXAMPLE_GRAPH Symmetric n-by-n 0/1 matrix with an edge per row of ARCS.
A = zeros(n);
for i = 1:size(arcs, 1)
  A(arcs(i, 1), arcs(i, 2)) = 1;
  A(arcs(i, 2), arcs(i, 1)) = 1;
end
end
