function status = run_host_tests()
%RUN_HOST_TESTS Run every test_*.m case in this folder; print a summary.
%   STATUS = RUN_HOST_TESTS() runs the cases that each test_*.m file
%   returns (a cell array of function handles), prints one line per
%   failure and a closing "N passed, N failed" line, and returns 0 when all
%   passed and 1 otherwise. Runs unchanged in MATLAB and Octave.
files = dir(fullfile(fileparts(mfilename('fullpath')), 'test_*.m'));
passed = 0;
failed = 0;
for f = 1:numel(files)
  [~, suite] = fileparts(files(f).name);
  cases = feval(suite);
  for c = 1:numel(cases)
    name = sprintf('%s/%s', suite, func2str(cases{c}));
    try
      cases{c}();
      passed = passed + 1;
    catch err
      failed = failed + 1;
      fprintf('FAILED %s: %s\n', name, err.message);
    end
  end
end
fprintf('%d passed, %d failed\n', passed, failed);
status = double(failed > 0);
end
