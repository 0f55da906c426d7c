% A search that would run for hours, stopped by SIGINT from outside; then
% the session must still answer. Prints what the shell test checks.
n = 2000;
A = sparse([n, n, n - 1, n - 2, n - 3], [1, 1, n, n - 1, n - 2], 1, n, n);
A(n, 1) = 1;
values = ones(1, n);
fprintf('ready\n');
fflush(stdout);
tic;
try
  Zentrova(n, 5, values, A, 1:5, 0);
  fprintf('finished\n');
catch err
  fprintf('caught %s at %.3f\n', err.identifier, time());
end
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], ...
  full(sparse([1 2 1 3 3 4 2 5], [2 1 3 1 4 3 5 2], 1, 6, 6)), [1 2 5], 0);
fprintf('after: %g %s\n', best, mat2str(members'));
% A second long search must run to its end: the interrupt is spent.
m = 300;
B = sparse([m, m - 1, m - 2, m - 3], [1, m, m - 1, m - 2], 1, m, m);
tic;
[~, members] = Zentrova(m, 5, ones(1, m), B, 1:5, 0);
fprintf('second search: %s in %.3f s\n', mat2str(members'), toc);
