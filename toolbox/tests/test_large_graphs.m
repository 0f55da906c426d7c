function cases = test_large_graphs()
%TEST_LARGE_GRAPHS Sparse graphs of hundreds of thousands of nodes whose
%   answer is known by construction.
cases = {@lattice_with_a_tail};
end

function lattice_with_a_tail()
% A 500-by-500 lattice (250,000 nodes, numbered at random) and node 1 at
% the end of a tail of K-1 further nodes hung from one lattice node. Node 1
% reaches the rest only along the tail, so the tail is the one connected
% group of K nodes that contains node 1, whatever the values; the walk
% must get past every other group to find it.
side = 500;
k = 5;
n = side^2 + k;
order = randperm_seeded(n - 1) + 1;         % node numbers 2..n at random
lattice = reshape(order(1:side^2), side, side);
tail = order(side^2 + 1:end);               % k-1 nodes
right = [reshape(lattice(:, 1:end - 1), [], 1), reshape(lattice(:, 2:end), [], 1)];
down = [reshape(lattice(1:end - 1, :), [], 1), reshape(lattice(2:end, :), [], 1)];
path = [1, tail, lattice(1, 1)];
edges = [right; down; path(1:end - 1)', path(2:end)'];
A = sparse(edges(:, 1), edges(:, 2), 1, n, n);
A = A + A';
values = n:-1:1;                            % non-increasing from node 2 on
expected = sort([1, tail])';
[best, members] = Zentrova(n, k, values, A, 1:k, -Inf);
assert(isequal(members, expected), 'members %s', mat2str(members'));
assert(best == sum(values(expected)));
end

function p = randperm_seeded(m)
% A fixed shuffle, the same in both hosts.
p = zeros(1, m);
p(1) = 1;
state = 12345;
for i = 2:m
  state = mod(state * 69069 + 1, 2^32);   % exact in doubles
  j = 1 + mod(state, i);
  p(i) = p(j);
  p(j) = i;
end
end
