#include "gui/frame_worker.h"

#include <utility>

#include "io/overlay_paint.h"

namespace {

// A frame's run: no window to show or repaint, no pause; it keeps going while
// its request is the newest and records the errors Start would show.
class TFrameHost : public tessvane::TRunHost {
 public:
  TFrameHost(const std::atomic<uint64_t>& latest, uint64_t number, TFrame& frame)
      : latest_(latest), number_(number), frame_(frame) {}
  bool ProcessMessages() override { return latest_.load(std::memory_order_relaxed) == number_; }
  bool KeepAlive() override { return ProcessMessages(); }
  void ShowError(const tessvane::TError& error) override { frame_.Error = error; }
  void ShowFloatError(const tessvane::TError& error) override { frame_.Error = error; }
  void CellsLeftOut(const tessvane::TLeftOut& count) override { frame_.LeftOut = count; }

 private:
  const std::atomic<uint64_t>& latest_;
  uint64_t number_;
  TFrame& frame_;
};

}  // namespace

TFrameWorker::TFrameWorker(int width, int height, QObject* parent) : QObject(parent) {
  draw3d_.SetImage(width, height);
  draw3d_.SetMemoryImageSize(width, height);
  thread_ = std::thread([this] { Loop(); });
}

TFrameWorker::~TFrameWorker() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
    latest_ = 0;  // the run in progress stops at its next yield
  }
  wake_.notify_one();
  thread_.join();
}

void TFrameWorker::Request(const tessvane::TPanelTexts& texts, const tessvane::TRunOptions& options,
                           tessvane::TOverlayLayers layers) {
  {
    const std::lock_guard lock(mutex_);
    pending_ = TRequest{texts, options, layers, ++wanted_};
    latest_ = wanted_;
  }
  wake_.notify_one();
}

void TFrameWorker::Cancel() {
  const std::lock_guard lock(mutex_);
  pending_.reset();
  latest_ = ++wanted_;
  shown_ = wanted_;
}

void TFrameWorker::Loop() {
  for (;;) {
    TRequest request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || pending_; });
      if (quit_) return;
      request = std::move(*pending_);
      pending_.reset();
    }
    Draw(request);
  }
}

void TFrameWorker::Draw(const TRequest& request) {
  TFrame frame;
  tessvane::TRunOptions options = request.Options;
  options.PauseMilliseconds = 0;
  TFrameHost host(latest_, request.Number, frame);
  frame.Outcome = tessvane::RenderRun(request.Texts, draw3d_, state_, host, options);
  if (frame.Outcome == tessvane::TRunOutcome::Stopped) return;
  frame.Image = draw3d_.Image;
  // Laid out here, off the toolkit's thread; the window only paints them.
  if (frame.Outcome == tessvane::TRunOutcome::Completed && request.Layers.Any())
    frame.Overlay = tessvane::LayOutLayers(draw3d_, state_, request.Layers);
  {
    const std::lock_guard lock(mutex_);
    if (latest_ != request.Number) return;
    finished_ = std::move(frame);
    finishedNumber_ = request.Number;
  }
  QMetaObject::invokeMethod(
      this, [this, number = request.Number] { Deliver(number); }, Qt::QueuedConnection);
}

void TFrameWorker::Deliver(uint64_t number) {
  std::optional<TFrame> frame;
  {
    const std::lock_guard lock(mutex_);
    if (number != wanted_ || finishedNumber_ != number || !finished_) return;
    frame = std::move(finished_);
    finished_.reset();
  }
  shown_ = number;
  emit frameReady(*frame);
}
