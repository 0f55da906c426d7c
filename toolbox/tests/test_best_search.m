function cases = test_best_search()
%TEST_BEST_SEARCH zentrova_best's own search against the route it replaced
%   (a renumbered Zentrova walk per seed) on random graphs, the 'Threads'
%   option, and the options refused.
cases = {@same_values_as_the_walk_route, @one_thread_gives_the_same_answers, ...
         @refused_options};
end

% Directed and undirected, sparse and full, integer values (exact sums, so
% equal values; the groups too where the best is unique) and normal ones.
function same_values_as_the_walk_route()
restorePath = toolbox_on_path(); %#ok<NASGU>
rand('state', 28); %#ok<RAND>
randn('state', 28); %#ok<RAND>
for trial = 1:24
  n = 20 + floor(rand() * 30);
  arcs = sprand(n, n, 3 / n) > 0;
  if mod(trial, 2) == 0
    arcs = arcs | arcs';
  end
  arcs(1:n + 1:end) = false;
  if mod(trial, 3) == 0
    arcs = full(arcs);
  end
  if mod(trial, 4) < 2
    values = floor(rand(1, n) * 9) - 4;
  else
    values = randn(1, n);
  end
  k = 2 + mod(trial, 6);
  [members, value] = zentrova_best(arcs, values, 1:n, k);
  [walkMembers, walkValue] = walk_route_best(arcs, values, 1:n, k);
  assert(isequal(isnan(members), isnan(walkMembers)), 'trial %d: groups differ in being', trial);
  found = ~isnan(value) & value > -Inf;
  if all(values == fix(values))
    assert(isequal(value, walkValue), 'trial %d: values differ', trial);
  else
    assert(all(abs(value(found) - walkValue(found)) <= 1e-12 * k * max(abs(values))), ...
           'trial %d: values differ beyond rounding', trial);
  end
end
end

function one_thread_gives_the_same_answers()
restorePath = toolbox_on_path(); %#ok<NASGU>
rand('state', 3); %#ok<RAND>
n = 300;
arcs = sprand(n, n, 4 / n) > 0;
arcs = arcs | arcs';
values = randn(1, n);
[members, value] = zentrova_best(arcs, values, 1:n, 6);
[oneMembers, oneValue] = zentrova_best(arcs, values, 1:n, 6, 'Threads', 1);
[twoMembers, twoValue] = zentrova_best(arcs, values, 1:n, 6, 'threads', int8(2));
assert(isequaln(members, oneMembers) && isequal(value, oneValue));
assert(isequaln(members, twoMembers) && isequal(value, twoValue));
% More threads than can be started: as many as there are seeds at most.
for threads = {1e10, intmax('int64'), sparse(3)}
  [manyMembers, manyValue] = zentrova_best(arcs, values, 1:20, 6, 'Threads', threads{1});
  assert(isequaln(members(1:20, :), manyMembers) && isequal(value(1:20), manyValue));
end
end

function refused_options()
restorePath = toolbox_on_path(); %#ok<NASGU>
A = [0 1 1; 1 0 0; 1 0 0];
v = [3 2 1];
badValues = {{'Threads'}, {'Threads', 0}, {'Threads', 1.5}, {'Threads', Inf}, ...
             {'Threads', NaN}, {'Threads', [1 2]}, {'Threads', '2'}, {'Threads', true}, ...
             {'Threads', 1 + 1i}};
for c = 1:numel(badValues)
  expect_error('Zentrova:badOption', @() zentrova_best(A, v, 1, 2, badValues{c}{:}));
end
for c = {{'Thread', 2}, {2, 'Threads'}}
  expect_error('Zentrova:unknownOption', @() zentrova_best(A, v, 1, 2, c{1}{:}));
end
end

% Puts the toolbox folder (zentrova_best) behind the built module; the
% returned object puts the path back.
function restore = toolbox_on_path()
previousPath = addpath(fileparts(fileparts(mfilename('fullpath'))), '-end');
restore = onCleanup(@() path(previousPath));
end
