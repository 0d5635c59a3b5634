// The trend frame's form: the pane switches, the scrolling image with its
// time labels and read-out, the axis labels, the channel toolbar and the
// popup menu, laid out in pixels as the pages that host the frame expect.
#include "trend/VxTrend.h"

#include "trend/VxPrintDialog.h"
#include "trend/VxTrendDraw.h"
#include "trend/VxTrendImage.h"
#include "trend/VxTrendLayout.h"
#include "trend/cstTrend.h"

#include <QActionGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace trendlayout;

TVxCustomTrend::TVxCustomTrend(QWidget *Owner)
    : QWidget(Owner), PaneColor(kLightColor), GridColor(kInfoColor),
      SeriesColors{kPhaseAColor, kPhaseBColor, kPhaseCColor, kPhaseAColor, kPhaseBColor, kPhaseCColor},
      PrintDialog1(std::make_unique<TVxQtPrintDialog>()) {
  // The controls come first: BuildLegendImages puts icons on the channel buttons, and the legend
  // bitmaps take their sizes from the captions and the toolbar.
  CreateControls();
  CreateMenu();
  SetCapacity(4096);
  SetLastIndex(0);
  BuildLegendImages();
  // Plain pictures of the right size serve until CaptureLegendBitmaps replaces them.
  LegendBitmaps = {QPixmap(LabelU->size()), QPixmap(LabelI->size()), QPixmap(ToolBar1->size())};
  for (QPixmap &bitmap : LegendBitmaps) bitmap.fill(kButtonFaceColor);
  resize(sizeHint());
}

// Defined here, where the type of the dialog that PrintDialog1 owns is complete, as deleting it
// requires.
TVxCustomTrend::~TVxCustomTrend() = default;

