#!/bin/sh
# Every link and command of README.md, doc/performance.md and
# doc/design.md (check_docs.m), the README's Octave blocks run in an empty
# home beside the release files, as a reader would run them.
# docs_test.sh OCTAVE_CLI CMAKE REPO TOOLBOX_DIR RELEASE_DIR VERSION
set -eu
octave=$1 cmake=$2 repo=$3 toolbox=$4 release=$5 version=$6
checks=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME" "$work/run"
cp "$release/zentrova-$version.tar.gz" "$work/run/"
(cd "$work/run" && "$cmake" -E tar xf "$release/zentrova-$version-toolbox.zip")
cd "$work/run"
"$octave" --no-gui --norc --quiet --no-window-system --eval \
  "addpath('$checks'); check_docs('$repo', '$toolbox', '$work/run', '$version')"
