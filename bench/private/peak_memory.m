function [result, extraBytes] = peak_memory(fn)
%PEAK_MEMORY Calls FN and returns its result with the most resident memory
%   it took beyond what the process held when it started (Linux: the peak
%   is reset through /proc/self/clear_refs, then read from VmHWM).
fid = fopen('/proc/self/clear_refs', 'w');
fprintf(fid, '5');
fclose(fid);
before = status_kib('VmRSS');
result = fn();
extraBytes = (status_kib('VmHWM') - before) * 1024;
end

function kib = status_kib(field)
text = fileread('/proc/self/status');
kib = sscanf(regexp(text, [field ':\s*\d+'], 'match', 'once'), [field ': %d']);
end
