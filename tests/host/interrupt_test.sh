#!/bin/sh
# Ctrl-C during a long search: SIGINT to octave-cli must end the search
# within a second with Zentrova:interrupted, and the session must go on:
# the probe's next call and a later long search print "ok".
# Usage: interrupt_test.sh OCTAVE_CLI TOOLBOX_DIR [PROBE]
set -u
octave=$1
toolbox=$2
probe=${3:-interrupt_probe}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$octave" --no-gui --norc --quiet --no-window-system \
  --eval "addpath('$toolbox'); cd('$here'); $probe" >"$out" 2>&1 &
pid=$!
for _ in $(seq 300); do
  grep -q '^ready' "$out" && break
  sleep 0.1
done
sleep 1
sent=$(date +%s.%N)
kill -INT "$pid"
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -KILL "$pid" 2>/dev/null && echo "octave-cli did not finish" >&2
cat "$out"

caught=$(sed -n 's/^caught Zentrova:interrupted at \([0-9.]*\)$/\1/p' "$out")
[ -n "$caught" ] || { echo "FAIL: no Zentrova:interrupted error" >&2; exit 1; }
delay=$(awk -v a="$sent" -v b="$caught" 'BEGIN { printf "%.3f", b - a }')
echo "stopped $delay s after SIGINT"
awk -v d="$delay" 'BEGIN { exit !(d < 1.0) }' || { echo "FAIL: took over 1 s" >&2; exit 1; }
grep -q '^after: ok$' "$out" || { echo "FAIL: next call wrong" >&2; exit 1; }
grep -q '^second search: ok$' "$out" ||
  { echo "FAIL: a later long search did not run to its end" >&2; exit 1; }
echo "interrupt test passed"
