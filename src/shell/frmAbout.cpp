/*
 * Builds the whole box in its constructor and stacks the picture, the version list, the link, the
 * notice and the button. The widgets belong to the dialog through Qt parenting. After construction
 * just two signals matter: the link opens the address and OK closes the box.
 */
#include "shell/frmAbout.h"

#include "shell/Artwork.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The tab parts a name from its version, so the versions line up at the tab stop the constructor
// sets.
const QStringList kVersions = {
    QStringLiteral("Veltrix:\tV3.3.0"),    QStringLiteral("----------------------------"),
    QStringLiteral("Kelvro-X:\tV1.3.2"),   QStringLiteral("Kelvro-L:\tV1.5.0"),
    QStringLiteral("Kelvro-SJ:\tV1.5.0"),  QStringLiteral("Kelvro VQ:\tV1.8.1"),
    QStringLiteral("Kelvro:\tV1.4.0"),     QStringLiteral("Quvex200:\tV1.0.0")};
const QString SNotice = QStringLiteral("Copyright (C) Tessaronix. All rights reserved.\n"
                                       "This program is protected by copyright law.");
} // namespace

TFormAbout::TFormAbout(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About"));
  Image1 = new QLabel(this);
  Image1->setPixmap(ProductPicture());
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setTabStopDistance(Memo1->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 12);
  Memo1->setPlainText(kVersions.join(QLatin1Char('\n')));
  // Tall enough for the whole list; the scroll bar stays for longer lists.
  const int listHeight = Memo1->fontMetrics().lineSpacing() * int(kVersions.size()) +
                         2 * int(Memo1->document()->documentMargin()) + 2 * Memo1->frameWidth() + 2;
  // The list is as wide as the picture, so the pixmap must be set before this line.
  Memo1->setFixedSize(Image1->pixmap().width(), listHeight);
  // One arg() call fills both places of %1, the target and the visible text.
  LabelWWW = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff;\">%1</a>").arg(SWebAddress), this);
  LabelWWW->setTextFormat(Qt::RichText);
  LabelWWW->setCursor(Qt::PointingHandCursor);
  // The label reports a click through linkActivated; the handler below does the opening.
  LabelWWW->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  Label1 = new QLabel(SNotice, this);
  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setDefault(true);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->addWidget(Image1);
  layout->addSpacing(8);
  layout->addWidget(Memo1);
  layout->addWidget(LabelWWW);
  layout->addWidget(Label1);
  layout->addLayout(buttons);
  // Holds the dialog at its size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(LabelWWW, &QLabel::linkActivated, this, [](const QString &Link) { QDesktopServices::openUrl(QUrl(Link)); });
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}
