#include "families/x/frmYX_PhaseAngle.h"

#include "families/x/frmKelVroXForm.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace {

using B = TKelVroXBlock;

// Angles come in tenths of a degree; sequence voltages in tenths of a volt,
// currents in thousandths of an ampere.
constexpr double kXAngleScale = 10, kXVoltageScale = 10, kXCurrentScale = 1000;
// Where the meter keeps its phase angles and its sequence components.
constexpr uint16_t kXPhaseAngleStart = 0x44B4, kXSequenceStart = 0x44A8;
constexpr int kXPhaseAngleWords = 9, kXSequenceWords = 12;
// The sequence diagrams' dotted circles.
const QVector<double> kXSequenceCircles{1, 0.8, 0.6, 0.4};
constexpr int kXSequenceSide = 322;

double Angle(const QVector<uint16_t> &Words, int Index) { return SignedWord(Words[Index]) / kXAngleScale; }

// The angle of (Re, Im) in degrees from the arc cosine, [0, 360); 0 for a zero vector.
double VectorAngle(double Re, double Im, double Magnitude) {
  if (Magnitude == 0) return 0;
  const double angle = std::acos(std::clamp(Re / Magnitude, -1.0, 1.0)) * 180 / std::numbers::pi;
  return Im < 0 ? 360 - angle : angle;
}

// The window's last block read from Start with Count words; empty before the first.
QVector<uint16_t> LastBlock(const TFormKelVroXForm &Window, uint16_t Start, int Count) {
  for (const B block : {B::PhaseAngles, B::Sequence, B::Unbalance}) {
    const auto read = Window.Driver().Read(block);
    if (read && read->Start == Start && read->Count == Count) return Window.Block(block);
  }
  return {};
}

} // namespace

namespace KelVroXPhasors {

QVector<TPhasor> PhaseAnglePhasors(const QVector<uint16_t> &Words, bool LineLine) {
  if (Words.size() < kXPhaseAngleWords) return {};
  if (LineLine)
    return {VoltagePhasor(QStringLiteral("V AB"), 0), VoltagePhasor(QStringLiteral("V BC"), Angle(Words, 5)),
            CurrentPhasor(QStringLiteral("I A"), Angle(Words, 6), kPhasorPhaseAColor),
            CurrentPhasor(QStringLiteral("I B"), Angle(Words, 7), kPhasorPhaseBColor),
            CurrentPhasor(QStringLiteral("I C"), Angle(Words, 8), kPhasorPhaseCColor)};
  return {VoltagePhasor(QStringLiteral("V A"), 0), VoltagePhasor(QStringLiteral("V B"), Angle(Words, 0)),
          VoltagePhasor(QStringLiteral("V C"), Angle(Words, 1)),
          CurrentPhasor(QStringLiteral("I A"), Angle(Words, 2), kPhasorPhaseAColor),
          CurrentPhasor(QStringLiteral("I B"), Angle(Words, 3), kPhasorPhaseBColor),
          CurrentPhasor(QStringLiteral("I C"), Angle(Words, 4), kPhasorPhaseCColor)};
}

TSequenceView SequenceView(const TSequenceSystem &System, double PtSecondary, double RatedCurrent, double Radius) {
  TSequenceView view;
  const double v = std::hypot(double(System.Vre), double(System.Vim));
  const double i = std::hypot(double(System.Ire), double(System.Iim));
  view.VoltageAngle = VectorAngle(System.Vre, System.Vim, v);
  const double currentAngle = VectorAngle(System.Ire, System.Iim, i);
  view.Delta = NormalizedAngle(double(RoundHalfEven((currentAngle - view.VoltageAngle) * 10)) / 10);
  view.VoltageText = QString::asprintf("%.1f V", v / kXVoltageScale);
  view.CurrentText = QString::asprintf("%.3f A", i / kXCurrentScale);
  view.DeltaText = QString::asprintf("%.1f ", view.Delta) + DegreeSignText();
  // Magnitudes are secondary values: at the nominal voltage or the rated
  // current a phasor reaches the outer circle.
  const double raw = Radius > 0 ? 1 / Radius : 0;
  const double lv = PtSecondary != 0 ? v / (PtSecondary * kXVoltageScale) : v * raw;
  const double li = RatedCurrent != 0 ? i / (RatedCurrent * kXCurrentScale) : i * raw;
  const auto voltage = [&](const char *Label, double Angle) {
    TPhasor phasor = VoltagePhasor(QString::fromLatin1(Label), Angle, lv);
    phasor.HeadWhenZero = true;
    return phasor;
  };
  const auto current = [&](const char *Label, double Angle, const QColor &Color) {
    TPhasor phasor = CurrentPhasor(QString::fromLatin1(Label), Angle, Color, li);
    phasor.HeadWhenZero = true;
    return phasor;
  };
  // The voltages stand at 0 degrees and the system's angles, the currents δ on from them.
  view.Phasors = {voltage("V A", 0),
                  voltage("V B", System.AngleB),
                  voltage("V C", System.AngleC),
                  current("I A", view.Delta, kPhasorPhaseAColor),
                  current("I B", view.Delta + System.AngleB, kPhasorPhaseBColor),
                  current("I C", view.Delta + System.AngleC, kPhasorPhaseCColor)};
  return view;
}

} // namespace KelVroXPhasors

// ---- Phase Angles -------------------------------------------------------------------

