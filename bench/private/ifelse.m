function out = ifelse(condition, a, b)
%IFELSE A if CONDITION holds, else B.
if condition
  out = a;
else
  out = b;
end
end
