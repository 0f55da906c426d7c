% A search that would run for hours, stopped by SIGINT from outside; then
% the session must still answer. Prints what the shell test checks.
% Node 1's only neighbour is node n, the neighbour of every node: every
% group can still be joined through it. Node n's value is half the others':
% once the first connected group is the incumbent, every group with node n
% has its sum and every other a larger one, so no part of the walk can be
% ruled out (rounding leaves the bound on sums a margin).
halfAtHub = @(n) [0.1 * ones(1, n - 1), 0.05];
hub = @(n) sparse([n * ones(1, n - 1), 1:n - 1], [1:n - 1, n * ones(1, n - 1)], 1, n, n);
n = 2000;
A = hub(n);
values = halfAtHub(n);
fprintf('ready\n');
fflush(stdout);
tic;
try
  Zentrova(n, 5, values, A, 1:5, 0.4);
  fprintf('finished\n');
catch err
  fprintf('caught %s at %.3f\n', err.identifier, time());
end
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], ...
  full(sparse([1 2 1 3 3 4 2 5], [2 1 3 1 4 3 5 2], 1, 6, 6)), [1 2 5], 0);
fprintf('after: %g %s\n', best, mat2str(members'));
if best == 13 && isequal(members', [1 3 4])
  fprintf('after: ok\n');
end
% A second long search must run to its end: the interrupt is spent.
m = 150;
tic;
[~, members] = Zentrova(m, 5, halfAtHub(m), hub(m), 1:5, 0.4);
fprintf('second search: %s in %.3f s\n', mat2str(members'), toc);
if isequal(members', [1 2 3 5 150])
  fprintf('second search: ok\n');
end
