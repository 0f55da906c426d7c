function rows = read_rows(file)
%READ_ROWS The comma-separated lines of FILE, its first line the column
%   names, as a struct array with one field per column: numbers where a
%   column holds numbers. Empty when there is no such file.
rows = struct([]);
if exist(file, 'file') ~= 2
  return;
end
lines = strsplit(strtrim(fileread(file)), "\n");
header = strsplit(lines{1}, ',');
for i = 2:numel(lines)
  fields = strsplit(lines{i}, ',');
  row = struct();
  for c = 1:numel(header)
    x = str2double(fields{c});
    if isnan(x) && ~strcmpi(fields{c}, 'nan')
      row.(header{c}) = fields{c};
    else
      row.(header{c}) = x;
    end
  end
  if isempty(rows)
    rows = row;
  else
    rows(end + 1) = row; %#ok<AGROW>
  end
end
end
