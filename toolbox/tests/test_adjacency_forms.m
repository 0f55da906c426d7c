function cases = test_adjacency_forms()
%TEST_ADJACENCY_FORMS Logical and sparse adjacency give the answers of the
%   full double matrix with the same entries.
cases = {@forms_agree_on_random_graphs, @odd_shapes_read_column_major, ...
         @large_sparse_star};
end

function forms_agree_on_random_graphs()
state = rand('state'); %#ok<RAND>
rand('state', 11); %#ok<RAND>
for trial = 1:40
  n = 5 + floor(rand() * 60);
  k = 3 + floor(rand() * min(3, n - 4));
  A = double(rand(n) < 3 / n);
  A(rand(n) < 0.05) = -1;
  values = sort(round(rand(1, n) * 20), 'descend');
  [best, members] = Zentrova(n, k, values, A, 1:k, -Inf);
  [b, m] = Zentrova(n, k, values, sparse(A), 1:k, -Inf);
  assert(isequal(b, best) && isequal(m, members), 'sparse double, trial %d', trial);
  L = A > 0;
  [best, members] = Zentrova(n, k, values, double(L), 1:k, -Inf);
  [b, m] = Zentrova(n, k, values, L, 1:k, -Inf);
  assert(isequal(b, best) && isequal(m, members), 'logical, trial %d', trial);
  [b, m] = Zentrova(n, k, values, sparse(L), 1:k, -Inf);
  assert(isequal(b, best) && isequal(m, members), 'sparse logical, trial %d', trial);
end
rand('state', state); %#ok<RAND>
end

function odd_shapes_read_column_major()
A = example_graph(6, [1 2; 1 3; 3 4; 2 5]);
shapes = {reshape(A, 1, 36), reshape([A(:); 0; 0], 2, 19), reshape(A, 4, 9)};
for s = 1:numel(shapes)
  for form = {@(M) M, @sparse, @(M) M > 0, @(M) sparse(M > 0)}
    [best, members] = Zentrova(6, 3, [6 5 4 3 2 1], form{1}(shapes{s}), [1 2 5], 0);
    assert(isequal(best, 13) && isequal(members, [1; 3; 4]), 'shape %d', s);
  end
end
end

function large_sparse_star()
% 50,000 nodes: the full matrix would take 20 GB.
n = 50000;
A = sparse([ones(1, n - 1), 2:n], [2:n, ones(1, n - 1)], 1, n, n);
values = n:-1:1;
tic;
[best, members] = Zentrova(n, 4, values, A, 1:4, -Inf);
elapsed = toc;
assert(isequal(members, [1; 2; 4; 5]) && best == sum(values([1 2 4 5])));
[best, members] = Zentrova(n, 4, values, A > 0, 1:4, -Inf);
assert(isequal(members, [1; 2; 4; 5]) && best == sum(values([1 2 4 5])));
fprintf('  sparse star, n = %d, k = 4: %.3f s\n', n, elapsed);
end
