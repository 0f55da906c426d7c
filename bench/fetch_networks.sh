#!/bin/sh
# Fetches the example data that Debian's python3-networkx package ships:
# the WormNet v3 gene network (2,445 genes, 78,736 links), the word-ladder
# words (five-letter words, words_dat.txt.gz), Roget's thesaurus
# (roget_dat.txt.gz), Knuth's table of road distances between 128 US and
# Canadian cities (knuth_miles.txt.gz), the Hartford drug users' network
# (hartford_drug.edgelist) and the internet routes of lanl_routes.edgelist.
# The package is downloaded and unpacked, never installed. Usage:
# fetch_networks.sh DIR (puts WormNet.v3.benchmark.txt, words_dat.txt,
# roget_dat.txt, knuth_miles.txt, hartford_drug.edgelist and
# lanl_routes.edgelist in DIR, unpacked). The benchmarks leave the rows of
# a missing file out; no test reads them.
set -eu
dir=${1:?usage: fetch_networks.sh DIR}
files="WormNet.v3.benchmark.txt words_dat.txt roget_dat.txt knuth_miles.txt
  hartford_drug.edgelist lanl_routes.edgelist"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
missing=0
for file in $files; do
  [ -s "$dir/$file" ] || missing=1
done
if [ "$missing" = 0 ]; then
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
status=0
for file in $files; do
  found=$(find "$work/unpacked" -name "$file" -o -name "$file.gz" | head -n 1)
  if [ -z "$found" ]; then
    echo "fetch_networks.sh: $file is not in the package" >&2
    status=1
  elif [ "${found%.gz}" != "$found" ]; then
    gzip -dc "$found" >"$dir/$file"
    echo "fetch_networks.sh: wrote $dir/$file"
  else
    cp "$found" "$dir/$file"
    echo "fetch_networks.sh: wrote $dir/$file"
  fi
done
exit $status
