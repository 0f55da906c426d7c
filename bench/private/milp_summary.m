function lines = milp_summary(calls)
%MILP_SUMMARY What the calls of milp_bench.m add up to, as Markdown list
%   lines: how many glpk proved, whether the values agree on all of them,
%   the median and least of glpk's time over zentrova_best's, every call
%   where zentrova_best was the slower, and every call glpk gave up on
%   where zentrova_best took longer than glpk's deadline. CALLS is a
%   struct array with the fields of milp_bench.m's rows (network, seed,
%   values, k, ball, best_ms, glpk_ms, proved, same, best_value,
%   glpk_value, deadline_s), as written to milp_calls.csv.
if isempty(calls)
  lines = {'- No calls.'};
  return;
end
noGroup = [calls.ball] < [calls.k];
proved = logical([calls.proved]) & ~noGroup;
deadline = max([calls.deadline_s]);
lines = [{counted(calls, noGroup, proved, deadline)}, compared(calls(proved)), ...
         over_deadline(calls(~proved & ~noGroup), deadline)];
end

function line = counted(calls, noGroup, proved, deadline)
if ~any(noGroup)
  line = sprintf(['- %d calls; glpk proved the optimum within its deadline of %g s ', ...
                  'on %d of them.'], numel(calls), deadline, sum(proved));
  return;
end
wrong = sum(~strcmp({calls(noGroup).same}, 'yes'));
line = sprintf(['- %d calls. %d have no group (fewer than k nodes within k-1 arcs of ', ...
                'the seed; glpk not called), and zentrova_best returned -Inf on %s; ', ...
                'of the other %d, glpk proved the optimum within its deadline of %g s ', ...
                'on %d.'], numel(calls), sum(noGroup), ...
               ifelse(wrong == 0, 'all', sprintf('all but %d', wrong)), sum(~noGroup), ...
               deadline, sum(proved));
end

% The calls both finished: the values, the ratios and the slower calls.
function lines = compared(both)
lines = {};
if isempty(both)
  return;
end
differ = both(~strcmp({both.same}, 'yes'));
if isempty(differ)
  lines{end + 1} = sprintf('- The values agree on all %d.', numel(both));
else
  lines{end + 1} = sprintf('- The values differ on %d: %s.', numel(differ), ...
                           strjoin(arrayfun(@differing, differ, 'UniformOutput', false), '; '));
end
ratios = [both.glpk_ms] ./ [both.best_ms];
[least, which] = min(ratios);
lines{end + 1} = sprintf(['- glpk''s time over zentrova_best''s: median %s, least %s ', ...
                          '(%s).'], ratio(median(ratios)), ratio(least), named(both(which)));
slower = both(ratios < 1);
if isempty(slower)
  lines{end + 1} = '- zentrova_best was faster than glpk on every one of them.';
else
  lines{end + 1} = sprintf('- zentrova_best was slower than glpk on %d: %s.', numel(slower), ...
                           strjoin(arrayfun(@timed, slower, 'UniformOutput', false), '; '));
end
end

% Where glpk gave up, zentrova_best's time stands beside the deadline
% only: no ratio, but a call longer than the deadline is one glpk did not
% answer either.
function lines = over_deadline(stopped, deadline)
lines = {};
over = stopped([stopped.best_ms] > 1e3 * deadline);
if ~isempty(over)
  lines{end + 1} = sprintf(['- zentrova_best took longer than glpk''s deadline on %d of the ', ...
                            '%d calls glpk did not finish: %s.'], numel(over), numel(stopped), ...
                           strjoin(arrayfun(@alone, over, 'UniformOutput', false), '; '));
end
end

function text = named(c)
text = sprintf('%s, %s seed, %s values, k = %d', c.network, c.seed, c.values, c.k);
end

function text = differing(c)
text = sprintf('%s: zentrova_best %.17g, glpk %.17g', named(c), c.best_value, c.glpk_value);
end

function text = timed(c)
text = sprintf('%s: %.3g ms against %.3g ms', named(c), c.best_ms, c.glpk_ms);
end

function text = alone(c)
text = sprintf('%s: %.3g ms', named(c), c.best_ms);
end

function text = ratio(r)
if r >= 100
  text = sprintf('%.0f', r);
else
  text = sprintf('%.3g', r);
end
end
