/*
 * Checks the engine's vector helpers on small exact inputs. VecDiff returns the second point minus
 * the first, and Cross, Dot and VecLength follow the usual component formulas. CosAngle is walked
 * through a table covering zero and very short vectors, parallel, opposite and square angles, and
 * a result left just above 1.
 */
#include "engine/vector_ops.h"

#include <gtest/gtest.h>

namespace tessvane {
namespace {

// Compares exactly, which holds because every input is a small integer and every expected result
// is exact in double.
void ExpectPoint(TPoint3D p, TPoint3D expected) {
  EXPECT_EQ(p.x, expected.x);
  EXPECT_EQ(p.y, expected.y);
  EXPECT_EQ(p.z, expected.z);
}

TEST(VectorOps, DiffIsSecondMinusFirst) {
  ExpectPoint(VecDiff({1, 2, 3}, {4, 6, 8}), {3, 4, 5});
  ExpectPoint(VecDiff({4, 6, 8}, {1, 2, 3}), {-3, -4, -5});
}

TEST(VectorOps, CrossDotLength) {
  ExpectPoint(Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  ExpectPoint(Cross({0, 1, 0}, {1, 0, 0}), {0, 0, -1});
  // 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
  ExpectPoint(Cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3});
  EXPECT_EQ(Dot({1, 2, 3}, {4, -5, 6}), 12);
  // 9 + 16 + 144 = 169, whose root is exactly 13.
  EXPECT_EQ(VecLength({3, -4, 12}), 13);
}

TEST(VectorOps, CosAngle) {
  struct Case {
    TPoint3D a, b;
    double expected;
  } cases[] = {
      {{0, 0, 0}, {1, 2, 3}, 0},
      {{1, 2, 3}, {0, 0, 0}, 0},
      {{1e-26, 0, 0}, {1e-26, 0, 0}, 0},  // shorter than 1e-25 counts as no direction
      {{1, 0, 0}, {1e-26, 0, 0}, 0},
      {{2e-25, 0, 0}, {0, 0, 3e-25}, 0},
      {{2e-25, 0, 0}, {4e-25, 0, 0}, 1},
      {{1, 0, 0}, {2, 0, 0}, 1},
      {{1, 0, 0}, {0, 3, 0}, 0},
      {{1, 0, 0}, {-1, 0, 0}, -1},
      {{3, 4, 0}, {4, 3, 0}, 0.96},
      {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, 1.0000000000000002},  // not clamped to 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.a.x << ", " << c.a.y << ", " << c.a.z << ") (" << c.b.x
                                    << ", " << c.b.y << ", " << c.b.z << ")");
    EXPECT_EQ(CosAngle(c.a, c.b), c.expected);
  }
}

}  // namespace
}  // namespace tessvane
