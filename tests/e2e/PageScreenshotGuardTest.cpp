// Every page of the -X family's windows (Kelvro-HU, -HV, -HW, -HZ) and of
// the VQ family's (Kelvro VQ, VQD, VQT, VQF), pixel for pixel against a
// recorded file: each window is built as the window factory builds it, from
// its registry row, shown on its own at a fixed size with no meter and no
// connection, and every node of both trees that opens a page is selected in
// turn; the window is grabbed and the hash of its pixels compared with the
// node's line in tests/e2e/golden/<Name>.screens ("node path", TAB,
// "width x height", TAB, SHA-1 of the ARGB32 pixels). A page that differs,
// and a node that came or went, fail the test; the grab of each page that
// differs is written to a folder named in the failure, for a look.
//
// The pictures depend on nothing but the code: the locale is the test main's,
// font, style and cursor blinking are pinned here, and the date and time
// pickers that open on the PC's clock are set to one fixed time before the
// grab. PELORA_RECORD_SCREENS=1 writes the recorded files anew (and every
// grab to the folder); they are recorded once and then kept as they are.
#include "families/FamilyRegistry.h"
#include "framework/PageFrame.h"
#include "framework/frmDeviceUI.h"
#include "platform/ShowModal.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

// One model: its recorded file's name and its registry row's type name.
struct TPageScreenModel {
  const char *Name;
  const char *TypeName;
};

const TPageScreenModel kPageScreenModels[] = {
    {"KelvroHU", "Kelvro-HU"},   {"KelvroHV", "Kelvro-HV"},   {"KelvroHW", "Kelvro-HW"},
    {"KelvroHZ", "Kelvro-HZ"},   {"KelvroVQ", "Kelvro VQ"},   {"KelvroVQD", "Kelvro VQD"},
    {"KelvroVQT", "Kelvro VQT"}, {"KelvroVQF", "Kelvro VQF"},
};

void PrintTo(const TPageScreenModel &Model, std::ostream *Out) { *Out << Model.Name; }

// The size every window is grabbed at: room for the largest pages.
constexpr int kPageScreenWidth = 1180;
constexpr int kPageScreenHeight = 820;
// The time the clock-driven pickers are set to.
const QDateTime kPageScreenPinnedTime(QDate(2024, 3, 14), QTime(10, 20, 30));

QString PageScreenGoldenPath(const QString &Name) {
  return QStringLiteral(PELORA_SOURCE_DIR "/tests/e2e/golden/") + Name + QStringLiteral(".screens");
}

// Where the grabs of a run are written for a look (outside the test's own
// temporary folder, which goes when the test ends).
QString PageScreenImageFolder(const QString &Name) {
  return QDir(QDir::tempPath()).filePath(QStringLiteral("pelora-page-screens/") + Name);
}

// The hash of the pixels: the size, then every scan line of the ARGB32 image.
QString PageScreenHash(const QImage &Grab) {
  const QImage image = Grab.convertToFormat(QImage::Format_ARGB32);
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()).toLatin1());
  for (int y = 0; y < image.height(); ++y)
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)), qsizetype(image.width()) * 4));
  return QString::fromLatin1(hash.result().toHex());
}

// The font, style and cursor of the test process, pinned while a guard runs.
class TPinnedLook {
public:
  TPinnedLook() : font_(QApplication::font()), flash_(QApplication::cursorFlashTime()) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // A blinking text cursor would draw or not by the moment of the grab.
    QApplication::setCursorFlashTime(0);
  }
  ~TPinnedLook() {
    QApplication::setCursorFlashTime(flash_);
    QApplication::setFont(font_);
  }
  TPinnedLook(const TPinnedLook &) = delete;
  TPinnedLook &operator=(const TPinnedLook &) = delete;

private:
  QFont font_;
  int flash_;
};

// Date and time pickers that opened on the PC's clock (any moment between
// From and now) are set to the pinned time; a picker a page filled from its
// window's values keeps them.
void PinClockPickers(QWidget &Window, const QDateTime &From) {
  const QDateTime to = QDateTime::currentDateTime();
  for (QDateTimeEdit *edit : Window.findChildren<QDateTimeEdit *>()) {
    const bool showsDate = edit->displayedSections() & QDateTimeEdit::DateSections_Mask;
    const bool showsTime = edit->displayedSections() & QDateTimeEdit::TimeSections_Mask;
    const bool dateNow = !showsDate || (edit->date() >= From.date() && edit->date() <= to.date());
    // A time-only picker counts from midnight, so a run across midnight keeps it.
    const bool timeNow = !showsTime || (edit->time() >= From.time().addSecs(-1) && edit->time() <= to.time().addSecs(1)) ||
                         (showsDate && edit->date() < to.date());
    if (!(dateNow && timeNow)) continue;
    const QSignalBlocker quiet(edit);
    if (showsDate && showsTime)
      edit->setDateTime(kPageScreenPinnedTime);
    else if (showsDate)
      edit->setDate(kPageScreenPinnedTime.date());
    else
      edit->setTime(kPageScreenPinnedTime.time());
  }
}

// Lets the posted layout and paint work run out.
void SettlePageScreen() {
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

const TDeviceTypeRow *PageScreenRow(const QString &TypeName) {
  for (const TDeviceTypeRow &row : DeviceTypeRows())
    if (row.Name == TypeName && row.WindowClass) return &row;
  return nullptr;
}

// The golden file's lines as node path -> "size TAB hash", in file order.
QList<std::pair<QString, QString>> PageScreenLines(const QString &Path) {
  QList<std::pair<QString, QString>> lines;
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) return lines;
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    lines.append({line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1)});
  return lines;
}

