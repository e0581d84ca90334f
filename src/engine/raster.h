// The raster engine: the visible picture Image and the hidden scratch bitmap
// MemoryImage, exact lines, and triangle fills that paint each row between the
// outermost pixels of the triangle's three edges in that row.
// Lines and triangles with a point outside the bitmap are dropped whole, silently.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/vector_ops.h"
#include "engine/zeroed_allocator.h"

namespace tessvane {

// Red, green, blue at every interface; only inside bitmap rows is the order blue, green, red.
struct TColorRGB {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(TColorRGB, TColorRGB) = default;
};

// The fills' boundary colour: no colour of a run is ever this one.
inline constexpr TColorRGB kMarkColor{254, 254, 254};
inline constexpr TColorRGB kWhite{255, 255, 255};

// A 24-bit picture: three bytes per pixel, blue, green, red; row 0 at the top;
// row y starts Stride() bytes after row y - 1 and is reached only through ScanLine(y).
class TBitmap24 {
 public:
  // A new picture of w x h, entirely white.
  void Reset(int32_t w, int32_t h);
  // Resizes keeping the pixels both sizes share; new area white.
  void Resize(int32_t w, int32_t h);
  // A size without pixels, for a bitmap whose bounds are read but never its
  // rows: every ScanLine of it throws.
  void ResetSizeOnly(int32_t w, int32_t h);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  std::ptrdiff_t Stride() const { return stride_; }
  // Throws std::out_of_range("Scan line index out of range") for a row outside.
  uint8_t* ScanLine(int32_t y) {
    if (y < 0 || y >= pixelRows_) ThrowBadRow();
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * stride_;
  }
  const uint8_t* ScanLine(int32_t y) const {
    if (y < 0 || y >= pixelRows_) ThrowBadRow();
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * stride_;
  }
  const uint8_t* Bits() const { return pixels_.data(); }

 private:
  // Out of line so that the row lookup, called per pixel by steep lines, inlines.
  [[noreturn]] static void ThrowBadRow();

  int32_t width_ = 0, height_ = 0;
  int32_t pixelRows_ = 0;  // height_, or 0 for a size without pixels
  std::ptrdiff_t stride_ = 0;
  std::vector<uint8_t> pixels_;
};

// How a triangle meets the depth test. Each of its pixels is given a nearness,
// 1/w (w the distance from the eye along the viewing direction) interpolated
// linearly in screen space from the vertices', and is drawn only where it is
// nearer than what the pixel holds. Nearness is compared in float steps, so two
// triangles whose shared edge differs only in the last bits of its corners
// come out equal there; equal nearness goes to the larger Precedence, and where
// that is equal too, to the triangle drawn later, as with the plain fills.
struct TTriangleDepth {
  double NearA = 0, NearB = 0, NearC = 0;
  float Precedence = 0;
};

class TRaster {
 public:
  void SetImage(int32_t Width, int32_t Height);        // a new, white Image
  void SetMemoryImage(int32_t Width, int32_t Height);  // resizes MemoryImage, keeping its content
  // MemoryImage's size alone: the fills read its bounds, never its pixels, so
  // a renderer that never shows it need not fill it.
  void SetMemoryImageSize(int32_t Width, int32_t Height);
  void ClearImage(TColorRGB Color);
  TColorRGB GetImagePixel(TScreenPoint P) const;  // P must lie inside Image

