#!/bin/sh
# What a run of make bench ran on, as "key: value" lines for
# bench/performance_page.m: date, commit, CPU model, core count, compiler
# and Octave. run_info.sh CXX_COMPILER
compiler=${1:-c++}
echo "date: $(date -u +%Y-%m-%d)"
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD 2>/dev/null || commit="$commit (with uncommitted changes)"
echo "commit: $commit"
echo "cpu: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -n 1)"
echo "nproc: $(nproc 2>/dev/null || echo unknown)"
echo "compiler: $("$compiler" --version 2>/dev/null | head -n 1), -O3"
echo "octave: $(octave-cli --version 2>/dev/null | head -n 1)"
