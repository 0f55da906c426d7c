function cases = test_hostile_sizes()
%TEST_HOSTILE_SIZES Sizes at and past the limits are answered correctly or
%   refused with a Zentrova: error.
cases = {@counts_at_the_32_bit_limit, @sparse_beyond_2_to_31_cells, ...
         @k_just_below_n, @empty_inputs, @huge_sparse_graph_answered};
end

function counts_at_the_32_bit_limit()
big = 2^31 - 1;
expect_error('Zentrova:tooFewElements', @() Zentrova(big, 2, 1:3, 1, [1 2], 0));
expect_error('Zentrova:tooFewElements', @() Zentrova(big, 3, 1:3, 1, [1 2 3], 0));
expect_error('Zentrova:kTooLarge', @() Zentrova(big - 1, big - 1, 1, 1, 1, 0));
expect_error('Zentrova:outOfRange', @() Zentrova(big + 1, 2, 1, 1, [1 2], 0));
expect_error('Zentrova:outOfRange', @() Zentrova(6, big + 1, 1, 1, 1, 0));
expect_error('Zentrova:outOfRange', @() Zentrova(-1e300, 2, 1, 1, 1, 0));
% A large k with k <= 2 rule does not apply: k must still have its members.
expect_error('Zentrova:tooFewElements', @() Zentrova(big, big - 1, 1, 1, 1, 0));
end

function sparse_beyond_2_to_31_cells()
% 100,000 nodes: n*n = 10^10 cells. Node 1's only connected group of three
% is {1, n-1, n}, the last list of all, so every run is examined.
n = 100000;
A = sparse([n - 1, n], [1, n - 1], 1, n, n);
A = A + A';
values = ones(1, n);
[best, members] = Zentrova(n, 3, values, A, [1 2 3], 0);
assert(best == 3 && isequal(members, [1; n - 1; n]));
[best, members] = Zentrova(n, 3, values, A > 0, [1 2 3], 0);
assert(best == 3 && isequal(members, [1; n - 1; n]));
end

function k_just_below_n()
n = 200;
A = ones(n);
% Increasing values: every list the walk raises to beats the one before,
% from {1..n-3, n-1, n} up to {1, 3..n}.
[best, members] = Zentrova(n, n - 1, 1:n, A, 1:n - 1, -Inf);
expected = [1, 3:n]';
assert(best == sum(expected) && isequal(members, expected));
[best, members] = Zentrova(n, n - 2, ones(1, n), zeros(n), 1:n - 2, 0);
assert(best == 0 && isequal(members, (1:n - 2)'));
end

function empty_inputs()
A = zeros(6);
good = {6, 3, 1:6, A, [1 2 3], 0};
empties = {zeros(0, 1), zeros(1, 0), [], zeros(0, 0), sparse(0, 0)};
expected = {'Zentrova:notScalar', 'Zentrova:notScalar', 'Zentrova:tooFewElements', ...
            'Zentrova:tooFewElements', 'Zentrova:tooFewElements', 'Zentrova:tooFewElements'};
for position = 1:6
  for e = 1:numel(empties)
    args = good;
    args{position} = empties{e};
    id = expected{position};
    if issparse(empties{e}) && position ~= 4
      id = 'Zentrova:wrongType';
    end
    expect_error(id, @() Zentrova(args{:}));
  end
end
% Empty inputs that the counts allow are fine.
[best, members] = Zentrova(0, 0, [], [], [], 7);
assert(best == 7 && isequal(size(members), [0 1]));
[best, members] = Zentrova(0, 2, [], sparse(0, 0), [4 5], 7);
assert(best == 7 && isequal(members, [4; 5]));
end

function huge_sparse_graph_answered()
% 2^25 nodes, of which four have arcs: the search's memory follows the
% arcs, 13 bytes or so per node, and the first group it looks at,
% {1, 3, 4}, connects.
n = 2^25;
A = sparse([3 1 4 3], [1 3 3 4], 1, n, n);
values = ones(1, n);
[best, members] = Zentrova(n, 3, values, A, 1:3, 0);
assert(best == 3 && isequal(members, [1; 3; 4]));
best = Zentrova(n, 2, values, A, 1:2, 0);
assert(best == 0);
end
