#pragma once
// Base of the device UI frames of the framework families: fills its device
// window and shows the page on show. The operations below are the roles the
// device window calls; their base behaviour here does nothing.
#include <QString>
#include <QVector>
#include <QWidget>

#include <cstdint>

class TFormDeviceUI : public QWidget {
  Q_OBJECT
public:
  explicit TFormDeviceUI(QWidget *owner) : QWidget(owner) {}

  // The family's index of the page on show, read by the window's cyclic reads.
  int PageIndex() const { return pageIndex_; }

  virtual void BuildTrees() {}
  virtual void AfterFirstShow() {}
  virtual QWidget *CreatePage([[maybe_unused]] int Index) { return nullptr; }
  virtual void PageActivated() {}
  virtual void UpdatePageControls() {}
  virtual void ShowException([[maybe_unused]] uint8_t FuncCode, [[maybe_unused]] int ExceptionCode) {}
  virtual void ShowCoils([[maybe_unused]] uint16_t StartAddr, [[maybe_unused]] const QVector<bool> &Values) {}
  virtual void ShowDiscreteInputs([[maybe_unused]] uint16_t StartAddr, [[maybe_unused]] const QVector<bool> &Values) {}
  virtual void ShowRegisters([[maybe_unused]] uint16_t StartAddr, [[maybe_unused]] const QVector<uint16_t> &Values) {}
  virtual void ShowWriteDone([[maybe_unused]] uint16_t StartAddr, [[maybe_unused]] uint16_t Count) {}
  virtual void ParametersToPage() {}
  virtual void PageToParameters() {}
  virtual void GotoSettingsPage([[maybe_unused]] const QString &Path) {}

protected:
  void SetPageIndex(int index) { pageIndex_ = index; }

private:
  int pageIndex_ = 0;
};
