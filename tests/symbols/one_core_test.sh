#!/bin/sh
# One module, one core. The module CMake built and the one build_zentrova
# builds export mexFunction alone; and in one Octave process where a module
# that defines the core's functions with wrong bodies was loaded first,
# each still answers from its own core.
# one_core_test.sh OCTAVE_CLI MKOCTFILE NM TOOLBOX_DIR SOURCE_DIR
set -eu
octave=$1 mkoctfile=$2 nm=$3 toolbox=$4 source=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
run() { "$octave" --no-gui --norc --quiet --no-window-system --eval "$1"; }

run "addpath('$source/toolbox'); build_zentrova('$work/built')"
status=0
sh "$here/check_exports.sh" "$nm" "$toolbox/Zentrova.mex" "$work/built/Zentrova.mex" || status=1

# The impostor is built as mkoctfile builds by default: everything exported.
mkdir impostor
"$mkoctfile" --mex -std=c++17 "-I$source/search" "$here/impostor_core.cpp" \
  -o "$work/impostor/ZentrovaImpostor.mex"
for folder in "$toolbox" "$work/built"; do
  run "addpath('$work/impostor');
       assert(ZentrovaImpostor() == -12345, 'the impostor''s core does not run');
       addpath('$folder');
       A = zeros(6);
       A(sub2ind([6 6], [1 1 3 2], [2 3 4 5])) = 1;
       A = A + A';
       [best, members] = Zentrova(6, 3, [6 5 4 3 2 1], A, [1 2 5], 0);
       assert(isequal(best, 13) && isequal(members, [1; 3; 4]), ...
              'with the impostor loaded first, %s answers %g', which('Zentrova'), best);
       printf('%s answers from its own core\n', which('Zentrova'));" || status=1
done
exit $status
