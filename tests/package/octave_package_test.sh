#!/bin/sh
# The Octave package as a user meets it: pkg install into an empty home,
# then a fresh octave-cli that has only that package loads and checks it,
# then pkg uninstall leaves nothing behind. With NM (on Linux), the module
# pkg built must export mexFunction alone.
# octave_package_test.sh OCTAVE_CLI TARBALL VERSION [NM]
set -eu
octave=$1 tarball=$2 version=$3 nm=${4:-}
checks=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME" "$work/empty"
cd "$work/empty"
run() { "$octave" --no-gui --norc --quiet --no-window-system --eval "$1"; }

run "pkg install -local '$tarball'"
if [ -n "$nm" ] && [ "$(uname -s)" = Linux ]; then
  module=$(find "$HOME" -name Zentrova.mex | head -n 1)
  sh "$checks/../symbols/check_exports.sh" "$nm" "$module"
fi
run "pkg load zentrova; addpath('$checks'); check_release('$version', 'package')"
run "pkg uninstall -local zentrova"
run "assert(isempty(pkg('list', 'zentrova')), 'zentrova is still listed');
     assert(exist('Zentrova') == 0, 'Zentrova is still found');"
left=$(find "$HOME" -iname 'zentrova*' | head -n 1)
[ -z "$left" ] || { echo "left after uninstall: $left" >&2; exit 1; }
echo "uninstalled; nothing left"
