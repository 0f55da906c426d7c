function cases = test_inputs_unchanged()
%TEST_INPUTS_UNCHANGED No call writes into its inputs, whether it returns
%   or raises an error.
cases = {@every_call_leaves_inputs_alone};
end

function every_call_leaves_inputs_alone()
calls = call_catalog();
for c = 1:size(calls, 1)
  args = calls{c, 2};
  saved = cellfun(@unshared_copy, args, 'UniformOutput', false);
  try
    [~, ~] = Zentrova(args{:});
  catch err
    assert(strcmp(err.identifier, calls{c, 3}), '%s: %s', calls{c, 1}, err.identifier);
  end
  for i = 1:numel(args)
    assert(same_bits(args{i}, saved{i}), '%s: input %d changed', calls{c, 1}, i);
  end
end
end

% A copy with storage of its own, so that a write into the original's data
% would show as a difference.
function copy = unshared_copy(x)
copy = x;
if isnumeric(x) || islogical(x) || ischar(x)
  if ~isempty(copy)
    copy(1) = copy(1);
  end
end
end

function same = same_bits(a, b)
same = strcmp(class(a), class(b)) && isequal(size(a), size(b)) && ...
       issparse(a) == issparse(b);
if ~same || ~isfloat(a)
  same = same && isequaln(a, b);
  return;
end
[ia, ja, va] = find(a(:));
[ib, jb, vb] = find(b(:));
same = isequal(ia, ib) && isequal(ja, jb) && ...
       isequal(typecast(full(va(:)), 'uint64'), typecast(full(vb(:)), 'uint64'));
end
