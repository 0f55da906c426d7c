function cases = test_gateway()
%TEST_GATEWAY What the module returns for valid calls.
addpath(fullfile(fileparts(mfilename('fullpath')), '..', '..', 'bench'));
cases = {@worked_example, @equal_sum_keeps_incumbent, @node_numbers_truncated, ...
         @small_k_searches_nothing, @counts_truncated, @incumbent_value_not_written, ...
         @row_input_gives_column, @one_output_still_searches, @extra_inputs_ignored, ...
         @placeholders_pass_through, @special_values_accepted, @numeric_classes_for_counts, ...
         @agrees_with_m_code_search, @empty_graph};
end

function A = example()
A = example_graph(6, [1 2; 1 3; 3 4; 2 5]);
end

function worked_example()
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], example(), [1 2 5], 0);
assert(isequal(best, 13) && isequal(members, [1; 3; 4]));
end

function equal_sum_keeps_incumbent()
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], example(), [1 2 5], 13);
assert(isequal(best, 13) && isequal(members, [1; 2; 5]));
end

function node_numbers_truncated()
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], example(), [1 2.7 5.2], 100);
assert(isequal(best, 100) && isequal(members, [1; 2; 5]));
end

function small_k_searches_nothing()
[best, members] = Zentrova(5, 2, [1 2 3 4 5], ones(5), [1 2.9], -Inf);
assert(isequal(best, -Inf) && isequal(members, [1; 2]));
[best, members] = Zentrova(5, 0, 1:5, ones(5), [], 4);
assert(isequal(best, 4) && isequal(size(members), [0 1]));
end

function counts_truncated()
[b1, m1] = Zentrova(6.7, 3.2, [6 5 4 3 2 1], example(), [1 2 5], 0);
[b2, m2] = Zentrova(6, 3, [6 5 4 3 2 1], example(), [1 2 5], 0);
assert(isequal(b1, b2) && isequal(m1, m2));
end

function incumbent_value_not_written()
incumbent = 0;
best = Zentrova(6, 3, [6 5 4 3 2 1], example(), [1 2 5], incumbent);
assert(best == 13 && incumbent == 0);
end

function row_input_gives_column()
[~, members] = Zentrova(6, 3, [6 5 4 3 2 1], example(), [1 2 5], 100);
assert(isequal(size(members), [3 1]));
[~, members] = Zentrova(6, 3, [6 5 4 3 2 1], example(), [1; 2; 5; 9], 100);
assert(isequal(members, [1; 2; 5]));
end

function one_output_still_searches()
best = Zentrova(6, 3, [6 5 4 3 2 1], example(), [1 2 5], 0);
assert(best == 13);
Zentrova(6, 3, [6 5 4 3 2 1], example(), [1 2 5], 0);
end

function extra_inputs_ignored()
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], example(), [1 2 5], 0, 'x', {});
assert(isequal(best, 13) && isequal(members, [1; 3; 4]));
end

function placeholders_pass_through()
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], example(), [0 -7 99], 100);
assert(isequal(best, 100) && isequal(members, [0; -7; 99]));
[~, members] = Zentrova(6, 3, [6 5 4 3 2 1], example(), [0 -7 99], 0);
assert(isequal(members, [0; 3; 4]));
end

function special_values_accepted()
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], example(), [1 2 5], NaN);
assert(isnan(best) && isequal(members, [1; 2; 5]));
[best, members] = Zentrova(6, 3, [6 5 NaN Inf 2 1], example(), [1 2 5], -Inf);
assert(isequal(best, -Inf) && isequal(members, [1; 2; 5]));
A = example();
A(1, 2) = NaN;
A(2, 1) = -Inf;
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], A, [1 2 5], 0);
assert(isequal(best, 13) && isequal(members, [1; 3; 4]));
end

function numeric_classes_for_counts()
[best, members] = Zentrova(int8(6), uint16(3), [6 5 4 3 2 1], example(), [1 2 5], 0);
assert(isequal(best, 13) && isequal(members, [1; 3; 4]));
[best, ~] = Zentrova(single(6.5), int32(3), [6 5 4 3 2 1], example(), [1 2 5], 0);
assert(isequal(best, 13));
end

function agrees_with_m_code_search()
% Random graphs against the plain M-code walk.
state = rand('state'); %#ok<RAND>
rand('state', 7); %#ok<RAND>
for trial = 1:60
  n = 4 + floor(rand() * 8);
  k = 3 + floor(rand() * (n - 3));
  A = double(rand(n) < 0.4);
  if rand() < 0.5
    A = double((A + A') > 0);
  end
  values = round(rand(1, n) * 8) - 2;
  if rand() < 0.5
    values(2:end) = sort(values(2:end), 'descend');
  end
  incumbent = [1, 2:k];
  start = floor(rand() * 6) - 1;
  [best, members] = Zentrova(n, k, values, A, incumbent, start);
  [mBest, mMembers] = plain_search(n, k, values, A, incumbent, start);
  assert(isequal(best, mBest) && isequal(members, mMembers), ...
         'trial %d differs', trial);
end
rand('state', state); %#ok<RAND>
end

function empty_graph()
[best, members] = Zentrova(0, 0, [], [], [], 3);
assert(isequal(best, 3) && isequal(size(members), [0 1]));
end
