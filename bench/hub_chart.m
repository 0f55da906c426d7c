function hub_chart(csvFile, pngFile)
%HUB_CHART Every call of the hub benchmark (the CSV that zentrova_hub_bench
%   --csv writes) drawn into PNGFILE with gnuplot: the skipping walk's time
%   per call against release 0.2.0's (left) and against the run-by-run
%   walk's (right), log scales, one colour per family. Points below the
%   solid diagonal are faster than the other walk; the dashed lines mark
%   10 times faster than 0.2.0 and 10% slower than run by run. A hollow
%   mark is a call stopped at the deadline, on either axis: its time is a
%   lower bound.
rows = read_rows(csvFile);
families = unique({rows.family});
colours = lines(numel(families));
markers = 'osd^v';  % the colours repeat after seven families, the shapes do not with them
warning('off', 'Octave:gnuplot-graphics');  % no other toolkit draws without a display
graphics_toolkit('gnuplot');
figure('visible', 'off', 'position', [0 0 1100 520]);
others = {'0.2.0', 'run by run'};
guides = [0.1 1.1];
for p = 1:2
  subplot(1, 2, p);
  set(gca, 'xscale', 'log', 'yscale', 'log', 'fontsize', 10);
  hold on;
  handles = zeros(1, numel(families));
  for f = 1:numel(families)
    [x, y, stopped] = pairs(rows, families{f}, others{p});
    marker = markers(mod(f - 1, numel(markers)) + 1);
    % The legend's mark is drawn apart, as a family may have no call
    % that finished on this side.
    handles(f) = loglog(NaN, NaN, marker, 'color', colours(f, :), ...
                        'markerfacecolor', colours(f, :), 'markersize', 5);
    loglog(x(~stopped), y(~stopped), marker, 'color', colours(f, :), ...
           'markerfacecolor', colours(f, :), 'markersize', 5);
    loglog(x(stopped), y(stopped), marker, 'color', colours(f, :), 'markersize', 6);
  end
  span = [1e-3 1e5];
  loglog(span, span, '-', 'color', [0.4 0.4 0.4]);
  loglog(span, guides(p) * span, '--', 'color', [0.4 0.4 0.4]);
  xlim(span);
  ylim(span);
  grid on;
  xlabel([others{p} ' (ms per call)']);
  ylabel('skipping walk (ms per call)');
  title(['skipping walk against ' others{p}], 'fontsize', 11);
  if p == 1
    legend(handles, families, 'location', 'northwest', 'fontsize', 8);
  end
end
print(pngFile, '-dpng', '-r100');
printf('wrote %s from %d calls\n', pngFile, numel(rows));
end

function rows = read_rows(csvFile)
% One record per row and form: family, the row's key, form, ms, stopped.
lines_ = strsplit(fileread(csvFile), "\n");
rows = struct('family', {}, 'key', {}, 'form', {}, 'ms', {}, 'stopped', {});
for i = 2:numel(lines_)
  fields = strsplit(lines_{i}, ',');
  if numel(fields) < 9
    continue;
  end
  rows(end + 1) = struct('family', fields{1}, 'key', strjoin(fields(1:6), ','), ...
                         'form', fields{7}, 'ms', str2double(fields{8}) * 1e3, ...
                         'stopped', strcmp(fields{9}, '1'));
end
end

function [x, y, stopped] = pairs(rows, family, other)
% The other form's time (x) and the skipping walk's (y), row by row.
mine = rows(strcmp({rows.family}, family));
skipping = mine(strcmp({mine.form}, 'skipping'));
x = []; y = []; stopped = logical([]);
for s = skipping
  match = mine(strcmp({mine.key}, s.key) & strcmp({mine.form}, other));
  if isempty(match)
    continue;
  end
  x(end + 1) = match.ms; %#ok<AGROW>
  y(end + 1) = s.ms; %#ok<AGROW>
  stopped(end + 1) = s.stopped || match.stopped; %#ok<AGROW>
end
end
