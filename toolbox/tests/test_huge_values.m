function cases = test_huge_values()
%TEST_HUGE_VALUES Values near the largest double, through the module.
%   A group's sum is added in member order: it may overflow to Inf along
%   the way (and then beat every finite incumbent), or cancel back to a
%   finite value; the module returns what the plain walk returns.
addpath(fullfile(fileparts(mfilename('fullpath')), '..', '..', 'bench'));
cases = {@worked_cases_in_every_form, @agrees_with_m_code_search};
end

function worked_cases_in_every_form()
M = realmax;
% n, k, values, arcs (from, to), incumbent, expected value and members
table = {
  4, 3, [-1e308 0 1e308 -1e308], [1 4; 4 3], -Inf, ...
  (-1e308 + 1e308) + -1e308, [1; 3; 4]
  6, 4, [M M/2 M/4 -M/3 -M -M], [1 2; 1 3; 1 4; 2 1; 3 1; 3 5; 4 1; 5 3; 5 6; 6 5], 0, ...
  Inf, [1; 3; 4; 5]
  5, 4, [-M 1 1e308 -1e308 M], [1 3; 1 5; 2 1; 2 4; 4 1; 4 2; 5 3; 5 4], -M, ...
  ((-M + 1e308) + -1e308) + M, [1; 3; 4; 5]
};
for t = 1:size(table, 1)
  [n, k, values, arcs, incumbent, value, members] = table{t, :};
  A = zeros(n);
  A(sub2ind([n n], arcs(:, 2), arcs(:, 1))) = 1;  % A(to, from) is from -> to
  for form = {A, sparse(A), A > 0, sparse(A > 0)}
    [best, found] = Zentrova(n, k, values, form{1}, 1:k, incumbent);
    assert(isequal(best, value) && isequal(found, members), ...
           'case %d: %g, expected %g', t, best, value);
  end
end
end

function agrees_with_m_code_search()
M = realmax;
choices = [M, -M, M/2, M/4, -M/2, 1e308, -1e308, 8e307, -8e307, 1, 0];
state = rand('state');
rand('state', 26);
for trial = 1:150
  n = 4 + floor(rand() * 6);
  k = 3 + floor(rand() * (n - 3));
  A = double(rand(n) < 0.4);
  values = choices(1 + floor(rand(1, n) * numel(choices)));
  incumbents = [-Inf, -M, 0, sum(values(1:k))];
  incumbent = incumbents(1 + floor(rand() * 4));
  [b1, m1] = Zentrova(n, k, values, A, 1:k, incumbent);
  [b2, m2] = plain_search(n, k, values, A, 1:k, incumbent);
  assert(isequal(b1, b2) && isequal(m1, m2), 'trial %d differs', trial);
end
rand('state', state);
end