void TVxCustomTrend::CreateControls() {
  // The widgets are deleted by their Qt parents, so the pointers kept in the members must not be
  // deleted by hand.
  PanelBack = new QFrame(this);
  PanelBack->setObjectName(QStringLiteral("PanelBack"));
  PanelBack->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // A child widget fills itself with its palette's window colour only when this is on.
  PanelBack->setAutoFillBackground(true);
  QPalette panelPalette = PanelBack->palette();
  panelPalette.setColor(QPalette::Window, kButtonFaceColor);
  PanelBack->setPalette(panelPalette);
  QFont font = PanelBack->font();
  font.setPointSize(kFontPointSize);
  PanelBack->setFont(font);

  const auto paneSwitch = [this](const QRect &Bounds, const QString &Caption, QToolButton *&Button, QLabel *&Label) {
    Button = new QToolButton(PanelBack);
    Button->setGeometry(Bounds);
    Button->setAutoRaise(true);
    // The caption is created after the button and shares its bounds, so it lies on top.
    Label = new QLabel(Caption, PanelBack);
    Label->setGeometry(Bounds);
    Label->setAlignment(Qt::AlignCenter);
    QFont bold = Label->font();
    bold.setBold(true);
    Label->setFont(bold);
    // Clicks go through the caption to the button beneath it.
    Label->setAttribute(Qt::WA_TransparentForMouseEvents);
  };
  paneSwitch(kSpeedButtonUBounds, QStringLiteral("V"), SpeedButtonU, LabelU);
  paneSwitch(kSpeedButtonIBounds, QStringLiteral("I"), SpeedButtonI, LabelI);
  connect(SpeedButtonU, &QToolButton::clicked, this, [this] { SpeedButtonUClick(); });
  connect(SpeedButtonI, &QToolButton::clicked, this, [this] { SpeedButtonIClick(); });

  ScrollBox1 = new QScrollArea(PanelBack);
  ScrollBox1->setGeometry(kScrollBoxBounds);
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The content keeps its own size instead of following the view, so it can become wider than the
  // box and be scrolled.
  ScrollBox1->setWidgetResizable(false);
  scrollContent_ = new QWidget;
  scrollContent_->resize(kScrollBoxBounds.width(), kImageTop + kImageHeight);
  // The scroll area takes ownership of the content widget here.
  ScrollBox1->setWidget(scrollContent_);
  ScrollBox1->viewport()->setAutoFillBackground(false);

  Image1 = new TVxTrendImage(this, scrollContent_);
  Image1->setGeometry(0, kImageTop, 0, kImageHeight);

  const auto infoPalette = [](QWidget *Widget) {
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, kInfoColor);
    palette.setColor(QPalette::WindowText, Qt::black);
    Widget->setPalette(palette);
    Widget->setAutoFillBackground(true);
  };
  LabelTimeLeft = new QLabel(scrollContent_);
  LabelTimeLeft->move(0, kTimeLabelTop);
  LabelTimeRight = new QLabel(scrollContent_);
  LabelTimeRight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelTimeRight->move(0, kTimeLabelTop);
  LabelTime = new QLabel(scrollContent_);
  LabelTime->setAlignment(Qt::AlignCenter);
  // Only the top is settled here: DrawCursor keeps it and sets the left edge and size for each new
  // text.
  LabelTime->setGeometry(0, kTimeLabelTop, 0, LabelTime->fontMetrics().height());
  infoPalette(LabelTime);
  LabelTime->hide();

  // As a child of the content the panel scrolls along with the image, which is why Image1MouseMove
  // places it in content coordinates.
  ValuePanel = new QFrame(scrollContent_);
  ValuePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
  infoPalette(ValuePanel);
  ValueLabel = new QLabel(ValuePanel);
  // A fixed-pitch font lines up the six values under one another.
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(kFontPointSize);
  ValueLabel->setFont(fixed);
  // This offset has to equal kReadOutMargin, by which Image1MouseMove makes the panel larger than
  // the text on each side.
  ValueLabel->move(2, 2);
  ValuePanel->hide();

  // The loop runs over the addresses of the members, so that each new label is stored in the
  // member itself.
  for (QLabel **label : {&Label8, &Label81, &Label82, &Label83, &Label9, &Label10, &Label101, &Label102, &Label103,
                         &Label11})
    *label = CreateAxisLabel();

  TempLabel = new QLabel(PanelBack);
  TempLabel->hide();

  ToolBar1 = new QToolBar(PanelBack);
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(kImageListSize);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Without margins and spacing, the six fixed-size buttons fill exactly the toolbar width set
  // below.
  ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
  ToolBar1->layout()->setSpacing(0);
  ToolBar1->setGeometry(2, kToolBarTop, kToolButtonSize.width() * kTrendSeriesCount, kToolButtonSize.height());
  // The first argument is the series index. It must follow the order of SeriesColors and
  // SeriesVisible, where the voltages take 0 to 2 and the currents 3 to 5.
  ToolButton1 = CreateChannelButton(0, QStringLiteral("      Volts   A     "));
  ToolButton2 = CreateChannelButton(1, QStringLiteral("      Volts   B     "));
  ToolButton3 = CreateChannelButton(2, QStringLiteral("      Volts   C     "));
  ToolButton4 = CreateChannelButton(3, QStringLiteral("         I   A        "));
  ToolButton5 = CreateChannelButton(4, QStringLiteral("         I   B        "));
  ToolButton6 = CreateChannelButton(5, QStringLiteral("         I   C        "));
}

QLabel *TVxCustomTrend::CreateAxisLabel() {
  auto *label = new QLabel(PanelBack);
  label->move(kAxisLabelLeft, 0);
  label->hide();
  return label;
}

QToolButton *TVxCustomTrend::CreateChannelButton(int Tag, const QString &Caption) {
  auto *button = new QToolButton(ToolBar1);
  // Qt elides a caption wider than its button: the padding blanks would
  // turn the names of the 79-pixel buttons into dots.
  button->setText(Caption.trimmed());
  button->setCheckable(true);
  button->setFixedSize(kToolButtonSize);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setIconSize(kImageListSize);
  // ToolButton1Click reads this property back to learn which series to switch.
  button->setProperty("Tag", Tag);
  ToolBar1->addWidget(button);
  // The clicked signal follows the user's clicks and not setChecked, so code that sets a button's
  // state must bring SeriesVisible in line itself.
  connect(button, &QToolButton::clicked, this, [this, button] { ToolButton1Click(button); });
  return button;
}

