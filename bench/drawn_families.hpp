// Benchmark inputs beside the tuned families: small full matrices, sparse
// graphs with unsorted values, directed graphs of a few hundred nodes
// (with hubs, and food-web-like layers, both arc directions), the word
// ladder, the thesaurus and the city distances from files; and a draw of calls
// at random from all of them and the hub families.
#ifndef ZENTROVA_BENCH_DRAWN_FAMILIES_HPP
#define ZENTROVA_BENCH_DRAWN_FAMILIES_HPP

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "families.hpp"
#include "hub_families.hpp"

namespace bench {

// Food-web-like: `layers` layers of about equal size, each node with arcs
// to a few nodes of the layer below (prey) and, rarely, to one two layers
// down or in its own layer; a few top nodes eat widely (hubs). `upward`
// turns every arc round (predator to prey, or prey to predator).
inline Network foodWeb(const char* name, int32_t n, int32_t layers,
                       double meanOut, uint32_t seed, bool upward) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform;
  Network g{name, n, {}, {}};
  auto layerOf = [&](int32_t v) {
    return static_cast<int32_t>(static_cast<int64_t>(v) * layers / n);
  };
  auto firstOf = [&](int32_t layer) {
    return static_cast<int32_t>((static_cast<int64_t>(layer) * n + layers - 1) /
                                layers);
  };
  auto arc = [&](int32_t from, int32_t to) {
    if (upward) std::swap(from, to);
    g.arcs.emplace_back(from, to);
  };
  for (int32_t v = 0; v < n; ++v) {
    const int32_t layer = layerOf(v);
    if (layer + 1 >= layers) continue;
    const int32_t lo = firstOf(layer + 1);
    const int32_t hi = firstOf(layer + 2);
    const bool hub = uniform(random) < 0.03;
    const double out = hub ? meanOut * 8 : meanOut;
    const int32_t count =
        std::max(1, static_cast<int32_t>(out * 2 * uniform(random)));
    for (int32_t a = 0; a < count; ++a) {
      arc(v, lo + static_cast<int32_t>(uniform(random) * (hi - lo)));
    }
    if (uniform(random) < 0.2 && layer + 2 < layers) {
      const int32_t lo2 = firstOf(layer + 2);
      const int32_t hi2 = firstOf(layer + 3);
      arc(v, lo2 + static_cast<int32_t>(uniform(random) * (hi2 - lo2)));
    }
    if (uniform(random) < 0.1) {
      const int32_t own = firstOf(layer);
      arc(v, own + static_cast<int32_t>(uniform(random) * (lo - own)));
    }
  }
  return g.finish();
}

// The word-ladder graph of words_dat.txt (five-letter words, one a line
// after the comment lines that begin with '*'): words one letter apart
// are joined; words with no such neighbour are left out. Empty when the
// file cannot be read.
inline Network readWordLadder(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> words;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '*' || line.size() < 5) continue;
    words.push_back(line.substr(0, 5));
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::map<std::string, int32_t> index;
  for (const auto& w : words) index.emplace(w, 0);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& w : words) {
    for (std::size_t p = 0; p < 5; ++p) {
      std::string other = w;
      for (char c = 'a'; c <= 'z'; ++c) {
        if (c == w[p]) continue;
        other[p] = c;
        if (index.count(other) != 0) pairs.emplace_back(w, other);
      }
    }
  }
  Network g{"word ladder", 0, {}, {}};
  for (const auto& pr : pairs) index[pr.first] = 1;
  int32_t next = 0;
  for (auto& [word, number] : index) number = number != 0 ? next++ : -1;
  g.n = next;
  for (const auto& pr : pairs) {
    g.arcs.emplace_back(index[pr.first], index[pr.second]);
  }
  return g.finish();
}

// Roget's thesaurus of roget_dat.txt: "<number><word>:<number> ..." per
// category (lines that end in '\' go on in the next), an arc from each
// category to each it lists. Empty when the file cannot be read.
inline Network readThesaurus(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::string whole;
  std::vector<std::pair<int32_t, int32_t>> arcs;
  int32_t most = -1;
  auto take = [&](const std::string& entry) {
    const auto colon = entry.find(':');
    if (colon == std::string::npos) return;
    const int32_t head = std::atoi(entry.c_str());
    std::istringstream tails(entry.substr(colon + 1));
    int32_t tail = 0;
    while (tails >> tail) {
      arcs.emplace_back(head - 1, tail - 1);
      most = std::max({most, head - 1, tail - 1});
    }
  };
  while (std::getline(file, line)) {
    if (!line.empty() && line[0] == '*') continue;
    if (!line.empty() && line.back() == '\\') {
      whole += line.substr(0, line.size() - 1) + " ";
      continue;
    }
    whole += line;
    take(whole);
    whole.clear();
  }
  Network g{"thesaurus", most + 1, std::move(arcs), {}};
  return g.finish();
}

// The cities of knuth_miles.txt joined when their road distance is under
// `miles`: after the comment lines that begin with '*', each city's line
// "Name, ST[lat,lon]population" is followed by lines of its distances to
// the cities listed before it, the one just before first. Every city is a
// node, one with no city that near included. Empty when the file cannot be
// read.
inline Network readCityDistances(const std::string& path, int32_t miles) {
  std::ifstream file(path);
  Network g{"city distances", 0, {}, {}};
  std::string line;
  int32_t city = -1;
  int32_t other = -1;  // the city the next distance is to
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '*') continue;
    if (line[0] < '0' || line[0] > '9') {
      city = g.n++;
      other = city - 1;
      continue;
    }
    std::istringstream distances(line);
    int32_t distance = 0;
    while (other >= 0 && distances >> distance) {
      if (distance < miles) g.edge(city, other);
      --other;
    }
  }
  return g.finish();
}

}  // namespace bench

#endif
