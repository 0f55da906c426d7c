function cases = test_errors()
%TEST_ERRORS Every refused call raises its Zentrova: identifier, and the
%   module keeps working afterwards.
cases = {@too_few_inputs, @too_many_outputs, @bad_counts, @k_too_large, ...
         @too_few_elements, @wrong_types, @bad_node_numbers, @message_names_argument};
end

function args = good()
args = {6, 3, [6 5 4 3 2 1], example_graph(6, [1 2; 1 3; 3 4; 2 5]), [1 2 5], 0};
end

% Calls the module with input POSITION of the good call replaced by VALUE,
% expects ID, then checks that a good call still gives the right answer.
function expect_refused(id, position, value)
args = good();
original = args{position};
args{position} = value;
expect_error(id, @() Zentrova(args{:}));
args{position} = original;
[best, members] = Zentrova(args{:});
assert(best == 13 && isequal(members, [1; 3; 4]));
end

function too_few_inputs()
args = good();
for count = 0:5
  expect_error('Zentrova:notEnoughInputs', @() Zentrova(args{1:count}));
end
end

function too_many_outputs()
args = good();
expect_error('Zentrova:tooManyOutputs', @() call_with_three_outputs(args));
end

function call_with_three_outputs(args)
[a, b, c] = Zentrova(args{:}); %#ok<ASGLU>
end

function bad_counts()
for position = 1:2
  expect_refused('Zentrova:notScalar', position, [6 6]);
  expect_refused('Zentrova:notScalar', position, zeros(1, 0));
  for value = {NaN, Inf, -Inf, -1, 2^31, -2^40}
    expect_refused('Zentrova:outOfRange', position, value{1});
  end
  expect_refused('Zentrova:wrongType', position, 'a');
  expect_refused('Zentrova:wrongType', position, true);
  expect_refused('Zentrova:wrongType', position, {6});
  expect_refused('Zentrova:wrongType', position, 6 + 1i);
  expect_refused('Zentrova:wrongType', position, sparse(6));
end
end

function k_too_large()
args = good();
expect_error('Zentrova:kTooLarge', @() Zentrova(3, 3, 1:3, ones(3), [1 2 3], 0));
expect_error('Zentrova:kTooLarge', @() Zentrova(6, 6, args{3:4}, 1:6, 0));
expect_error('Zentrova:kTooLarge', @() Zentrova(6, 9.5, args{3:4}, 1:9, 0));
% k <= 2 never searches, so it may exceed n.
best = Zentrova(1, 2, 1, 1, [1 1], 5);
assert(best == 5);
end

function too_few_elements()
A = example_graph(6, [1 2; 1 3; 3 4; 2 5]);
expect_refused('Zentrova:tooFewElements', 3, [6 5 4 3 2]);
expect_refused('Zentrova:tooFewElements', 4, A(1:35));
expect_refused('Zentrova:tooFewElements', 4, A(1:5, 1:5));
expect_refused('Zentrova:tooFewElements', 5, [1 2]);
expect_refused('Zentrova:tooFewElements', 6, []);
end

function wrong_types()
A = example_graph(6, [1 2; 1 3; 3 4; 2 5]);
bad = {'abcdef', {1, 2, 3, 4, 5, 6}, struct('a', 1:6), int32(1:6), single(1:6), ...
       true(1, 6), (1:6) + 1i, sparse(1:6)};
for b = 1:numel(bad)
  expect_refused('Zentrova:wrongType', 3, bad{b});
end
for b = {single(A), uint8(A), complex(A, 0), sparse(A + 1i), 'abc', {A}}
  expect_refused('Zentrova:wrongType', 4, b{1});
end
for b = {int32([1 2 5]), 'abc', {1, 2, 5}, [1 2 5] + 1i, sparse([1 2 5])}
  expect_refused('Zentrova:wrongType', 5, b{1});
end
for b = {int32(0), '0', {0}, 1i, sparse(0), false}
  expect_refused('Zentrova:wrongType', 6, b{1});
end
end

function bad_node_numbers()
for value = {NaN, Inf, -Inf, 2^31, -2^31, 1e300}
  expect_refused('Zentrova:badNodeNumber', 5, [1 value{1} 5]);
end
% The largest magnitudes that still fit are accepted and passed through.
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], zeros(6), [1 2^31 - 1 -(2^31 - 1)], 0);
assert(best == 0 && isequal(members, [1; 2^31 - 1; -(2^31 - 1)]));
end

function message_names_argument()
try
  Zentrova(6, 3, [6 5 4 3 2], zeros(6), [1 2 5], 0);
  error('no error raised');
catch err
  assert(~isempty(strfind(err.message, 'input 3 (values)')), err.message);
  assert(~isempty(strfind(err.message, 'at least 6')), err.message);
end
end
