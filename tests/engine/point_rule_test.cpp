#include "engine/point_rule.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace tessvane {
namespace {

using testing_support::FaultText;

struct TCase {
  const char* function;
  double x;
  TPointState holes;       // the flat pass with Holes
  TPointState stop;        // the flat pass without Holes
  TPointState sampling;    // the sampling without Holes: its 0 is the height
  const char* fault = "";  // what the evaluation raises, if anything
};

constexpr TPointState kDrawn = TPointState::Drawn, kUndefined = TPointState::Undefined,
                      kFailed = TPointState::Failed;

TPointState Height(const char* function, double x, bool holes, bool stopAtError, THeightRange range = {}) {
  TError error;
  TPostfixProgram program;
  ConvertToPostfix(function, error, program);
  EXPECT_FALSE(error.Failed()) << function;
  TExprVariables vars;
  vars.VarX = x;
  double z = -1;
  const TPointState state = TPointRule(holes, range).Height(program, error, vars, stopAtError, z);
  if (state != kDrawn) return state;
  EXPECT_EQ(z, EvaluatePostfix(program, error, vars)) << function;
  return state;
}

// Every evaluation message and each kind of fault of f makes a point undefined
// with Holes; a malformed expression is a fault of the text and still fails.
TEST(PointRule, WhatMakesAPointUndefined) {
  const TCase cases[] = {
      {"x/0.5", 1, kDrawn, kDrawn, kDrawn},
      {"1/x", 0, kUndefined, kFailed, kDrawn},
      {"ln(x)", -1, kUndefined, kFailed, kDrawn},
      {"tan(x)", 1.5707963267948966, kUndefined, kFailed, kDrawn},
      {"sqrt(x)", -1, kUndefined, kFailed, kDrawn},
      {"arcsin(x)", 2, kUndefined, kFailed, kDrawn},
      {"arccos(x)", -2, kUndefined, kFailed, kDrawn},
      {"fa(x)", 2.5, kUndefined, kFailed, kDrawn},
      {"x^0.5", -4, kUndefined, kFailed, kDrawn},
      {"x+", 1, kFailed, kFailed, kDrawn},
      {"exp(x)", 1000, kUndefined, kFailed, kFailed, "Floating point overflow"},
      {"0^x", -1, kUndefined, kFailed, kFailed, "Floating point division by zero"},
      {"fa(x)", 3e9, kUndefined, kFailed, kFailed, "Invalid floating point operation"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.function << " at " << c.x);
    EXPECT_EQ(Height(c.function, c.x, true, true), c.holes);
    if (*c.fault) {
      // Without Holes a fault ends the run wherever it comes.
      EXPECT_EQ(FaultText([&] { Height(c.function, c.x, false, true); }), c.fault);
      EXPECT_EQ(FaultText([&] { Height(c.function, c.x, false, false); }), c.fault);
    } else {
      EXPECT_EQ(Height(c.function, c.x, false, true), c.stop);
      EXPECT_EQ(Height(c.function, c.x, false, false), c.sampling);
    }
  }
  // The sampling with Holes: the malformed text is just another undefined point there.
  EXPECT_EQ(Height("x+", 1, true, false), kUndefined);
}

TEST(PointRule, TheRangeIncludesItsBoundsAndAppliesWithOrWithoutHoles) {
  const THeightRange range = ReadHeightRange("-1", "2.5");
  const struct {
    double x;
    TPointState state;
  } cases[] = {
      {-1, kDrawn}, {2.5, kDrawn}, {0, kDrawn}, {-1.0000000001, kUndefined}, {2.5000000001, kUndefined}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    for (const bool holes : {false, true}) {
      EXPECT_EQ(Height("x", c.x, holes, true, range), c.state);
      EXPECT_EQ(Height("x", c.x, holes, false, range), c.state);
    }
  }
  // Without Holes the sampling's height of a failed point is its 0, in range or not.
  EXPECT_EQ(Height("ln(x)", -1, false, false, ReadHeightRange("1", "")), kUndefined);
  EXPECT_EQ(Height("ln(x)", -1, false, false, ReadHeightRange("-1", "")), kDrawn);
}

TEST(PointRule, HeightTextsReadAsThePanelReadsNumbers) {
  const struct {
    const char *zMin, *zMax;
    double min, max;
  } cases[] = {
      {"", "", -HUGE_VAL, HUGE_VAL},
      {"   ", "", -HUGE_VAL, HUGE_VAL},
      {"-2.5", "1e3", -2.5, 1000},
      {" 0", "", 0, HUGE_VAL},
      {"1.5x", "-7 ", 15, 7},  // a text that is not a clean number counts its
                               // digits
      {"abc", "", 0, HUGE_VAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.zMin << "] [" << c.zMax << "]");
    const THeightRange r = ReadHeightRange(c.zMin, c.zMax);
    EXPECT_EQ(r.Min, c.min);
    EXPECT_EQ(r.Max, c.max);
    EXPECT_EQ(r.Bounded(), c.min != -HUGE_VAL || c.max != HUGE_VAL);
  }
  EXPECT_EQ(FaultText([] { ReadHeightRange("1e400", ""); }), "Floating point overflow");
  EXPECT_FALSE(TPointRule(false, {}).CanLeaveOut());
  EXPECT_TRUE(TPointRule(true, {}).CanLeaveOut());
  EXPECT_TRUE(TPointRule(false, ReadHeightRange("", "0")).CanLeaveOut());
}

}  // namespace
}  // namespace tessvane
