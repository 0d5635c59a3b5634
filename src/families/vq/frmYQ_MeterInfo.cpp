/*
 * Turns the window's stored register blocks into the read-outs and module rows of the device
 * information page. The table's functions read the identity, frequency and serial blocks when they
 * are called, and the static text functions decode from their arguments alone, without touching
 * the window. A block that has not come is an empty vector, so each reader tests for that before
 * it indexes. ShowRegisters ignores the words handed to it and goes back to the window's blocks,
 * which must therefore be stored before it is called.
 */
#include "families/vq/frmYQ_MeterInfo.h"

#include "families/vq/frmKelvroVQForm.h"
#include "framework/MaxMinList.h"
#include "framework/RegisterWords.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;

const QString kFirmwareSerialNumber = QStringLiteral("1.40");
const QString kUnknown = QStringLiteral("Unknown");
// Default frequency word 0: 1 means 60 Hz.
constexpr uint16_t kSixtyHertz = 1;

// Text is handed on as a function, not as a value, so the read-out follows the window's state at
// the time of the call.
TPageField Info(const char *Caption, const char *Name, std::function<QString(const W &)> Text) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), std::move(Text));
}

// Four characters of the identity from First, without the unprintable ones; "" before the identity came.
TPageField IdentityCharacters(const char *Caption, const char *Name, int First) {
  // First is captured by value because the function lives on in the static table. With First 4 it
  // takes the characters at positions 4 to 7, with 8 those at 8 to 11.
  return Info(Caption, Name, [First](const W &w) {
    const QVector<uint16_t> &words = w.Block(B::Identity);
    return words.isEmpty() ? QString() : PrintableText(KelvroVQIdentityText(words).mid(First, 4));
  });
}

// For the codes CA and CD the character at position 2 picks the variant: "CA1A" has "1" there and
// gives " 1A". Another character, or none, gives " 5A".
QString ModelName(const QString &Identity) {
  const QString code = KelvroVQModelCode(Identity);
  if (code == QLatin1String("CA") || code == QLatin1String("CD"))
    return QStringLiteral("Kelvro VQ") +
           (Identity.mid(2, 1) == QLatin1String("1") ? QStringLiteral(" 1A") : QStringLiteral(" 5A"));
  if (code == QLatin1String("CB") || code == QLatin1String("CC")) return QStringLiteral("Kelvro VQD");
  if (code == QLatin1String("CG") || code == QLatin1String("CH")) return QStringLiteral("Kelvro VQT");
  if (code == QLatin1String("CM") || code == QLatin1String("CN")) return QStringLiteral("Kelvro VQF");
  return kUnknown;
}

// The module an entry's first two characters name: an I/O module by its
// letter (the analog modules with " (V)" or " (A)"), the network slots "E"
// or "P".
QString ModuleName(int Entry, QChar Kind, QChar Variant) {
  // The position is tested before the letter because "E" has two meanings: ZEM-Net in a network
  // slot, ZEM-DQ2B in an I/O slot.
  if (Entry >= kKelvroVQSlots) {
    if (Kind == QLatin1Char('E')) return QStringLiteral("ZEM-Net");
    if (Kind == QLatin1Char('P')) return QStringLiteral("ZEM-Profi");
    return kUnknown;
  }
  // The letters and the names run in parallel: "C" is at 2 and gives ZEM-DQ3A. A letter added here
  // needs its name at the same place, or names[at] reads past the list.
  static const QString kinds = QStringLiteral("ABCDEF");
  static const QStringList names{QStringLiteral("ZEM-DQ1A"), QStringLiteral("ZEM-DQ2A"), QStringLiteral("ZEM-DQ3A"),
                                 QStringLiteral("ZEM-DQ1B"), QStringLiteral("ZEM-DQ2B"), QStringLiteral("ZEM-DQ3B")};
  const qsizetype at = kinds.indexOf(Kind);
  if (at < 0) return kUnknown;
  QString name = names[at];
  // Modules 2 and 3 of each position carry an analog channel of either kind.
  if (QStringLiteral("BCEF").contains(Kind)) {
    // "B1" becomes "ZEM-DQ2A (A)". With another variant character the name stays without a suffix.
    if (Variant == QLatin1Char('0')) name += QStringLiteral(" (V)");
    else if (Variant == QLatin1Char('1')) name += QStringLiteral(" (A)");
  }
  return name;
}

// "100" as "1.00": a point after the first character of a version that is not empty.
QString VersionText(const QString &Characters) {
  // The unprintable characters go first, so an empty slot's padding ends as an empty text. The
  // test is needed because QString::insert past the end fills up with blanks and would show a lone
  // point.
  QString text = PrintableText(Characters);
  if (!text.isEmpty()) text.insert(1, QLatin1Char('.'));
  return text;
}

} // namespace

