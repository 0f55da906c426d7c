%ZENTROVA_DEMO The worked example: six nodes, groups of three.
% Arcs 1-2, 1-3, 3-4, 2-5; node values 6 5 4 3 2 1; the caller already
% holds the group {1, 2, 5} with value 0.
A = zeros(6);
arcs = [1 2; 1 3; 3 4; 2 5];
A(sub2ind([6 6], arcs(:, 1), arcs(:, 2))) = 1;
A = A + A';
[best, members] = Zentrova(6, 3, [6 5 4 3 2 1], A, [1 2 5], 0);
fprintf('best value: %g\n', best);
fprintf('members:    %s\n', mat2str(members'));