void TVxCustomTrend::CreateMenu() {
  PopupMenu1 = new QMenu(this);
  N0101 = PopupMenu1->addAction(QStringLiteral("&Tag Time"), this, [this] { N0101Click(); });
  N0102 = PopupMenu1->addAction(QStringLiteral("&Clear All Tags"), this, [this] { N0102Click(); });
  N0103 = PopupMenu1->addMenu(QStringLiteral("&Format"));
  N010301 = N0103->addAction(QStringLiteral("Year/Month/Day"));
  N010302 = N0103->addAction(QStringLiteral("Hour/Minute/Second"));
  N010303 = N0103->addAction(QStringLiteral("Millisecond"));
  // The three items belong to no group, so they can be combined freely; each change rebuilds the
  // format from all three marks.
  for (QAction *item : {N010301, N010302, N010303}) {
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this] { N010302Click(); });
  }
  // Setting the mark in code raises no triggered signal, so nothing is redrawn during
  // construction. TimeFormat is not derived from the marks here either and has to agree with them,
  // 2 standing for the time of day alone.
  N010302->setChecked(true);
  PopupMenu1->addSeparator();

  N0105 = PopupMenu1->addMenu(QStringLiteral("&Zoom Y-Axis"));
  ZoomGroup = new QActionGroup(this);
  ZoomGroup->setExclusive(true);
  // The order is that of the menu, while the numbers index kZoomByTag. 100 % has tag 0, whose
  // divisor is 1, and is the item checked at the start.
  const std::pair<const char *, int> zoomItems[] = {{"400%", 1}, {"200%", 2}, {"100%", 0},
                                                    {"50%", 3},  {"25%", 4},  {"10%", 5}};
  for (const auto &[caption, tag] : zoomItems) {
    QAction *item = N0105->addAction(QString::fromLatin1(caption));
    item->setCheckable(true);
    item->setData(tag);
    item->setChecked(tag == 0);
    ZoomGroup->addAction(item);
  }
  // One connection to the group serves all six items, since the signal passes the item chosen.
  connect(ZoomGroup, &QActionGroup::triggered, this, [this](QAction *Item) { N010502Click(Item); });
  PopupMenu1->addSeparator();

  // Image1ContextPopup rewrites this caption to match ShowValues.
  N0110 = PopupMenu1->addAction(STrendHideValues, this, [this] { N0110Click(); });
  N0111 = PopupMenu1->addAction(QStringLiteral("Show &Information"), this, [this] { N0111Click(); });
  // The item stays hidden in the plain frame; TVxAlarmTrend shows it.
  N0111->setVisible(false);
  PopupMenu1->addSeparator();
  N0109 = PopupMenu1->addAction(QStringLiteral("&Print..."), this, [this] { N0109Click(); });
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
}

// Hidden axis labels do not count. The right edge is the last pixel a label covers, so adding 6
// leaves five free pixels: a label from 600 and 50 wide ends at 649 and asks for a width of 655.
// The flag isHidden also works before the frame itself is on screen, when isVisible would be
// false.
QSize TVxCustomTrend::sizeHint() const {
  int width = kFrameWidth;
  for (const QLabel *label : {Label8, Label81, Label82, Label83, Label9, Label10, Label101, Label102, Label103, Label11})
    if (!label->isHidden()) width = std::max(width, label->geometry().right() + 6);
  return {width, kFrameHeight};
}

void TVxCustomTrend::resizeEvent(QResizeEvent *Event) {
  QWidget::resizeEvent(Event);
  // No layout manages the panel, so it is fitted to the frame here, while the controls on it keep
  // their fixed pixel places.
  PanelBack->setGeometry(rect());
}

void TVxCustomTrend::BuildLegendImages() {
  // Emptying the list first lets the icons be rebuilt after a change of SeriesColors without
  // adding further entries.
  ImageList1.clear();
  // The buttons stand in series order, so that one index picks both the colour and its button.
  const QList<QToolButton *> buttons{ToolButton1, ToolButton2, ToolButton3, ToolButton4, ToolButton5, ToolButton6};
  for (int series = 0; series < kTrendSeriesCount; ++series) {
    QPixmap swatch(kSwatchSize);
    swatch.fill(SeriesColors[series]);
    ImageList1.append(swatch.scaled(kImageListSize));
    buttons[series]->setIcon(QIcon(ImageList1.constLast()));
  }
}

TVxAlarmTrend::TVxAlarmTrend(QWidget *Owner) : TVxCustomTrend(Owner) {
  LabelTimeLeft->hide();
  LabelTimeRight->hide();
  // 7 is 4 + 2 + 1, so date, time of day and milliseconds are all shown. The marks are set by hand
  // to match, because setChecked does not run N010302Click; the time of day is already checked by
  // the base constructor.
  TimeFormat = 7;
  N010301->setChecked(true);
  N010303->setChecked(true);
  N0111->setVisible(true);
  NoTailRepeat = true;
}
