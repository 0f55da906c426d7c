function A = geometric_graph(n, radius)
%GEOMETRIC_GRAPH Sparse symmetric graph of N random points in the unit
%   square, joined when closer than RADIUS.
xy = rand(n, 2);
[~, order] = sort(xy(:, 1));
xy = xy(order, :);
from = [];
to = [];
for i = 1:n
  j = i + 1;
  while j <= n && xy(j, 1) - xy(i, 1) < radius
    if norm(xy(j, :) - xy(i, :)) < radius
      from(end + 1) = i; %#ok<AGROW>
      to(end + 1) = j; %#ok<AGROW>
    end
    j = j + 1;
  end
end
from = order(from)';
to = order(to)';
A = sparse([from, to], [to, from], 1, n, n);
end
