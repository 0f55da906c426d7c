function k_chart(panels, names, yLabel, yLimits, pngFile)
%K_CHART Time against k, one panel per network, drawn into PNGFILE with
%   gnuplot, log scale: for each of the two methods NAMES, its slowest
%   call at each k as a solid line and, where given, its median dashed.
%   PANELS(g) has the fields title, ks, slowest and middle (2 x numel(ks),
%   middle empty for none) and open (2 x numel(ks) logical: a k whose
%   slowest time is only a lower bound, drawn hollow). YLIMITS empty for
%   gnuplot's own.
warning('off', 'Octave:gnuplot-graphics');  % no other toolkit draws without a display
graphics_toolkit('gnuplot');
figure('visible', 'off', 'position', [0 0 1200 640]);
colours = [0 0.45 0.74; 0.85 0.33 0.1];
for g = 1:numel(panels)
  p = panels(g);
  subplot(2, ceil(numel(panels) / 2), g);
  set(gca, 'yscale', 'log', 'fontsize', 9);
  hold on;
  handles = zeros(1, 2);
  for method = 1:2
    colour = colours(method, :);
    handles(method) = semilogy(p.ks, p.slowest(method, :), '-o', 'color', colour, ...
                               'markerfacecolor', colour, 'markersize', 4);
    if ~isempty(p.middle)
      semilogy(p.ks, p.middle(method, :), '--', 'color', colour);
    end
    open = p.open(method, :);
    semilogy(p.ks(open), p.slowest(method, open), 'o', 'color', colour, ...
             'markerfacecolor', 'w', 'markersize', 6);
  end
  title(p.title);
  xlabel('k');
  ylabel(yLabel);
  if ~isempty(yLimits)
    ylim(yLimits);
  end
  grid on;
  if g == 1
    legend(handles, names, 'location', 'northwest', 'interpreter', 'none');
  end
end
print(pngFile, '-dpng');
end
