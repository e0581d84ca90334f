// The control panel: sixteen inputs, Start and Exit. It creates the drawing
// window, wires the edits to their handlers and lets the engine do every sum.
#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "engine/run.h"
#include "gui/draw_window.h"

class QLineEdit;
class QPushButton;
class QLabel;

class TControl_Panel : public QWidget {
  Q_OBJECT
 public:
  explicit TControl_Panel(QWidget* parent = nullptr);
  ~TControl_Panel() override;

  TDrawWindow* Draw3D() const { return draw3d_.get(); }
  tessvane::TDraw3D& Engine() { return engine_; }
  tessvane::TRunState& RunState() { return runState_; }
  // The sixteen texts as they stand.
  tessvane::TPanelTexts Texts() const;
  bool RunInProgress() const { return running_; }
  tessvane::TRunOutcome LastOutcome() const { return lastOutcome_; }
  tessvane::TRunOptions& Options() { return options_; }
  // How the program ends; tests replace it.
  std::function<void()> EndProgram;

 public slots:
  void Plocha();
  void SetY2();
  void SetDraw3D();
  void Exit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* AddEdit(const char* name, int left, int top, int width, const char* text);
  QLabel* AddStatic(const char* name, int left, int top, int width, const char* caption, int pixelHeight);
  QPushButton* AddButton(const char* name, int left, int top, const char* caption);
  void DrawWindowClosed();

  tessvane::TDraw3D engine_;
  tessvane::TRunState runState_;
  tessvane::TRunOptions options_;
  std::unique_ptr<TDrawWindow> draw3d_;
  bool running_ = false;
  bool endAfterRun_ = false;
  bool ending_ = false;
  tessvane::TRunOutcome lastOutcome_ = tessvane::TRunOutcome::Completed;

  friend class TGuiHost;

 public:
  QPushButton *Start_Button, *Exit_Button;
  QLineEdit *EditX1, *EditX2, *EditY1, *EditY2;
  QLineEdit *EditBoundX1, *EditBoundX2, *EditBoundY1, *EditBoundY2;
  QLineEdit *EditRov, *EditAlfa, *EditBeta, *EditD, *EditSegmX, *EditSegmY;
  QLineEdit *EditAlfaLight, *EditBetaLight;
};
