function [best, members] = plain_search(n, k, values, A, incumbentMembers, incumbentValue)
%PLAIN_SEARCH The Zentrova walk written in plain M-code, step by step.
%   Same call and outputs as Zentrova for valid input; used to check the
%   module from the host and to time it against what a user would write.
n = fix(n);
k = fix(k);
best = incumbentValue(1);
members = fix(incumbentMembers(1:k));
members = members(:);
if k <= 2
  return;
end
c = 1:k;                 % node numbers, c(1) = 1 throughout
p = k;                   % the next advance raises c(p - 1)
while true
  c(p - 1) = c(p - 1) + 1;
  for t = p:k
    c(t) = c(t - 1) + 1;
  end
  p = p - 1;
  while true
    s = 0;
    for i = 1:k
      s = s + values(c(i));
    end
    if ~(s > best)
      break;
    end
    if is_connected(A, c)
      best = s;
      members(2:k) = c(2:k);
      break;
    end
    if c(k) >= n
      break;
    end
    c(k) = c(k) + 1;
    p = k;
  end
  if p <= 2
    return;
  end
end
end

function yes = is_connected(A, c)
% Directed reachability from c(1) over arcs between members only.
reached = false(1, numel(c));
reached(1) = true;
grew = true;
while grew
  grew = false;
  for i = find(reached)
    for j = find(~reached)
      if A(c(j), c(i)) > 0
        reached(j) = true;
        grew = true;
      end
    end
  end
end
yes = all(reached);
end
