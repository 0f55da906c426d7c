function host_bench(resultsDir)
%HOST_BENCH Time the module against the plain M-code walk in the host.
%   Small cases, since the M-code walk is slow; each pair must agree. With
%   RESULTSDIR, the figures also go into host_plain.csv, host_alone.csv and
%   host_memory.csv there, for bench/performance_page.m.
if nargin < 1
  resultsDir = '';
end
rand('state', 3); %#ok<RAND>
cases = {
  'sparse random', 40, 4, 3
  'sparse random', 60, 4, 3
  'sparse random', 30, 5, 2
  'unsorted values', 40, 4, 3
};
plain = {};
fprintf('%-16s %4s %2s %12s %12s %9s\n', 'family', 'n', 'k', 'M-code s', 'module s', 'ratio');
for c = 1:size(cases, 1)
  [name, n, k, degree] = cases{c, :};
  A = double(rand(n) < degree / (n - 1));
  A = double(triu(A, 1) + triu(A, 1)' > 0);
  values = round(rand(1, n) * 1000) / 8;
  if ~strcmp(name, 'unsorted values')
    values(2:end) = sort(values(2:end), 'descend');
  end
  tic;
  [mBest, mMembers] = plain_search(n, k, values, A, 1:k, -Inf);
  mTime = toc;
  repeats = 0;
  tic;
  while toc < 0.2 || repeats == 0
    [best, members] = Zentrova(n, k, values, A, 1:k, -Inf);
    repeats = repeats + 1;
  end
  zTime = toc / repeats;
  assert(isequal(best, mBest) && isequal(members, mMembers), 'results differ');
  fprintf('%-16s %4d %2d %12.4f %12.6f %9.0f\n', name, n, k, mTime, zTime, mTime / zTime);
  plain(end + 1, :) = {name, n, k, mTime, zTime};
end

% Sparse graphs as users bring them: points in the unit square joined when
% close (mean degree 8), values sorted from node 2 on, the incumbent grown
% greedily from node 1; the module alone, since the M-code walk would take
% hours. Then a star with k = n - 1, the case in which every run is short.
fprintf('\n%-18s %6s %2s %12s %12s\n', 'family', 'n', 'k', 'module s', 'best');
rand('state', 5); %#ok<RAND>
alone = {};
for c = [1000 6; 10000 5; 10000 6]'
  [n, k] = deal(c(1), c(2));
  A = geometric_graph(n, sqrt(8 / (pi * n)));
  values = round(rand(1, n) * 1000) / 8;
  values(2:end) = sort(values(2:end), 'descend');
  [incumbent, value] = greedy_grow(A, values, k);
  tic;
  best = Zentrova(n, k, values, A, incumbent, value);
  seconds = toc;
  fprintf('%-18s %6d %2d %12.4f %12.3f\n', 'random geometric', n, k, seconds, best);
  alone(end + 1, :) = {'random geometric (greedy incumbent)', n, k, seconds};
end
for k = [2000 4000]
  n = k + 1;
  A = sparse([ones(1, n - 1), 2:n], [2:n, ones(1, n - 1)], 1, n, n);
  tic;
  best = Zentrova(n, k, n:-1:1, A, 1:k, -Inf);
  seconds = toc;
  fprintf('%-18s %6d %2d %12.4f %12.0f\n', 'star', n, k, seconds, best);
  alone(end + 1, :) = {'star (k = n - 1)', n, k, seconds};
end

% Lattices with their diagonals, numbered at random, k = 5: the time per
% call, and the most memory the call took beyond the input (resident
% memory's peak during the call), against the input's own bytes. The call
% is timed on its own, then made again for the memory: resetting the peak
% takes longer than the call.
fprintf('\n%-10s %8s %2s %10s %14s %14s %10s\n', 'family', 'n', 'k', 'module s', ...
        'extra MB', 'input MB', 'best');
rand('state', 7); %#ok<RAND>
memory = {};
for side = [317 1000]
  k = 5;
  A = lattice_graph(side);
  n = side^2;
  values = round(rand(1, n) * 1000) / 8;
  values(2:end) = sort(values(2:end), 'descend');
  [incumbent, value] = greedy_grow(A, values, k);
  tic;
  best = Zentrova(n, k, values, A, incumbent, value);
  seconds = toc;
  [~, extra] = peak_memory(@() Zentrova(n, k, values, A, incumbent, value));
  input = whos('A');
  fprintf('%-10s %8d %2d %10.3f %14.1f %14.1f %10.3f\n', 'lattice', n, k, seconds, ...
          extra / 1e6, input.bytes / 1e6, best);
  memory(end + 1, :) = {'lattice', n, k, seconds, extra / 1e6, input.bytes / 1e6};
end
if ~isempty(resultsDir)
  write_rows(fullfile(resultsDir, 'host_plain.csv'), {'case', 'n', 'k', 'mcode_s', 'module_s'}, plain);
  write_rows(fullfile(resultsDir, 'host_alone.csv'), {'case', 'n', 'k', 'module_s'}, alone);
  write_rows(fullfile(resultsDir, 'host_memory.csv'), ...
             {'case', 'n', 'k', 'seconds', 'extra_mb', 'input_mb'}, memory);
end
end
