%ZENTROVA_DEMO The worked example: six nodes, groups of three.
% Arcs 1-2, 1-3, 3-4, 2-5; node values 6 5 4 3 2 1; the caller already
% holds the group {1, 2, 5} with value 0. Then zentrova_best on the same
% graph, values and seed.
A = zeros(6);
arcs = [1 2; 1 3; 3 4; 2 5];
A(sub2ind([6 6], arcs(:, 1), arcs(:, 2))) = 1;
A = A + A';
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], A, [1 2 5], 0);
[bestMembers, bestValue] = zentrova_best(A, [6 5 4 3 2 1], 1, 3);
fprintf('                Zentrova (the walk)   zentrova_best\n');
fprintf('best value:     %-21g %g\n', best, bestValue);
fprintf('members:        %-21s %s\n', mat2str(members'), mat2str(bestMembers));
fprintf(['They differ because the walk never examines the groups that begin with\n', ...
         'nodes 1 and 2, {1, 2, 3} among them; zentrova_best settles those too.\n']);