TFrameYX_PhaseAngle::TFrameYX_PhaseAngle(TFormDeviceUI *AOwner) : TPageFrame(AOwner) {
  setObjectName(QStringLiteral("TFrameYX_PhaseAngle"));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Phasor Diagram"), this));
  PaintBoxPA = new TPhasorDiagram(this);
  PaintBoxPA->setObjectName(QStringLiteral("PaintBoxPA"));
  PaintBoxPA->setAutoFillBackground(true);
  PaintBoxPA->resize(PaintBoxPA->sizeHint());
  layout->addWidget(PaintBoxPA);
  layout->addStretch(1);
  ShowPhasors();
}

void TFrameYX_PhaseAngle::ShowPhasors() {
  ShowPhasors(LastBlock(WindowAs<TFormKelVroXForm>(), kXPhaseAngleStart, kXPhaseAngleWords));
}

void TFrameYX_PhaseAngle::ShowPhasors(const QVector<uint16_t> &Words) {
  PaintBoxPA->SetPhasors(
      KelVroXPhasors::PhaseAnglePhasors(Words, WindowAs<TFormKelVroXForm>().Settings.LineLineWiring));
}

void TFrameYX_PhaseAngle::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  if (StartAddr == kXPhaseAngleStart && Values.size() == kXPhaseAngleWords) ShowPhasors(Values);
}

// ---- Sequence Component ---------------------------------------------------------------

TFrameYX_PhaseSequence::TFrameYX_PhaseSequence(TFormDeviceUI *AOwner) : TPageFrame(AOwner) {
  setObjectName(QStringLiteral("TFrameYX_PhaseSequence"));
  auto *layout = new QVBoxLayout(this);
  PageControlSequence = new QTabWidget(this);
  PageControlSequence->setObjectName(QStringLiteral("PageControlSequence"));
  const char *tabs[] = {"Positive Sequence", "Negative Sequence", "Zero Sequence"};
  const char *suffixes[] = {"_pos", "_neg", "_zero"};
  const char *boxes[] = {"PaintBoxPos", "PaintBoxNeg", "PaintBoxZero"};
  for (size_t s = 0; s < 3; ++s) {
    auto *tab = new QWidget(PageControlSequence);
    auto *grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(QString::fromLatin1(tabs[s]) + QStringLiteral(" Diagram"), tab), 0, 0, 1, 2);
    auto *box = new TPhasorDiagram(tab);
    box->setObjectName(QString::fromLatin1(boxes[s]));
    box->setAutoFillBackground(true);
    box->SetCircles(kXSequenceCircles);
    box->setFixedSize(box->sizeHint().expandedTo(QSize(kXSequenceSide, kXSequenceSide)));
    grid->addWidget(box, 1, 0, 1, 2);
    const char *captions[] = {"Volts A =", "I A        =", "    uaia  ="};
    const char *names[] = {"LabelPS_UaM", "LabelPS_IaM", "LabelPS_UIa"};
    for (int l = 0; l < 3; ++l) {
      grid->addWidget(new QLabel(QString::fromLatin1(captions[l]), tab), 2 + l, 0);
      auto *value = new QLabel(tab);
      value->setObjectName(QString::fromLatin1(names[l]) + QString::fromLatin1(suffixes[s]));
      grid->addWidget(value, 2 + l, 1);
    }
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);
    PageControlSequence->addTab(tab, QString::fromLatin1(tabs[s]));
    PaintBoxes[s] = box;
  }
  PaintBoxPos = PaintBoxes[0];
  PaintBoxNeg = PaintBoxes[1];
  PaintBoxZero = PaintBoxes[2];
  layout->addWidget(PageControlSequence);
  ShowSequences();
}

void TFrameYX_PhaseSequence::ShowSequences() {
  ShowSequences(LastBlock(WindowAs<TFormKelVroXForm>(), kXSequenceStart, kXSequenceWords));
}

void TFrameYX_PhaseSequence::ShowSequences(const QVector<uint16_t> &words) {
  const auto &window = WindowAs<TFormKelVroXForm>();
  if (words.size() < kXSequenceWords) return;
  const auto word = [&](int Index) { return int(SignedWord(words[Index])); };
  const char *suffixes[] = {"_pos", "_neg", "_zero"};
  // Positive sequence: B at 240 and C at 120 degrees; negative the other way round; zero all in phase.
  const std::array<std::pair<double, double>, 3> angles{{{240, 120}, {120, 240}, {0, 0}}};
  for (int s = 0; s < 3; ++s) {
    const KelVroXPhasors::TSequenceSystem system{word(2 * s), word(2 * s + 1), word(6 + 2 * s), word(7 + 2 * s),
                                                 angles[size_t(s)].first, angles[size_t(s)].second};
    const auto view = KelVroXPhasors::SequenceView(system, window.Settings.PtSecondary, window.Settings.RatedCurrent,
                                                   PaintBoxes[size_t(s)]->Radius());
    PaintBoxes[size_t(s)]->SetPhasors(view.Phasors);
    const QString suffix = QString::fromLatin1(suffixes[s]);
    const std::pair<const char *, QString> labels[] = {
        {"LabelPS_UaM", view.VoltageText}, {"LabelPS_IaM", view.CurrentText}, {"LabelPS_UIa", view.DeltaText}};
    for (const auto &[name, text] : labels)
      if (auto *label = findChild<QLabel *>(QString::fromLatin1(name) + suffix); label && label->text() != text)
        label->setText(text);
  }
}

void TFrameYX_PhaseSequence::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  if (StartAddr == kXSequenceStart && Values.size() == kXSequenceWords) ShowSequences(Values);
}

void TFrameYX_PhaseSequence::resizeEvent(QResizeEvent *Event) {
  TPageFrame::resizeEvent(Event);
  // Raw lengths (no nominal values) are pixels of the diagram's present size.
  ShowSequences();
}
