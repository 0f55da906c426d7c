% zentrova_best over several seeds on four threads, in a search that would
% run for hours, stopped by SIGINT from outside; then the session must
% still answer. Node 1's only neighbour is node n, the neighbour of every
% node, and every other node has the same value: every group of 5 with
% node 1 holds node n and has the same sum, which (0.1 being no binary
% fraction) no bound can tell from the incumbent's, so the search goes
% through every one. Prints what interrupt_test.sh checks.
hub = @(n) sparse([n * ones(1, n - 1), 1:n - 1], [1:n - 1, n * ones(1, n - 1)], 1, n, n);
halfAtHub = @(n) [0.1 * ones(1, n - 1), 0.05];
n = 2000;
A = hub(n);
values = halfAtHub(n);
fprintf('ready\n');
fflush(stdout);
try
  zentrova_best(A, values, ones(1, 8), 5, 'Threads', 4);
  fprintf('finished\n');
catch err
  fprintf('caught %s at %.3f\n', err.identifier, time());
end
B = zeros(6);
B(sub2ind([6 6], [1 1 3 2], [2 3 4 5])) = 1;
[members, value] = zentrova_best(B + B', [6 5 4 3 2 1], 1, 3);
fprintf('after: %g %s\n', value, mat2str(members));
if value == 15 && isequal(members, [1 2 3])
  fprintf('after: ok\n');
end
% A second long search must run to its end: the interrupt is spent.
m = 300;
tic;
members = zentrova_best(hub(m), halfAtHub(m), [1 2], 4, 'Threads', 2);
fprintf('second search: %s in %.3f s\n', mat2str(members), toc);
if isequal(members, [1 2 3 m; 1 2 3 m])
  fprintf('second search: ok\n');
end
