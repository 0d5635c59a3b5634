#pragma once
// The page frame pattern: a page is created by its UI frame's
// CreatePage, lives on the frame's page host while it is on show, takes the
// chosen text size before it lays out anything, and keeps no data of its
// own: it shows and edits the fields of the device window that owns the UI
// frame. Table-declared pages (TablePage.h) and hand-written pages both
// derive from it, so the UI frame reaches every page the same way.
#include "framework/UIFrameOwner.h"

#include <QVector>
#include <QWidget>

#include <cstdint>
#include <functional>

class TFormDeviceUI;

// The text size a page is built at: the one the user chose, or the design
// size for a page whose geometry must not change (a waveform).
enum class TPageTextSize { Chosen, Design };

class TPageFrame : public QWidget {
  Q_OBJECT
public:
  // A child of AOwner's page host, at TextSize.
  explicit TPageFrame(TFormDeviceUI *AOwner, TPageTextSize TextSize = TPageTextSize::Chosen);

  TFormDeviceUI *UIFrame() const { return uiFrame_; }
  // The device window, of either kind: the owner of the page's owner.
  TUIFrameOwner *Window() const;
  template <class W> W &WindowAs() const {
    Q_ASSERT(dynamic_cast<W *>(Window()));
    return static_cast<W &>(*Window());
  }
  // The window's connection is polling.
  bool Polling() const;

  // Settings pages: the window's fields into the controls, and back. Back
  // raises the conversion error of a text that is not a number (EConvertError).
  virtual void LoadFromData();
  virtual void SaveToData();
  // A register block the window decoded, handed on by the UI frame.
  virtual void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values);
  // Write controls are enabled only while the connection polls.
  virtual void UpdatePageControls(bool Polling);
  // The page follows the window's voltage wiring: a phase-angle page shows
  // the panel of the wiring ("PanelPhaseAngleLN" or "PanelPhaseAngleLL"); a
  // real-time page greys its line-neutral read-outs on a line-line wiring.
  virtual void ShowWiring(bool LineLine);

private:
  TFormDeviceUI *uiFrame_;
};

// Runs an event handler's work; an error it raises (a conversion error, a
// value that does not fit its register) is shown in an "Error" box instead
// of leaving the event handler, and whatever the work had not done stays undone.
void RunGuarded(const std::function<void()> &Action);
