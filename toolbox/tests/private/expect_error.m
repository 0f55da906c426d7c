function expect_error(id, fn)
%EXPECT_ERROR Assert that calling FN raises an error with identifier ID.
try
  fn();
catch err
  assert(strcmp(err.identifier, id), ...
         'expected error %s, got %s (%s)', id, err.identifier, err.message);
  return;
end
error('expected error %s, but the call returned', id);
end
