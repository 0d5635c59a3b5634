// What the Quvex General pages offer, control by control: every caption,
// tooltip, list, radio choice, spin-box limit and length limit, as a
// listing compared line by line with a committed one, so a change in where
// the pages take their hints, ranges and lists from cannot change what a
// user sees or may pick.
#include "families/small/quvex/frmQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "framework/TablePage.h"
#include "framework/frmDeviceUI.h"
#include "support/FamilyLogicFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString Quoted(const QString &Text) { return QLatin1Char('"') + Text + QLatin1Char('"'); }

// One line per widget that shows or limits something, in creation order,
// then one per declared field with the range and kind the page checks
// before it writes.
QStringList Listing(const TTablePage &Page) {
  QStringList lines;
  for (const QWidget *w : Page.findChildren<QWidget *>()) {
    QStringList parts;
    if (const auto *group = qobject_cast<const QGroupBox *>(w); group && !group->title().isEmpty())
      parts << QStringLiteral("title=") + Quoted(group->title());
    if (const auto *label = qobject_cast<const QLabel *>(w); label && !label->text().isEmpty())
      parts << QStringLiteral("text=") + Quoted(label->text());
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
      parts << QStringLiteral("text=") + Quoted(button->text());
    if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
      QStringList items;
      for (int i = 0; i < combo->count(); ++i) items << Quoted(combo->itemText(i));
      parts << QStringLiteral("items=") + items.join(QLatin1Char(',')) << QStringLiteral("editable=%1").arg(combo->isEditable());
    }
    if (const auto *spin = qobject_cast<const QSpinBox *>(w))
      parts << QStringLiteral("range=%1~%2").arg(spin->minimum()).arg(spin->maximum());
    if (const auto *edit = qobject_cast<const QLineEdit *>(w); edit && !qobject_cast<const QSpinBox *>(w->parent()))
      parts << QStringLiteral("maxLength=%1").arg(edit->maxLength());
    if (!w->toolTip().isEmpty()) parts << QStringLiteral("hint=") + Quoted(w->toolTip());
    if (parts.isEmpty()) continue;
    lines << QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(w->metaObject()->className()),
                                            w->objectName().isEmpty() ? QStringLiteral("-") : w->objectName(),
                                            parts.join(QLatin1Char(' ')));
  }
  for (const TPageGroup &group : Page.Table().Groups)
    for (const TPageField &field : group.Fields) {
      const QString range = field.ValueRange
                                ? QStringLiteral("%1~%2").arg(field.ValueRange->Min).arg(field.ValueRange->Max)
                                : QStringLiteral("none");
      // A row grid's name holds "%1" for the row: no arg() on it.
      lines << QStringLiteral("field ") + field.Name +
                   QStringLiteral(" kind=%1 check=%2 integer=%3").arg(int(field.Kind)).arg(range).arg(field.IntegerValue);
    }
  return lines;
}

struct PageCase {
  int Model;
  const char *Golden;
};

class Quvex200GeneralPage : public testing::TestWithParam<PageCase> {};

TEST_P(Quvex200GeneralPage, OffersWhatItsListingHolds) {
  auto window = NewFamilyWindow<TFormQuvex200Form>(GetParam().Model, UIFrameClassOf<TFormQuvex200>());
  window->UIFrame->ShowPage(Quvex200Page::General);
  const auto *page = qobject_cast<const TTablePage *>(window->UIFrame->CurrentPage);
  ASSERT_NE(page, nullptr);
  const QStringList listing = Listing(*page);
  const QString name = QString::fromLatin1(GetParam().Golden);
  QFile golden(QStringLiteral(PELORA_SOURCE_DIR "/tests/families/golden/") + name);
  if (!golden.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QFile actual(QCoreApplication::applicationDirPath() + QStringLiteral("/") + name + QStringLiteral(".actual"));
    if (actual.open(QIODevice::WriteOnly | QIODevice::Text)) actual.write((listing.join('\n') + '\n').toUtf8());
    FAIL() << "no golden listing " << GetParam().Golden;
  }
  const QStringList expected = QString::fromUtf8(golden.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(listing.size(), expected.size());
  for (qsizetype i = 0; i < listing.size(); ++i) EXPECT_EQ(listing[i], expected[i]) << "line " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Models, Quvex200GeneralPage,
                         testing::Values(PageCase{kmQuvex220, "Quvex220-general-page.listing"},
                                         PageCase{kmQuvex240, "Quvex240-general-page.listing"}),
                         [](const auto &info) { return info.param.Model == kmQuvex240 ? "Quvex240" : "Quvex220"; });

} // namespace
