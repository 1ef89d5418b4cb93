// The core string and array against the standard library, on what the game does every frame:
// copying keys around, building texts piece by piece, comparing map keys and filling arrays.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/gmArray.h"
#include "core/gmString.h"

namespace {

// 68 characters, well over the 32 a small gm string holds and past the inline buffer of common
// std::string versions, so both need a heap block.
const char kText[] = "data/res/world2d/2dmodel/player/player_net.2dm#looks/idle/frame_0001";
const char kPiece[] = "piece_8_";
// Sixteen pieces of 8 characters build a text of 128.
const int kPieces = 16;
const int kPushes = 1000;

// The source lives outside the loop, so the time is one copy and its destruction. The gm string
// only shares the block; std::string duplicates the text.
template <typename S>
void Copy(benchmark::State& state) {
  S source(kText);
  for (auto _ : state) {
    S copy(source);
    benchmark::DoNotOptimize(copy);
  }
}

// Each round starts empty, so the cost of growth is included.
template <typename S>
void Append(benchmark::State& state) {
  for (auto _ : state) {
    S s;
    for (int i = 0; i < kPieces; ++i) s += kPiece;
    benchmark::DoNotOptimize(s);
  }
}

// Equal texts in separate blocks force a full comparison, and c differs from a only after its last
// character.
template <typename S>
void Compare(benchmark::State& state) {
  S a(kText), b(kText), c(kText);
  c += "x";
  for (auto _ : state) {
    bool r = (a == b) && (a < c);
    benchmark::DoNotOptimize(r);
  }
}

// The array is built inside the loop, so regrowing it is measured along with the pushes.
template <typename A, typename V>
void Push(benchmark::State& state, const V& value) {
  for (auto _ : state) {
    A a;
    for (int i = 0; i < kPushes; ++i) a.push_back(value);
    benchmark::DoNotOptimize(a.data());
  }
}

void GmCopy(benchmark::State& s) {
  Copy<gm::String>(s);
}
void StdCopy(benchmark::State& s) {
  Copy<std::string>(s);
}
void GmAppend(benchmark::State& s) {
  Append<gm::String>(s);
}
void StdAppend(benchmark::State& s) {
  Append<std::string>(s);
}
void GmCompare(benchmark::State& s) {
  Compare<gm::String>(s);
}
void StdCompare(benchmark::State& s) {
  Compare<std::string>(s);
}
void GmPushInt(benchmark::State& s) {
  Push<gm::TArray<int, true, true, 8>>(s, 7);
}
void StdPushInt(benchmark::State& s) {
  Push<std::vector<int>>(s, 7);
}
void GmPushString(benchmark::State& s) {
  Push<gm::TArray<gm::String, true, true, 8>>(s, gm::String(kText));
}
void StdPushString(benchmark::State& s) {
  Push<std::vector<std::string>>(s, std::string(kText));
}

}  // namespace

BENCHMARK(GmCopy);
BENCHMARK(StdCopy);
BENCHMARK(GmAppend);
BENCHMARK(StdAppend);
BENCHMARK(GmCompare);
BENCHMARK(StdCompare);
BENCHMARK(GmPushInt);
BENCHMARK(StdPushInt);
BENCHMARK(GmPushString);
BENCHMARK(StdPushString);

BENCHMARK_MAIN();