  void DrawLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color);        // into Image
  void DrawMemoryLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color);  // into MemoryImage
  void DrawShadedLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color1, TColorRGB Color2);

  // Each row's span in Color. A pixel of the mark colour already inside the
  // triangle's box widens its row's span, as a mark of the edges would.
  void FillTriangle(TScreenPoint A, TScreenPoint B, TScreenPoint C, TColorRGB Color);
  // Edges and spans in Image; MemoryImage bounds the triangle and is left as it is (white).
  void FillShadedTriangle(TScreenPoint A, TScreenPoint B, TScreenPoint C, TColorRGB ColorA, TColorRGB ColorB,
                          TColorRGB ColorC);

  // The depth test (raster_depth.cpp). ClearDepth empties every pixel of Image,
  // so that whatever is drawn next wins there; the fills then draw exactly the
  // pixels and colours of the plain fills, less those where the pixel holds
  // something nearer, and keep what they drew as the pixel's depth.
  void ClearDepth();
  void FillTriangleNearer(TScreenPoint A, TScreenPoint B, TScreenPoint C, const TTriangleDepth& Depth,
                          TColorRGB Color);
  void FillShadedTriangleNearer(TScreenPoint A, TScreenPoint B, TScreenPoint C, const TTriangleDepth& Depth,
                                TColorRGB ColorA, TColorRGB ColorB, TColorRGB ColorC);
  // Whether a shaded pass that repeats the flat pass reuses its winners (see
  // TReplay below); either way the pictures are the same. Off only to test that.
  bool ReuseFlatWinners = true;
  // Whether triangles within two columns and three rows take a fill of their
  // own, planned once for each way their corners can lie in the box; either
  // way the pictures are the same. Off only to test that.
  bool TinyDepthFills = true;

  TBitmap24 Image;
  TBitmap24 MemoryImage;
  bool ImageVisible = false;
  bool MemoryImageVisible = false;

 private:
  // The fills find each row's span as the outermost pixels of the three edges
  // in that row, recorded while the edges are walked (raster_line.cpp), rather
  // than by drawing and searching marks.
  void StartEdgeRows(int32_t Top, int32_t Bottom) {
    const std::size_t rows = static_cast<std::size_t>(Bottom - Top + 1);
    if (rows_.size() < rows) rows_.resize(rows);
    for (std::size_t k = 0; k < rows; ++k) rows_[k] = {INT32_MAX, INT32_MIN};
    rowTop_ = Top;
    rowCount_ = rows;
  }
  void RecordEdge(TScreenPoint P1, TScreenPoint P2);  // within Image; the row extents only
  void DrawShadedEdge(TScreenPoint P1, TScreenPoint P2, TColorRGB Color1, TColorRGB Color2);
  // For each recorded row, DrawShadedLine from (L, y) to (R, y) with the colours found there.
  void DrawShadedSpans();

  // Leftmost and rightmost edge column of each row from rowTop_ down.
  struct TRowExtent {
    int32_t lo, hi;
  };
  std::vector<TRowExtent> rows_;
  int32_t rowTop_ = 0;
  std::size_t rowCount_ = 0;

  // The depth-tested fills (raster_depth.cpp).
  template <bool kShaded>
  void FillNearer(const TScreenPoint (&V)[3], const TTriangleDepth& Depth, const TColorRGB (&Colors)[3]);
  // The rest of a fill that FillNearer has bounded and numbered; the tiny one
  // for a triangle within two columns and three rows that is not replayed.
  struct TNearerFill;
  template <bool kShaded>
  void FillNearerRows(const TNearerFill& F);
  template <bool kShaded>
  void FillTinyNearer(const TNearerFill& F);
  // What the rows make of a tiny triangle, looked up by where its corners lie
  // in its box: for each corner 3 bits, its column and then its row.
  static constexpr int32_t kTinyRows = 3;
  static constexpr std::size_t kTinyPlanCount = 512;
  struct TTinyPlan;
  static std::array<TTinyPlan, kTinyPlanCount> MakeTinyPlans();
  static const std::array<TTinyPlan, kTinyPlanCount> kTinyPlans;
  // Per pixel of Image, row by row: the nearness and precedence of what was drawn
  // there, as one number ordered as they are compared; 0 for nothing. Emptying it
  // clears only the rows and columns drawn since it was last emptied.
  std::vector<uint64_t, TZeroedAllocator<uint64_t>> depth_;
  int32_t depthWidth_ = 0, depthHeight_ = 0;
  int32_t drawnLeft_ = INT32_MAX, drawnRight_ = INT32_MIN, drawnTop_ = INT32_MAX, drawnBottom_ = INT32_MIN;
  // A row's outermost edge pixels: columns, colours, the edges that drew them
  // last, and where those edges' runs of pixels in the row end and start.
  struct TRowEnds {
    int32_t lo, hi, loEnd, hiStart;
    uint32_t bgrLo, bgrHi;
    uint8_t edgeLo, edgeHi;
  };
  static constexpr TRowEnds kNoEnds{INT32_MAX, INT32_MIN, 0, 0, 0, 0, 0, 0};  // before any edge
  std::vector<TRowEnds> rowEnds_;

  // The shaded pass draws the flat pass's triangles again, so each pixel's
  // winner is known: while the shaded triangles repeat the flat ones in order,
  // a pixel is drawn where the flat pass drew it last with this triangle, and
  // the keys are compared only where that one tied with the key before it.
  // Replaying ends at the first triangle that differs (then the keys decide
  // alone) and at a flat fill after a shaded one; ClearDepth starts anew.
  enum class TReplay : uint8_t { Recording, Replaying, Off };
  struct TFlatDraw {
    TScreenPoint v[3];
    TTriangleDepth depth;
  };
  // Per pixel of Image: 1 + the index in flatDraws_ of the flat fill that last
  // drew it, the top bit set when its key equalled the one there.
  std::vector<uint32_t, TZeroedAllocator<uint32_t>> drawnBy_;
  std::vector<TFlatDraw> flatDraws_;
  std::size_t replayed_ = 0;
  TReplay replay_ = TReplay::Recording;
  // The flat fill's number in flatDraws_ (0: not recorded), or the shaded fill's
  // number there when it repeats that flat fill; 0 when the keys decide.
  uint32_t ReplaySerial(const TScreenPoint (&V)[3], const TTriangleDepth& Depth, bool Shaded);
};

}  // namespace tessvane
