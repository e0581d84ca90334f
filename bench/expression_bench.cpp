// Nanoseconds per evaluation of two formulas over a grid of points: the compiled
// program, muparser's bytecode on the same formulas, and plain C++ as the floor.
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <muParser.h>

#include "engine/draw3d.h"
#include "engine/expression.h"

namespace {

using namespace tessvane;

constexpr int kColumns = 32, kRows = 31;

// Calls f(x, y) at every point of the grid over [-2, 2]^2. The points are a flat
// list, so that no part of the hand-written formula can be hoisted out of a row.
template <class F>
void OverGrid(benchmark::State& state, F&& f) {
  struct TPoint {
    double x, y;
  };
  std::vector<TPoint> points;
  for (int i = 0; i < kColumns; ++i) {
    for (int j = 0; j < kRows; ++j)
      points.push_back({-2 + 4.0 * i / (kColumns - 1), -2 + 4.0 * j / (kRows - 1)});
  }
  for (auto _ : state) {
    double sum = 0;
    for (const TPoint& p : points) sum += f(p.x, p.y);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kRows);
  state.counters["ns_per_eval"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kColumns * kRows,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Compiled(benchmark::State& state, const std::string& text) {
  TPostfixProgram program;
  TError error;
  ConvertToPostfix(text, error, program);
  if (error.Failed()) {
    state.SkipWithError(MessageText(error.Code));
    return;
  }
  // Through the drawing window, as the rendering run calls it.
  TDraw3D draw3d;
  OverGrid(state, [&](double x, double y) {
    draw3d.VarX = x;
    draw3d.VarY = y;
    const double z = draw3d.EvaluatePostfix(program, error);
    if (error.Failed()) state.SkipWithError(MessageText(error.Code));
    return z;
  });
}

void MuParser(benchmark::State& state, const std::string& text) {
  double x = 0, y = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.DefineVar("y", &y);
  parser.SetExpr(text);
  parser.Eval();
  OverGrid(state, [&](double px, double py) {
    x = px;
    y = py;
    return parser.Eval();
  });
}

void Gauss_Compiled(benchmark::State& s) { Compiled(s, "-4*exp(-x^2-y^2)"); }
void Gauss_MuParser(benchmark::State& s) { MuParser(s, "-4*exp(-x^2-y^2)"); }
void Gauss_HandWritten(benchmark::State& s) {
  OverGrid(s, [](double x, double y) { return -4 * std::exp(-(x * x) - y * y); });
}

void Waves_Compiled(benchmark::State& s) { Compiled(s, "sin(x)*cos(y)+sqr(x)/4"); }
void Waves_MuParser(benchmark::State& s) { MuParser(s, "sin(x)*cos(y)+x^2/4"); }
void Waves_HandWritten(benchmark::State& s) {
  OverGrid(s, [](double x, double y) { return std::sin(x) * std::cos(y) + x * x / 4; });
}

BENCHMARK(Gauss_Compiled);
BENCHMARK(Gauss_MuParser);
BENCHMARK(Gauss_HandWritten);
BENCHMARK(Waves_Compiled);
BENCHMARK(Waves_MuParser);
BENCHMARK(Waves_HandWritten);

}  // namespace
