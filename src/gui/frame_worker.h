// Frames of a changing view: whole runs (both passes, no pause, no repaints)
// drawn on threads of their own, each thread into its own drawing state, so
// that two frames draw at once on two cores. The newest request waits for the
// first free thread; a request overtaken before it started is dropped. A run
// goes on until a newer frame is finished (then it could never be shown), so
// frames keep coming while the view moves, each handed back on the toolkit's
// thread in the order asked for. Runs start staggered, a share of the last
// run's time apart, so that the frames come evenly rather than in pairs.
// Nothing here ever waits for a run but the destructor and UseThreads.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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
  static constexpr int kThreads = 2;
  // Frames are Width x Height pixels.
  TFrameWorker(int width, int height, QObject* parent = nullptr);
  ~TFrameWorker() override;

  // Draws Texts with Options (its pause ignored) and lays out Layers over it;
  // overtakes every earlier request not yet started.
  void Request(const tessvane::TPanelTexts& texts, const tessvane::TRunOptions& options,
               tessvane::TOverlayLayers layers = {});
  // No frame requested so far is handed back; the runs in progress stop.
  void Cancel();
  // A request has not yet been handed back or dropped.
  bool Busy() const { return wanted_ != shown_; }
  // No run in progress and none waiting to start.
  bool Idle() const;
  // Draws on Count threads from now on (1 for the frames one after another, as
  // measured side by side); waits for the runs in progress.
  void UseThreads(int count);

 signals:
  void frameReady(const TFrame& frame);

 private:
  struct TRequest {
    tessvane::TPanelTexts Texts;
    tessvane::TRunOptions Options;
    tessvane::TOverlayLayers Layers;
    uint64_t Number = 0;
  };
  using TClock = std::chrono::steady_clock;
  struct TDrawer {
    tessvane::TDraw3D Draw3D;
    tessvane::TRunState State;
    std::thread Thread;
    bool Running = false;  // under the lock, as the two below
    TClock::time_point Started;
  };
  void StartThreads(int count);
  void StopThreads();
  void Loop(TDrawer& drawer);
  TClock::time_point EarliestStart(const TDrawer& drawer) const;
  // False when the run was stopped.
  bool Draw(TDrawer& drawer, const TRequest& request);
  void Deliver(uint64_t number);

  int width_, height_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<TRequest> pending_;
  std::optional<TFrame> finished_;
  uint64_t finishedNumber_ = 0;
  bool quit_ = false;
  // Runs numbered up to this stop at their next yield: a newer frame is
  // finished, or they were cancelled. Read by the runs' yields.
  std::atomic<uint64_t> settled_{0};
  // Only on the toolkit's thread: what was last asked for and last handed back or dropped.
  uint64_t wanted_ = 0, shown_ = 0;
  std::vector<std::unique_ptr<TDrawer>> drawers_;
  TClock::duration lastRun_{};  // the last run that was not stopped
};
