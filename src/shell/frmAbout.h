#pragma once
// The About box: the product picture, the versions of the program and its
// device families, and a web link.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormAbout : public QDialog {
  Q_OBJECT
public:
  explicit TFormAbout(QWidget *parent);

  QLabel *Image1 = nullptr;
  QPlainTextEdit *Memo1 = nullptr;
  QLabel *LabelWWW = nullptr;
  QLabel *Label1 = nullptr;
  QPushButton *Button1 = nullptr;

  // The web address LabelWWW shows and opens.
  static inline const QString SWebAddress = QStringLiteral("http://www.tessaronix.example");
};
