function hub_host_bench(caseFile, resultsDir)
%HUB_HOST_BENCH Time per call from the host on the setup case that
%   zentrova_hub_bench writes (--setup-case=CASEFILE): a power-law graph
%   of 2,500 nodes and about 80,000 links, seeded at its hub, k = 5, whose
%   walk settles a few hundred runs at most, so that the time is mostly the
%   work done before the walk. The median of many calls with the sparse
%   matrix, then with k = 2 (which searches nothing) as the floor of a call.
%   With RESULTSDIR, the figures also go into hub_host.csv there.
[n, k, values, A, members, value] = read_case(caseFile);
fprintf('%-22s %6s %8s %2s %12s %12s\n', 'case', 'n', 'arcs', 'k', 'median ms', 'best');
[best, ms] = median_call(@() Zentrova(n, k, values, A, members, value));
fprintf('%-22s %6d %8d %2d %12.4f %12.3f\n', 'setup, sparse', n, nnz(A), k, ms, best);
[~, floorMs] = median_call(@() Zentrova(n, 2, values, A, members, value));
fprintf('%-22s %6d %8d %2d %12.4f\n', 'setup, sparse, k = 2', n, nnz(A), 2, floorMs);
if nargin > 1
  write_rows(fullfile(resultsDir, 'hub_host.csv'), {'case', 'n', 'arcs', 'k', 'median_ms'}, ...
             {'setup case', n, nnz(A), k, ms; 'setup case with k = 2', n, nnz(A), 2, floorMs});
end
end

function [n, k, values, A, members, value] = read_case(caseFile)
% "n k value", the members, the values, then one arc "from to" a line.
fid = fopen(caseFile, 'r');
if fid < 0
  error('hub_host_bench:noCase', 'cannot read %s: run zentrova_hub_bench first', caseFile);
end
header = fscanf(fid, '%f', 3);
[n, k, value] = deal(header(1), header(2), header(3));
members = fscanf(fid, '%f', k)';
values = fscanf(fid, '%f', n)';
arcs = fscanf(fid, '%f', [2 Inf])';
fclose(fid);
A = sparse(arcs(:, 2), arcs(:, 1), 1, n, n);  % A(v, m): an arc m -> v
end

function [result, ms] = median_call(fn)
% At least 50 calls and a second of them, the median time of one.
times = [];
result = fn();
while numel(times) < 50 || sum(times) < 1
  t = tic;
  result = fn();
  times(end + 1) = toc(t); %#ok<AGROW>
end
ms = median(times) * 1e3;
end
