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
panels = struct('title', networks, 'ks', [], 'slowest', [], 'middle', [], 'open', []);
for g = 1:numel(networks)
  mine = strcmp(network, networks{g});
  ks = unique(k(mine));
  panels(g).ks = ks;
  for method = 1:2
    for i = 1:numel(ks)
      t = times(mine & k == ks(i), method);
      panels(g).open(method, i) = any(t < 0);
      panels(g).slowest(method, i) = ifelse(any(t < 0), deadline, max(t));
    end
  end
  panels(g).open = logical(panels(g).open);
end
k_chart(panels, {'findBestGroup', 'walk route'}, 'slowest call, ms', [1e-2, 2 * deadline], ...
        pngFile);
fprintf('wrote %s\n', pngFile);
end
