function [members, value] = walk_route_best(arcs, values, seeds, k)
%WALK_ROUTE_BEST The best groups as zentrova_best found them before it had
%   a search of its own: for each seed, the nodes within K-1 arcs
%   renumbered seed first and the rest by value, a greedy incumbent, the
%   best group the walk never examines, then one Zentrova call. ARCS: a
%   logical matrix, ARCS(v, m) an arc m -> v.
members = NaN(numel(seeds), k);
value = -Inf(numel(seeds), 1);
for s = 1:numel(seeds)
  group = best_group(arcs, values, seeds(s), k);
  if ~isempty(group)
    members(s, :) = group;
    value(s) = sum(values(group));
  end
end
end

% The best connected group of K nodes around SEED, ascending, or [] when
% there is none. Every member of a connected group lies within K-1 arcs of
% SEED, so only those nodes are renumbered and searched: SEED first, the
% rest by value, highest first, ties by node number.
function group = best_group(arcs, values, seed, k)
near = nodes_within(arcs, seed, k - 1);
if numel(near) < k
  group = [];
elseif numel(near) == k
  group = near;  % each of them is reached through nodes nearer to SEED
else
  order = [seed, by_value(near(near ~= seed), values)];
  if k == 2
    found = [1 2];  % SEED and its out-neighbour of highest value
  else
    found = searched_group(arcs(order, order), values(order), k);
  end
  group = sort(order(found));
end
end

% The nodes that SEED reaches along at most HOPS arcs, ascending.
function near = nodes_within(arcs, seed, hops)
reached = false(size(arcs, 1), 1);
reached(seed) = true;
frontier = seed;
for hop = 1:hops
  [next, ~] = find(arcs(:, frontier));
  next = sort(next(~reached(next)));
  if isempty(next)
    break;
  end
  frontier = next([true; diff(next) > 0]);  % each node once
  reached(frontier) = true;
end
near = find(reached)';
end

% NODES (ascending) by their values, highest first; the sort is stable, so
% ties keep node order.
function nodes = by_value(nodes, values)
[~, order] = sort(-values(nodes));
nodes = nodes(order);
end

% The best group in the local numbering (node 1 the seed, the values
% non-increasing from node 2 on), 3 <= K <= n-1. Zentrova's walk returns
% the best connected group it examines that beats its incumbent, and it
% never examines the groups whose first K-1 members are nodes 1..K-1; so
% the better of the best of those and a greedy group goes in as the
% incumbent, and whatever the walk returns is the best of all groups.
function found = searched_group(local, localValues, k)
incumbent = greedy_group(local, k);
unwalked = best_unwalked_group(local, k);
if ~isempty(unwalked) && walk_sum(localValues, unwalked) > walk_sum(localValues, incumbent)
  incumbent = unwalked;
end
[~, found] = Zentrova(size(local, 1), k, localValues, local, incumbent, ...
                      walk_sum(localValues, incumbent));
found = found(:)';
end

% A connected group of K nodes grown from node 1, each time by the node of
% highest value (here: the lowest number) that an arc leads to from the
% group; ascending. Node 1 reaches more than K nodes here, so it always
% grows to K.
function group = greedy_group(local, k)
group = zeros(1, k);
group(1) = 1;
taken = false(size(local, 1), 1);
taken(1) = true;
offered = full(local(:, 1)) & ~taken;
for j = 2:k
  next = find(offered, 1);
  group(j) = next;
  taken(next) = true;
  offered(next) = false;
  neighbours = find(local(:, next));
  offered(neighbours(~taken(neighbours))) = true;
end
group = sort(group);
end

% Of the groups {1..K-1, x} with x >= K, the first connected one, which has
% the largest sum of them since the values are non-increasing from node 2
% on; [] when none is connected. Node 1 reaches part of the head 1..K-1 on
% its own; x must be entered from that part and reach all of the rest
% through the rest, which is worked out for every such x at once.
function group = best_unwalked_group(local, k)
group = [];
head = 1:k - 1;
reachedHead = reached_within(local(head, head), 1);
rest = head(~reachedHead);
candidates = find(any(local(:, head(reachedHead)), 2))';
candidates = candidates(candidates >= k);
inner = double(local(rest, rest));
reach = local(rest, candidates);  % (r, c): candidate c reaches rest node r
for step = 2:numel(rest)
  grown = reach | (inner * double(reach)) > 0;
  if isequal(grown, reach)
    break;
  end
  reach = grown;
end
first = find(all(reach, 1), 1);
if ~isempty(first)
  group = [head, candidates(first)];
end
end

% The nodes of the square arc matrix ARCS reached from node START.
function reached = reached_within(arcs, start)
reached = false(size(arcs, 1), 1);
reached(start) = true;
frontier = reached;
while any(frontier)
  frontier = full(any(arcs(:, frontier), 2)) & ~reached;
  reached = reached | frontier;
end
end

% A group's sum as the walk forms it: added in member order, one at a time.
function total = walk_sum(values, group)
partialSums = cumsum(values(group));
total = partialSums(end);
end
