function calls = call_catalog()
%CALL_CATALOG Calls covering every input form and every error path.
%   CALLS is an N-by-3 cell array: a label, the argument list, and the
%   error identifier expected ('' for a call that must succeed).
A = example_graph(6, [1 2; 1 3; 3 4; 2 5]);
v = [6 5 4 3 2 1];
calls = {
  'full double',      {6, 3, v, A, [1 2 5], 0}, ''
  'sparse double',    {6, 3, v, sparse(A), [1 2 5], 0}, ''
  'logical',          {6, 3, v, A > 0, [1 2 5], 0}, ''
  'sparse logical',   {6, 3, v, sparse(A > 0), [1 2 5], 0}, ''
  'NaN entries',      {6, 3, [6 NaN 4 3 2 1], A, [1 2.5 5], NaN}, ''
  'k = 2',            {5, 2, 1:5, ones(5), [1 2.9], -Inf}, ''
  'not enough',       {6, 3, v, A, [1 2 5]}, 'Zentrova:notEnoughInputs'
  'wrong type n',     {'6', 3, v, A, [1 2 5], 0}, 'Zentrova:wrongType'
  'wrong type adj',   {6, 3, v, single(A), [1 2 5], 0}, 'Zentrova:wrongType'
  'wrong type cell',  {6, 3, v, A, {1 2 5}, 0}, 'Zentrova:wrongType'
  'not scalar',       {[6 6], 3, v, A, [1 2 5], 0}, 'Zentrova:notScalar'
  'out of range',     {6, -1, v, A, [1 2 5], 0}, 'Zentrova:outOfRange'
  'k too large',      {6, 6, v, A, 1:6, 0}, 'Zentrova:kTooLarge'
  'short values',     {6, 3, v(1:5), A, [1 2 5], 0}, 'Zentrova:tooFewElements'
  'short sparse',     {6, 3, v, sparse(A(1:5, :)), [1 2 5], 0}, 'Zentrova:tooFewElements'
  'bad node number',  {6, 3, v, A, [1 NaN 5], 0}, 'Zentrova:badNodeNumber'
};
end
