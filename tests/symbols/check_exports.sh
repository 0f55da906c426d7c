#!/bin/sh
# Each module's dynamic symbol table must define mexFunction and no symbol
# of the search core, mangled or demangled: Octave loads modules with their
# symbols global, and a core symbol one module exports is the one every
# module loaded after it runs.
# check_exports.sh NM MODULE...
set -eu
nm=$1
shift
status=0
for module in "$@"; do
  mangled=$("$nm" -D --defined-only "$module")
  demangled=$("$nm" -D --defined-only -C "$module")
  leaked=$(printf '%s\n%s\n' "$mangled" "$demangled" | grep -i zentrova || true)
  if [ -n "$leaked" ]; then
    echo "FAIL: $module exports symbols of the core, such as:" >&2
    printf '%s\n' "$leaked" | head -n 5 >&2
    status=1
  elif ! printf '%s\n' "$mangled" | grep -q ' T mexFunction$'; then
    echo "FAIL: $module does not export mexFunction" >&2
    status=1
  else
    echo "$module: exports mexFunction and no core symbol"
  fi
done
exit $status