class PageScreenshotGuard : public testing::TestWithParam<TPageScreenModel> {
protected:
  void SetUp() override { SetModalRunner([](QDialog &) { return int(QDialog::Rejected); }); }
  void TearDown() override { SetModalRunner({}); }
};

TEST_P(PageScreenshotGuard, EveryPageOfBothTreesLooksAsRecorded) {
  const TPageScreenModel model = GetParam();
  const QString name = QString::fromLatin1(model.Name);
  const bool record = qEnvironmentVariableIntValue("PELORA_RECORD_SCREENS") == 1;
  const TPinnedLook look;
  ScriptedDialogs dialogs;
  const QDateTime started = QDateTime::currentDateTime();

  const TDeviceTypeRow *row = PageScreenRow(QString::fromLatin1(model.TypeName));
  ASSERT_NE(row, nullptr) << model.TypeName;
  TDeviceWindow *device = row->WindowClass(nullptr, *row);
  ASSERT_NE(device, nullptr);
  std::unique_ptr<QWidget> window(qobject_cast<QWidget *>(device->WindowObject()));
  ASSERT_NE(window, nullptr);
  window->resize(kPageScreenWidth, kPageScreenHeight);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // An active window draws its focus and selection colours; wait for it, so
  // no grab is taken before and another after.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto *frame = window->findChild<TFormDeviceUI *>();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->CurrentPage != nullptr; }, 10000));

  const QString images = PageScreenImageFolder(name);
  QDir(images).removeRecursively();
  QList<std::pair<QString, QString>> actual;
  QMap<QString, QImage> grabs;
  for (QWidget *tab : {frame->TabSheetDataView, frame->TabSheetParaSet}) {
    QTreeWidget *tree = tab == frame->TabSheetDataView ? frame->TreeViewData : frame->TreeViewSettings;
    const QString tabText = frame->PageControlIndex->tabText(frame->PageControlIndex->indexOf(tab));
    frame->PageControlIndex->setCurrentWidget(tab);
    SettlePageScreen();
    // The paths first: opening a page may rename or rebuild nodes.
    QStringList paths;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if (TFormDeviceUI::NodePageIndex(*it) >= 0) paths << TFormDeviceUI::GetNodePath(*it);
    for (const QString &path : paths) {
      QTreeWidgetItem *node = TFormDeviceUI::FindNodeByPath(tree, path);
      ASSERT_NE(node, nullptr) << path.toStdString();
      // Selected anew, so the node selected at the first show opens its page too.
      tree->setCurrentItem(nullptr);
      tree->setCurrentItem(node);
      SettlePageScreen();
      PinClockPickers(*window, started);
      SettlePageScreen();
      const QImage grab = window->grab().toImage();
      const QString key = tabText + QStringLiteral(" > ") + path;
      actual.append({key, QStringLiteral("%1x%2\t%3").arg(grab.width()).arg(grab.height()).arg(PageScreenHash(grab))});
      grabs.insert(key, grab);
    }
  }
  EXPECT_TRUE(dialogs.Shown.isEmpty()) << dialogs.Messages().join(QLatin1Char('\n')).toStdString();

  // The grab of Key as a file of the run's folder; its path.
  int written = 0;
  auto writeGrab = [&](const QString &Key) {
    QDir().mkpath(images);
    QString file = Key;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    const QString path = QDir(images).filePath(QStringLiteral("%1-%2.png").arg(++written, 2, 10, QLatin1Char('0')).arg(file));
    grabs.value(Key).save(path);
    return path;
  };

  const QString goldenPath = PageScreenGoldenPath(name);
  if (record) {
    QFile golden(goldenPath);
    ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
    for (const auto &[key, value] : actual) {
      golden.write((key + QLatin1Char('\t') + value + QLatin1Char('\n')).toUtf8());
      writeGrab(key);
    }
    std::cout << "recorded " << goldenPath.toStdString() << ", grabs in " << images.toStdString() << "\n";
    return;
  }

  const QList<std::pair<QString, QString>> recorded = PageScreenLines(goldenPath);
  ASSERT_FALSE(recorded.isEmpty()) << "no recorded pages in " << goldenPath.toStdString();
  QMap<QString, QString> recordedByKey;
  for (const auto &[key, value] : recorded) recordedByKey.insert(key, value);
  QMap<QString, QString> actualByKey;
  for (const auto &[key, value] : actual) actualByKey.insert(key, value);
  QStringList differences;
  for (const auto &[key, value] : actual) {
    if (!recordedByKey.contains(key))
      differences << QStringLiteral("new page %1: %2").arg(key, writeGrab(key));
    else if (recordedByKey.value(key) != value)
      differences << QStringLiteral("page %1 differs: %2").arg(key, writeGrab(key));
  }
  for (const auto &[key, value] : recorded)
    if (!actualByKey.contains(key)) differences << QStringLiteral("page %1 is gone").arg(key);
  EXPECT_TRUE(differences.isEmpty()) << name.toStdString() << ":\n"
                                     << differences.join(QLatin1Char('\n')).toStdString();
  // The order of the nodes is part of the trees.
  if (differences.isEmpty()) {
    QStringList actualKeys, recordedKeys;
    for (const auto &line : actual) actualKeys << line.first;
    for (const auto &line : recorded) recordedKeys << line.first;
    EXPECT_EQ(actualKeys, recordedKeys);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, PageScreenshotGuard, testing::ValuesIn(kPageScreenModels),
                         [](const testing::TestParamInfo<TPageScreenModel> &Info) {
                           return std::string(Info.param.Name);
                         });

} // namespace
