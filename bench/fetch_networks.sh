#!/bin/sh
# Fetches the WormNet v3 gene network (2,445 genes, 78,736 links) that
# Debian's python3-networkx package ships among its examples: the package
# is downloaded and unpacked, never installed. Usage: fetch_networks.sh DIR
# (puts DIR/WormNet.v3.benchmark.txt). The benchmarks leave its rows out
# when it is missing; no test reads it.
set -eu
dir=${1:?usage: fetch_networks.sh DIR}
file=WormNet.v3.benchmark.txt
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
if [ -s "$dir/$file" ]; then
  exit 0
fi
work="$dir/fetch.$$"
mkdir "$work"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download python3-networkx >"$work/log" 2>&1) || {
  cat "$work/log" >&2
  echo "fetch_networks.sh: apt-get download python3-networkx failed" >&2
  exit 1
}
dpkg -x "$work"/python3-networkx_*.deb "$work/unpacked"
found=$(find "$work/unpacked" -name "$file" | head -n 1)
if [ -z "$found" ]; then
  echo "fetch_networks.sh: $file is not in the package" >&2
  exit 1
fi
cp "$found" "$dir/$file"
echo "fetch_networks.sh: wrote $dir/$file"
