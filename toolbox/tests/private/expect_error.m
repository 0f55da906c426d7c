function expect_error(id, fn, needed)
%EXPECT_ERROR Assert that calling FN raises an error with identifier ID,
%   and, given NEEDED, that its message holds NEEDED.
try
  fn();
catch err
  assert(strcmp(err.identifier, id), ...
         'expected error %s, got %s (%s)', id, err.identifier, err.message);
  if nargin == 3
    assert(~isempty(strfind(err.message, needed)), ...
           'the message of %s lacks "%s": %s', id, needed, err.message);
  end
  return;
end
error('expected error %s, but the call returned', id);
end
