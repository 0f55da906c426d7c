function status = memory_soak(calls)
%MEMORY_SOAK Repeated calls must not grow resident memory.
%   STATUS = MEMORY_SOAK(CALLS) makes CALLS calls that cycle through every
%   input form and every error path, and a sparse graph of 2^22 nodes
%   (tens of megabytes taken and given back each time), reads the
%   process's resident memory (Linux) after a warm-up, halfway and at the
%   end, prints the figures, and returns 0 when the second half grew it by
%   less than 512 KiB, 1 otherwise.
catalog = call_catalog();
huge = 2^22;
hugeArgs = {huge, 3, ones(1, huge), sparse([3 1 4 3], [1 3 3 4], 1, huge, huge), 1:3, 0};
    function one_call(i)
      if mod(i, 1000) == 0
        args = hugeArgs;
      else
        args = catalog{mod(i, size(catalog, 1)) + 1, 2};
      end
      try
        if mod(i, 97) == 0
          [~, ~, ~] = Zentrova(args{:});  % too many outputs
        else
          [~, ~] = Zentrova(args{:});
        end
      catch
      end
    end
for i = 1:2000
  one_call(i);
end
tic;
start = resident_kib();
for i = 1:floor(calls / 2)
  one_call(i);
end
middle = resident_kib();
for i = floor(calls / 2) + 1:calls
  one_call(i);
end
finish = resident_kib();
fprintf('%d calls in %.1f s: resident memory %d KiB at start, %d KiB halfway, %d KiB at the end\n', ...
        calls, toc, start, middle, finish);
status = double(finish - middle >= 512);
end

function kib = resident_kib()
status = fileread('/proc/self/status');
token = regexp(status, 'VmRSS:\s*(\d+)', 'tokens', 'once');
kib = sscanf(token{1}, '%d');
end
