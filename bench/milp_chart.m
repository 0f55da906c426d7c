function milp_chart(csvFile, pngFile)
%MILP_CHART zentrova_best beside glpk on the real networks (the
%   milp_calls.csv that milp_bench writes) drawn into PNGFILE with gnuplot:
%   for each network, time against k, log scale, of zentrova_best and of
%   glpk solving the mixed-integer program of the same calls: the slowest
%   call at each k (over the seeds and the kinds of values) as a solid
%   line, the median as a dashed one. Where glpk did not prove some call
%   at a k within its deadline, its mark is hollow: its slowest time is
%   then a lower bound. Calls with no group (fewer than k nodes near the
%   seed, where glpk is not called) are left out.
calls = read_rows(csvFile);
calls = calls([calls.ball] >= [calls.k]);
networks = unique({calls.network}, 'stable');
panels = struct('title', networks, 'ks', [], 'slowest', [], 'middle', [], 'open', []);
for g = 1:numel(networks)
  mine = calls(strcmp({calls.network}, networks{g}));
  panels(g).ks = unique([mine.k]);
  for method = 1:2
    [panels(g).slowest(method, :), panels(g).middle(method, :), panels(g).open(method, :)] = ...
        per_k(mine, panels(g).ks, method);
  end
end
k_chart(panels, {'zentrova_best', 'glpk'}, 'ms per call', [], pngFile);
fprintf('wrote %s from %d calls\n', pngFile, numel(calls));
end

% The slowest and the median time at each k, and whether the slowest is
% only a lower bound (glpk stopped before it proved a call there).
function [slowest, middle, open] = per_k(calls, ks, method)
slowest = zeros(size(ks));
middle = zeros(size(ks));
open = false(size(ks));
for i = 1:numel(ks)
  at = calls([calls.k] == ks(i));
  if method == 1
    ms = [at.best_ms];
  else
    ms = [at.glpk_ms];
    open(i) = ~all([at.proved] == 1);
  end
  slowest(i) = max(ms);
  middle(i) = median(ms);
end
end
