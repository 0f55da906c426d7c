function [members, value] = greedy_grow(A, values, k)
%GREEDY_GROW An incumbent as a user would bring it: grown from node 1,
%   each time by the neighbour of highest value, until it has K members.
members = 1;
while numel(members) < k
  [next, ~] = find(A(:, members));
  next = setdiff(next, members);
  if isempty(next)
    members = 1:k;
    value = -Inf;
    return;
  end
  [~, best] = max(values(next));
  members(end + 1) = next(best); %#ok<AGROW>
end
members = sort(members);
value = sum(values(members));
end
