// The control panel: sixteen inputs, Start and Exit. It creates the drawing
// window, wires the edits to their handlers and lets the engine do every sum.
// The edits are laid out from the table of engine/panel_inputs.h; tests reach a
// control by its object name or an edit through Edit().
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "engine/panel_inputs.h"
#include "engine/run.h"
#include "gui/draw_window.h"
#include "gui/view_control.h"

class QLineEdit;

class TControl_Panel : public QWidget {
  Q_OBJECT
 public:
  // Language: of the engine's messages; the captions follow the installed translator.
  explicit TControl_Panel(tessvane::TLanguage language = tessvane::TLanguage::Default,
                          QWidget* parent = nullptr);
  ~TControl_Panel() override;

  TDrawWindow* Draw3D() const { return draw3d_.get(); }
  TViewControl& View() { return *view_; }
  tessvane::TDraw3D& Engine() { return engine_; }
  tessvane::TRunState& RunState() { return runState_; }
  // The sixteen texts as they stand.
  tessvane::TPanelTexts Texts() const;
  // The edit of a line of kPanelInputs.
  QLineEdit* Edit(const tessvane::TPanelInput& input) const;
  bool RunInProgress() const { return running_; }
  tessvane::TLanguage Language() const { return language_; }
  tessvane::TRunOutcome LastOutcome() const { return lastOutcome_; }
  tessvane::TRunOptions& Options() { return options_; }
  // The axes over the finished picture (the picture's menu switches them).
  bool Axes() const { return axes_; }
  // How the program ends; tests replace it.
  std::function<void()> EndProgram;
  // Asks for the lowest and highest height drawn, starting from the texts given;
  // false when cancelled. Tests replace it.
  std::function<bool(QWidget* parent, std::string& zMin, std::string& zMax)> AskHeightRange;

 public slots:
  void Plocha();
  void SetY2();
  void SetDraw3D();
  void Exit();
  // Writes Scale edges that frame the whole surface into the edits and draws;
  // where Fit finds none, the drawing window's status line says why.
  void FitPicture();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddControls();
  void DrawWindowClosed();
  void ChooseHeightRange();
  void CopyCommandLine();
  void SwitchAxes(bool on);
  // The layers the last completed run asks for, over its picture.
  void ShowLayers();
  // A frame of a turn, zoom or pan replaces Start's picture: Start's layers and
  // probe go, and the picture is drawn at its own size.
  void FrameShown();
  // The layers a frame lays out over its own run: the axes, and the colour bar
  // when it is coloured by height.
  tessvane::TOverlayLayers FrameLayers() const;
  friend class TViewControl;

  tessvane::TLanguage language_;
  tessvane::TDraw3D engine_;
  tessvane::TRunState runState_;
  tessvane::TRunOptions options_;
  std::unique_ptr<TDrawWindow> draw3d_;
  std::unique_ptr<TViewControl> view_;  // after the window it watches: goes first
  bool running_ = false;
  bool ending_ = false;
  bool axes_ = false;
  // Whether the picture is a completed run's, and in which colours it was drawn.
  bool completed_ = false;
  tessvane::TSurfaceColors drawnColors_ = tessvane::TSurfaceColors::Sides;
  tessvane::TRunOutcome lastOutcome_ = tessvane::TRunOutcome::Completed;
  std::array<QLineEdit*, std::size(tessvane::kPanelInputs)> edits_{};  // in the order of the table

  friend class TGuiHost;
};