QString TFrameYQ_MeterInfo::DeviceNameText(const QString &Identity) {
  // The model is looked up in the raw identity, since cleaning it first could shift the character
  // positions ModelName relies on.
  return PrintableText(Identity.left(4)) + QStringLiteral(" (") + ModelName(Identity) + QLatin1Char(')');
}

QStringList TFrameYQ_MeterInfo::ModuleRow(const QVector<uint16_t> &Modules, int Entry) {
  constexpr int width = kKelvroVQModuleEntryCharacters;
  // Padding to the full width guarantees that entry[0] and entry[1] exist when fewer characters
  // come back. An entry holds two characters of type, three of hardware and three of software
  // version: "A0100102" gives "A0 (ZEM-DQ1A)", "1.00" and "1.02".
  const QString entry = RegisterCharacters(Modules, Entry * width, width).leftJustified(width, QChar());
  const QString type = PrintableText(entry.left(2));
  return {type.isEmpty() ? QString() : type + QStringLiteral(" (") + ModuleName(Entry, entry[0], entry[1]) + QLatin1Char(')'),
          VersionText(entry.mid(2, 3)), VersionText(entry.mid(5, 3))};
}

// Only null characters are removed, wherever they stand; unlike the page's other texts, this one
// does not pass through PrintableText.
QString TFrameYQ_MeterInfo::SerialNumberText(const QVector<uint16_t> &Serial, const QString &Firmware) {
  if (!KelvroVQFirmwareAtLeast(Firmware, kFirmwareSerialNumber)) return QString();
  // The characters as the meter keeps them; the zero bytes that pad a short number show nothing.
  QString text = RegisterCharacters(Serial, 0, kKelvroVQSerialCharacters);
  text.remove(QChar());
  return text;
}

TFrameYQ_MeterInfo::TFrameYQ_MeterInfo(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // These names must match the ones in Table, from which the base class has already built the
  // labels.
  for (const char *name : {"LabelDevName", "LabelFirmVersion", "LabelSoftVersion", "LabelSysFreq", "LabelSerialNo"}) {
    QWidget *label = Control(QString::fromLatin1(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
  }
  ListViewModule = new TMaxMinList(this, {QStringLiteral("Module Type"), QStringLiteral("Hardware Version"),
                                          QStringLiteral("Software Version")},
                                   QStringList(kKelvroVQModuleEntries, QString()), QString(), nullptr);
  ListViewModule->ListViewMaxMin->setObjectName(QStringLiteral("ListViewModule"));
  // The list only shows what the meter reports: nothing to save or reset.
  ListViewModule->ButtonSave->hide();
  // Under the read-outs, above the closing stretch.
  auto *layout = static_cast<QBoxLayout *>(this->layout());
  // The cast is unchecked and holds only while the page's layout is a QBoxLayout.
  layout->insertWidget(layout->count() - 1, ListViewModule);
}

// The read-outs come before the early return because they depend on other blocks than the module
// rows do.
void TFrameYQ_MeterInfo::ShowRegisters(uint16_t, const QVector<uint16_t> &) {
  ShowReadouts();
  const QVector<uint16_t> &modules = WindowAs<W>().Block(B::MeterInfo1);
  if (modules.isEmpty()) return;
  // Rows of empty slots are written too, so a slot that has become empty loses its old text.
  for (int row = 0; row < kKelvroVQModuleEntries; ++row) {
    const QStringList cells = ModuleRow(modules, row);
    for (int column = 0; column < cells.size(); ++column) ListViewModule->SetCell(row, column, cells[column]);
  }
}

// Built once and shared by all instances of the page, which is why the functions take the window
// as an argument and capture no page.
const TPageTable &TFrameYQ_MeterInfo::Table() {
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("Panel120"),
                  {Info("Device Type", "LabelDevName",
                        [](const W &w) {
                          const QVector<uint16_t> &words = w.Block(B::Identity);
                          return words.isEmpty() ? QString() : DeviceNameText(KelvroVQIdentityText(words));
                        }),
                   IdentityCharacters("Hardware Version", "LabelFirmVersion", 4),
                   IdentityCharacters("Software Version", "LabelSoftVersion", 8),
                   Info("Default Frequency", "LabelSysFreq",
                        [](const W &w) {
                          const QVector<uint16_t> &words = w.Block(B::MeterInfo3);
                          if (words.isEmpty()) return QString();
                          return words[0] == kSixtyHertz ? QStringLiteral("60 Hz") : QStringLiteral("50 Hz");
                        }),
                   Info("Serial Number", "LabelSerialNo", [](const W &w) {
                     const QVector<uint16_t> &words = w.Block(B::MeterInfo2);
                     return words.isEmpty() ? QString() : SerialNumberText(words, w.FirmwareVersion);
                   })}}}};
  return table;
}
