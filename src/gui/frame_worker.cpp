#include "gui/frame_worker.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "io/overlay_paint.h"

namespace {

// A frame's run: no window to show or repaint, no pause; it keeps going while
// no newer frame is finished and records the errors Start would show.
class TFrameHost : public tessvane::TRunHost {
 public:
  TFrameHost(const std::atomic<uint64_t>& settled, uint64_t number, TFrame& frame)
      : settled_(settled), number_(number), frame_(frame) {}
  bool ProcessMessages() override { return settled_.load(std::memory_order_relaxed) < number_; }
  bool KeepAlive() override { return ProcessMessages(); }
  void ShowError(const tessvane::TError& error) override { frame_.Error = error; }
  void ShowFloatError(const tessvane::TError& error) override { frame_.Error = error; }
  void CellsLeftOut(const tessvane::TLeftOut& count) override { frame_.LeftOut = count; }

 private:
  const std::atomic<uint64_t>& settled_;
  uint64_t number_;
  TFrame& frame_;
};

}  // namespace

TFrameWorker::TFrameWorker(int width, int height, QObject* parent)
    : QObject(parent), width_(width), height_(height) {
  StartThreads(kThreads);
}

TFrameWorker::~TFrameWorker() { StopThreads(); }

void TFrameWorker::StartThreads(int count) {
  const std::lock_guard lock(mutex_);
  quit_ = false;
  for (int k = 0; k < count; ++k) {
    auto drawer = std::make_unique<TDrawer>();
    drawer->Draw3D.SetImage(width_, height_);
    drawer->Draw3D.SetMemoryImageSize(width_, height_);
    TDrawer& d = *drawer;
    drawer->Thread = std::thread([this, &d] { Loop(d); });
    drawers_.push_back(std::move(drawer));
  }
}

// The runs in progress stop at their next yield; what they drew is not handed back.
void TFrameWorker::StopThreads() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
    settled_ = std::numeric_limits<uint64_t>::max();
  }
  wake_.notify_all();
  for (const auto& drawer : drawers_) drawer->Thread.join();
  drawers_.clear();
}

void TFrameWorker::UseThreads(int count) {
  Cancel();
  StopThreads();
  settled_ = wanted_;
  lastRun_ = {};
  StartThreads(count);
}

void TFrameWorker::Request(const tessvane::TPanelTexts& texts, const tessvane::TRunOptions& options,
                           tessvane::TOverlayLayers layers) {
  {
    const std::lock_guard lock(mutex_);
    pending_ = TRequest{texts, options, layers, ++wanted_};
  }
  wake_.notify_all();
}

void TFrameWorker::Cancel() {
  const std::lock_guard lock(mutex_);
  pending_.reset();
  finished_.reset();
  settled_ = ++wanted_;
  shown_ = wanted_;
}

bool TFrameWorker::Idle() const {
  const std::lock_guard lock(mutex_);
  return !pending_ &&
         std::none_of(drawers_.begin(), drawers_.end(), [](const auto& d) { return d->Running; });
}

// A share of the last run's time after the newest run in progress started.
// Under the lock.
TFrameWorker::TClock::time_point TFrameWorker::EarliestStart(const TDrawer& drawer) const {
  TClock::time_point from{};
  const auto share = lastRun_ / static_cast<int>(drawers_.size());
  for (const auto& other : drawers_)
    if (other.get() != &drawer && other->Running) from = std::max(from, other->Started + share);
  return from;
}

void TFrameWorker::Loop(TDrawer& drawer) {
  for (;;) {
    TRequest request;
    {
      std::unique_lock lock(mutex_);
      for (;;) {
        wake_.wait(lock, [this] { return quit_ || pending_; });
        if (quit_) return;
        const TClock::time_point from = EarliestStart(drawer);
        if (TClock::now() >= from) break;
        // A newer request may replace the pending one meanwhile: the fresher the better.
        wake_.wait_until(lock, from);
      }
      request = std::move(*pending_);
      pending_.reset();
      drawer.Running = true;
      drawer.Started = TClock::now();
    }
    const bool stopped = !Draw(drawer, request);
    {
      const std::lock_guard lock(mutex_);
      drawer.Running = false;
      if (!stopped) lastRun_ = TClock::now() - drawer.Started;
    }
    wake_.notify_all();
  }
}

bool TFrameWorker::Draw(TDrawer& drawer, const TRequest& request) {
  TFrame frame;
  tessvane::TRunOptions options = request.Options;
  options.PauseMilliseconds = 0;
  TFrameHost host(settled_, request.Number, frame);
  frame.Outcome = tessvane::RenderRun(request.Texts, drawer.Draw3D, drawer.State, host, options);
  if (frame.Outcome == tessvane::TRunOutcome::Stopped) return false;
  frame.Image = drawer.Draw3D.Image;
  // Laid out here, off the toolkit's thread; the window only paints them.
  if (frame.Outcome == tessvane::TRunOutcome::Completed && request.Layers.Any())
    frame.Overlay = tessvane::LayOutLayers(drawer.Draw3D, drawer.State, request.Layers);
  {
    const std::lock_guard lock(mutex_);
    if (settled_ >= request.Number) return true;  // a newer frame is finished, or this one was cancelled
    settled_ = request.Number;                    // older runs in progress can no longer be shown
    finished_ = std::move(frame);
    finishedNumber_ = request.Number;
  }
  QMetaObject::invokeMethod(
      this, [this, number = request.Number] { Deliver(number); }, Qt::QueuedConnection);
  return true;
}

// A frame overtaken by a newer finished one before it was handed back is dropped.
void TFrameWorker::Deliver(uint64_t number) {
  std::optional<TFrame> frame;
  {
    const std::lock_guard lock(mutex_);
    if (finishedNumber_ != number || !finished_) return;
    frame = std::move(finished_);
    finished_.reset();
  }
  shown_ = number;
  emit frameReady(*frame);
}
