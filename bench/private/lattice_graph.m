function A = lattice_graph(side)
%LATTICE_GRAPH Sparse symmetric SIDE-by-SIDE lattice with its diagonals
%   (each node joined to the eight around it, mean degree about 8), the
%   nodes numbered at random.
n = side^2;
label = reshape(randperm(n), side, side);
pairs = @(a, b) [a(:), b(:)];
edges = [pairs(label(:, 1:end - 1), label(:, 2:end));            % across
         pairs(label(1:end - 1, :), label(2:end, :));            % down
         pairs(label(1:end - 1, 1:end - 1), label(2:end, 2:end)); % diagonal
         pairs(label(1:end - 1, 2:end), label(2:end, 1:end - 1))];% the other
A = sparse(edges(:, 1), edges(:, 2), 1, n, n);
A = A + A';
end
