#pragma once
// The hand-made VQT file of every section (golden/KelvroVQT-every-section.pmt)
// and the same file as Import and Update can send it. The file loads as a
// window's own file with what the write-all would refuse: lists left
// unchosen where their registers have no word for none (the RO output of
// M12, the timer of log 3) and data-log register counts that its lists do
// not make. An import refuses those, so a test that imports the file takes
// it with items chosen there and the counts its lists make.
#include "families/vq/KelvroVQDataLogListFormat.h"
#include "families/vq/frmKelvroVQForm.h"
#include "support/FamilyLogicFixture.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

inline const QString kKelvroVQEverySectionFile =
    QStringLiteral(PELORA_SOURCE_DIR "/tests/families/golden/KelvroVQT-every-section.pmt");

inline QByteArray KelvroVQEverySectionToSend() {
  QFile file(kKelvroVQEverySectionFile);
  QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  text.replace("\r\nM12_ROOutput=-1\r\n", "\r\nM12_ROOutput=1\r\n")
      .replace("\r\nLog3_LoggingTimer=-1\r\n", "\r\nLog3_LoggingTimer=1\r\n");
  auto loaded = NewFamilyWindow<TFormKelvroVQForm>(vqVQT);
  loaded->LoadParameterFile(kKelvroVQEverySectionFile);
  for (int log = 0; log < kKelvroVQDataLogs; ++log) {
    const QRegularExpression count(QStringLiteral("\r\nLog%1_Registers=\\d*\r\n").arg(log + 1));
    const int registers = KelvroVQ::DataLogListOf(loaded->DataLogs[size_t(log)]).Registers;
    text = QString::fromUtf8(text)
               .replace(count, QStringLiteral("\r\nLog%1_Registers=%2\r\n").arg(log + 1).arg(registers))
               .toUtf8();
  }
  return text;
}
