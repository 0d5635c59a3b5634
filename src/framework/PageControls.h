#pragma once
// Small behaviours of page controls every family shares.
#include <QString>
#include <QStringList>
#include <QVector>

class QColor;
class QLabel;
class QWidget;
class TFormPModbus;
class TTablePage;

inline const QString SStateOn = QStringLiteral("ON");
inline const QString SStateOff = QStringLiteral("OFF");

// Takes the page's control or box Name out of the page's layouts and puts
// it in a new row of box Into (a grid), across its columns.
void MoveIntoBox(QWidget &Page, const QString &Name, const QString &Into);

// The captions of the page's fields Names take the widest one's width, so
// the rows of separate boxes line up.
void LineUpCaptions(const TTablePage &Page, const QStringList &Names);

// A read-out's text colour while it is enabled; disabled, it is greyed as
// the style greys any disabled control.
void SetLabelColor(QLabel *Label, const QColor &Color);

// A digital input or output state: "ON" in red or "OFF" in lime; the text is
// written only when it changes.
void ShowOnOff(QLabel *Label, bool On);

// The labels NamePattern.arg(1) .. NamePattern.arg(Count) of Page (e.g.
// "LabelDI%1") show Values[0], Values[1], ... as ON/OFF; a reply with fewer
// bits leaves the rest as they are.
void ShowOnOffLabels(const QWidget *Page, const QString &NamePattern, int Count, const QVector<bool> &Values);

// The password controls of a general settings page: a serial connection
// shows the password to edit (PasswordEdit and its Caption); a network
// connection hides it and shows ChangeButton instead, where the password is
// changed through its own dialog. Port nullptr counts as serial.
void ShowPasswordControls(const TFormPModbus *Port, QWidget *PasswordEdit, QWidget *Caption, QWidget *ChangeButton);
