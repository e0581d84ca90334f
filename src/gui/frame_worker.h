// Frames of a changing view: whole runs (both passes, no pause, no repaints)
// drawn on a thread of their own, each into the worker's own drawing state.
// A newer request overtakes an older one: the run in progress stops at its next
// yield and only the newest finished picture is handed back, on the toolkit's
// thread. Nothing here ever waits for a run but the destructor.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include <QObject>

#include "engine/overlay.h"
#include "engine/run.h"

// A finished frame: the picture and how its run ended.
struct TFrame {
  tessvane::TBitmap24 Image;
  tessvane::TRunOutcome Outcome = tessvane::TRunOutcome::Completed;
  tessvane::TError Error;                     // when the run ended with a message
  std::optional<tessvane::TLeftOut> LeftOut;  // the last pass's count, where points may be left out
  tessvane::TOverlay Overlay;                 // the layers asked for, laid out over a completed run
};

class TFrameWorker : public QObject {
  Q_OBJECT
 public:
  // Frames are Width x Height pixels.
  TFrameWorker(int width, int height, QObject* parent = nullptr);
  ~TFrameWorker() override;

  // Draws Texts with Options (its pause ignored) and lays out Layers over it;
  // overtakes every earlier request.
  void Request(const tessvane::TPanelTexts& texts, const tessvane::TRunOptions& options,
               tessvane::TOverlayLayers layers = {});
  // No frame requested so far is handed back.
  void Cancel();
  // A request has not yet been handed back or dropped.
  bool Busy() const { return wanted_ != shown_; }

 signals:
  void frameReady(const TFrame& frame);

 private:
  struct TRequest {
    tessvane::TPanelTexts Texts;
    tessvane::TRunOptions Options;
    tessvane::TOverlayLayers Layers;
    uint64_t Number = 0;
  };
  void Loop();
  void Draw(const TRequest& request);
  void Deliver(uint64_t number);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<TRequest> pending_;
  std::optional<TFrame> finished_;
  uint64_t finishedNumber_ = 0;
  bool quit_ = false;
  std::atomic<uint64_t> latest_{0};  // the newest request's number, read by the run's yields
  // Only on the toolkit's thread: what was last asked for and last handed back or dropped.
  uint64_t wanted_ = 0, shown_ = 0;
  tessvane::TDraw3D draw3d_;
  tessvane::TRunState state_;
  std::thread thread_;
};
