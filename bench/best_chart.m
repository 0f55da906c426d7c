function best_chart(csvFile, pngFile)
%BEST_CHART The best-group benchmark (the CSV that zentrova_best_group_bench
%   --csv writes) drawn into PNGFILE with gnuplot: for each network, the
%   slowest call at each k (over the seeds and the kinds of values) of
%   findBestGroup and of the walk route it replaced, in ms, log scale. A
%   hollow mark is a slowest call stopped at the deadline: its time is a
%   lower bound.
text = fileread(csvFile);
lines = strsplit(strtrim(text), "\n");
fields = cellfun(@(line) strsplit(line, ','), lines(2:end), 'UniformOutput', false);
network = cellfun(@(f) f{1}, fields, 'UniformOutput', false);
k = cellfun(@(f) str2double(f{4}), fields);
times = [cellfun(@(f) str2double(f{6}), fields); cellfun(@(f) str2double(f{7}), fields)]';
deadline = max(times(:));
networks = unique(network, 'stable');
warning('off', 'Octave:gnuplot-graphics');  % no other toolkit draws without a display
graphics_toolkit('gnuplot');
figure('visible', 'off', 'position', [0 0 1200 600]);
names = {'findBestGroup', 'walk route'};
colours = [0 0.45 0.74; 0.85 0.33 0.1];
for g = 1:numel(networks)
  subplot(2, ceil(numel(networks) / 2), g);
  set(gca, 'yscale', 'log', 'fontsize', 9);
  hold on;
  mine = strcmp(network, networks{g});
  ks = unique(k(mine));
  handles = zeros(1, 2);
  for method = 1:2
    slowest = zeros(size(ks));
    stopped = false(size(ks));
    for i = 1:numel(ks)
      t = times(mine & k == ks(i), method);
      stopped(i) = any(t < 0);
      slowest(i) = max(t);
      if stopped(i)
        slowest(i) = deadline;
      end
    end
    handles(method) = semilogy(ks, slowest, '-o', 'color', colours(method, :), ...
             'markerfacecolor', colours(method, :), 'markersize', 4);
    semilogy(ks(stopped), slowest(stopped), 'o', 'color', colours(method, :), ...
             'markerfacecolor', 'w', 'markersize', 6);
  end
  title(networks{g});
  xlabel('k');
  ylabel('slowest call, ms');
  ylim([1e-2, 2 * deadline]);
  grid on;
  if g == 1
    legend(handles, names, 'location', 'northwest');
  end
end
print(pngFile, '-dpng');
fprintf('wrote %s\n', pngFile);
end
