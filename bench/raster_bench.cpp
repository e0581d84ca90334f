// Fill throughput of the raster engine and the cost of clearing the picture,
// beside a plain memset of the same bytes as the floor.
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/raster.h"

namespace tessvane {
namespace {

constexpr int32_t kSide = 500;
constexpr TColorRGB kBackground{255, 255, 230};

struct TTriangle {
  std::array<TScreenPoint, 3> v;
  TColorRGB a, b, c;
};

struct TWorkload {
  std::vector<TTriangle> triangles;
  int64_t pixels = 0;  // pixels painted by one pass over all triangles
};

// 240 triangles, all inside the picture, with sides up to `maxSide`; maxSide 0
// gives the mix: a third each up to 8, 32 and 128 pixels.
TWorkload MakeWorkload(int32_t maxSide) {
  std::mt19937 rng(12345);
  const auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  const auto colour = [&]() { return TColorRGB{uint8_t(pick(256)), uint8_t(pick(236)), uint8_t(pick(256))}; };
  TWorkload w;
  TRaster counter;
  counter.SetImage(kSide, kSide);
  counter.SetMemoryImage(kSide, kSide);
  for (int i = 0; i < 240; ++i) {
    const int32_t side = maxSide != 0 ? maxSide : std::array{8, 32, 128}[i % 3];
    const TScreenPoint base{pick(kSide - side), pick(kSide - side)};
    TTriangle t;
    for (TScreenPoint& p : t.v) p = {base.x + pick(side + 1), base.y + pick(side + 1)};
    t.a = colour();
    t.b = colour();
    t.c = colour();
    // Count what the fill paints: a fresh background, one fill, the changed pixels.
    counter.ClearImage(kBackground);
    counter.FillTriangle(t.v[0], t.v[1], t.v[2], {0, 0, 0});
    for (int32_t y = 0; y < kSide; ++y) {
      const uint8_t* row = counter.Image.ScanLine(y);
      for (int32_t x = 0; x < kSide; ++x) w.pixels += row[3 * x + 1] == 0;
    }
    w.triangles.push_back(t);
  }
  return w;
}

TRaster MakeRaster() {
  TRaster r;
  r.SetImage(kSide, kSide);
  r.SetMemoryImage(kSide, kSide);
  r.ClearImage(kBackground);
  return r;
}

void FillFlat(benchmark::State& state) {
  const TWorkload w = MakeWorkload(static_cast<int32_t>(state.range(0)));
  TRaster r = MakeRaster();
  for (auto _ : state) {
    for (const TTriangle& t : w.triangles) r.FillTriangle(t.v[0], t.v[1], t.v[2], t.a);
    benchmark::DoNotOptimize(r.Image.Bits());
  }
  state.counters["pixels"] =
      benchmark::Counter(double(w.pixels) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = benchmark::Counter(double(w.triangles.size()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void FillShaded(benchmark::State& state) {
  const TWorkload w = MakeWorkload(static_cast<int32_t>(state.range(0)));
  TRaster r = MakeRaster();
  for (auto _ : state) {
    for (const TTriangle& t : w.triangles) r.FillShadedTriangle(t.v[0], t.v[1], t.v[2], t.a, t.b, t.c);
    benchmark::DoNotOptimize(r.Image.Bits());
  }
  state.counters["pixels"] =
      benchmark::Counter(double(w.pixels) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = benchmark::Counter(double(w.triangles.size()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

// Arg 0 is the mix of sizes; the others one size class alone.
BENCHMARK(FillFlat)->Arg(0)->Arg(8)->Arg(32)->Arg(128);
BENCHMARK(FillShaded)->Arg(0)->Arg(8)->Arg(32)->Arg(128);

void ClearImage(benchmark::State& state) {
  TRaster r = MakeRaster();
  for (auto _ : state) {
    r.ClearImage(kBackground);
    benchmark::DoNotOptimize(r.Image.Bits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 3);
}
BENCHMARK(ClearImage);

// The floor: one memset over the same 750,000 bytes.
void PlainFill(benchmark::State& state) {
  std::vector<uint8_t> bytes(size_t{kSide} * kSide * 3);
  uint8_t value = 0;
  for (auto _ : state) {
    std::memset(bytes.data(), value++, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 3);
}
BENCHMARK(PlainFill);

}  // namespace
}  // namespace tessvane
