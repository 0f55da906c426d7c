#!/bin/sh
# The MATLAB toolbox zip as a user meets it: unpacked, its folder added to
# the path, build_zentrova run from it (here in Octave), then the worked
# example from a fresh session with only that folder on the path.
# toolbox_zip_test.sh OCTAVE_CLI CMAKE ZIP VERSION
set -eu
octave=$1 cmake=$2 zip=$3 version=$4
checks=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME" "$work/empty"
cd "$work" && "$cmake" -E tar xf "$zip"
cd "$work/empty"
run() { "$octave" --no-gui --norc --quiet --no-window-system --eval "$1"; }

run "addpath('$work/zentrova'); build_zentrova"
run "addpath('$work/zentrova'); addpath('$checks'); check_release('$version', 'toolbox')"
