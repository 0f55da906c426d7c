function write_rows(file, header, rows)
%WRITE_ROWS Writes ROWS (a cell array, one row per call) under HEADER (a
%   cell array of column names) as comma-separated lines into FILE, for
%   bench/performance_page.m. Numbers are written with 6 significant digits.
fid = fopen(file, 'w');
if fid < 0
  error('write_rows:cannotWrite', 'cannot write %s', file);
end
fprintf(fid, '%s\n', strjoin(header, ','));
for r = 1:size(rows, 1)
  cells = rows(r, :);
  for c = 1:numel(cells)
    if isnumeric(cells{c})
      cells{c} = sprintf('%.6g', cells{c});
    end
  end
  fprintf(fid, '%s\n', strjoin(cells, ','));
end
fclose(fid);
end
