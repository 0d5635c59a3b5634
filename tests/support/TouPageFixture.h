#pragma once
// The time-of-use pages of both meter families with tariffs in the running
// main window against pelora-sim: a VQT or a Kelvro-SJ on Modbus TCP or a
// serial pty (TouPageCase), its registers named as the SJ's and moved to
// the family's (TouPageRead, Registers), and the page's controls by name.
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "support/FamilyWindowFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

inline constexpr uint8_t kTouPageAddress = 1;
inline const QString kTouPageConfirm =
    QStringLiteral("Confirm: Are you sure you want to send these parameters to the device?");

// A family's window, page, meter and registers.
struct TouPageVQT {
  using Form = TFormKelvroVQForm;
  using Frame = TFormKelvroVQ;
  static constexpr const char *HolidayNode = "Ten Years Holiday";
  static constexpr int Model = vqVQT;
  static constexpr int DevType = 10;
  static constexpr const char *Profile = "kelvro-vqt";
  static constexpr const char *TypeName = "Kelvro VQT";
  static constexpr const char *Name = "vqt";
  static constexpr uint16_t Shift = 0x7000;
  static constexpr bool ReadsDaylightSaving = true;
};
struct TouPageSJ {
  using Form = TFormKelvroSJForm;
  using Frame = TFormKelvroSJ;
  static constexpr const char *HolidayNode = "TOU Holiday";
  static constexpr int Model = sjKelvroSJ;
  static constexpr int DevType = 6;
  static constexpr const char *Profile = "kelvro-sj";
  static constexpr const char *TypeName = "Kelvro-SJ";
  static constexpr const char *Name = "sj";
  static constexpr uint16_t Shift = 0;
  static constexpr bool ReadsDaylightSaving = false;
};
template <class F, TSimLine L> struct TouPageCase : F {
  static constexpr TSimLine Line = L;
};

// A read of Count words at the SJ's register Start, moved to the family's.
template <class F> QString TouPageRead(uint16_t Start, int Count) {
  return QString::asprintf("01,03,%02X,%02X,00,%02X", (Start + F::Shift) >> 8, (Start + F::Shift) & 0xFF, Count);
}

template <class C> class TTouPageFixture : public TFamilyWindowFixture<typename C::Form, typename C::Frame> {
protected:
  using Base = TFamilyWindowFixture<typename C::Form, typename C::Frame>;
  using Form = typename C::Form;

  // The meter on the case's line, Prepare writing its registers first; not polling yet.
  void StartMeter(const std::function<void(MeterBank &)> &Prepare = {}) {
    ASSERT_NO_FATAL_FAILURE(
        this->StartSimulator({{kTouPageAddress, C::Profile, C::DevType, C::TypeName, "Feeder"}}, C::Line, Prepare));
    ASSERT_NO_FATAL_FAILURE(this->StartMainWindow(QStringLiteral("Line"), {"Baudrate=9600"}));
    w = this->Window(C::Model);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(this->WaitFor([&] { return this->Ui(w)->CurrentPage != nullptr; }));
    this->Activate(w);
  }
  // Polling, the meter's password read, then OpenRead.
  template <class TPage, class TBlock> void OpenPolled(const QString &Node, const QString &LastRead, TBlock Last) {
    ASSERT_NO_FATAL_FAILURE(this->StartPolling());
    ASSERT_TRUE(this->WaitFor([&] { return !w->DevicePassword.isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(OpenRead<TPage>(Node, LastRead, Last));
  }
  // Opens the page of Node again and waits until LastRead, its last read of
  // block Last, went out and that block is held (a settings page sends
  // nothing after its reads; the line takes a request only after the
  // reply before it was handled, so the blocks before it are shown).
  template <class TPage, class TBlock> void OpenRead(const QString &Node, const QString &LastRead, TBlock Last) {
    const qsizetype before = this->Received().count(LastRead);
    this->Ui(w)->TreeViewSettings->setCurrentItem(nullptr);
    this->OpenSettings(w, Node);
    ASSERT_NE(this->template Page<TPage>(w), nullptr) << "the node opens its page";
    ASSERT_TRUE(this->WaitFor([&] { return this->Received().count(LastRead) > before && !w->Block(Last).isEmpty(); }))
        << this->Received().join(' ').toStdString();
  }
  QLineEdit *EditOf(const QString &Name) const { return this->template Find<QLineEdit>(w, Name); }
  QString Edit(const QString &Name) const { return EditOf(Name)->text(); }
  QCheckBox *Box(const QString &Name) const { return this->template Find<QCheckBox>(w, Name); }
  void Click(const QString &Name) const { this->template Find<QPushButton>(w, Name)->click(); }
  QList<quint16> Registers(uint16_t Start, int Count) const {
    return this->sim->bank().read(kTouPageAddress, Table::HoldingRegisters, quint16(Start + C::Shift), Count);
  }
  int Writes() const {
    int count = 0;
    for (const QString &text : this->Received()) count += text.mid(3, 2) == "10";
    return count;
  }

  Form *w = nullptr;
};

