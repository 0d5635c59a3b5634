#pragma once
// A time or date editor that never changes a value it cannot show: three
// numbers in its form that are no time of day or no date ("24:00:00",
// "0000-00-00": words a meter held) are shown as they are and read back as
// they are until the user types, steps or picks, so a load and save leaves
// them alone. E is QTimeEdit or QDateEdit.
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimeEdit>

#include <optional>
#include <type_traits>

// It declares no Q_OBJECT: pages and their listings know it as a QTimeEdit or QDateEdit.
template <class E> class TTextClockEdit final : public E {
  static_assert(std::is_same_v<E, QTimeEdit> || std::is_same_v<E, QDateEdit>);

public:
  TTextClockEdit(const QString &Format, QWidget *Parent) : E(Parent), numbers_(NumbersOf(Format)) {
    this->setDisplayFormat(Format);
    QObject::connect(this->lineEdit(), &QLineEdit::textEdited, this, [this] { shown_.reset(); });
    QObject::connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { shown_.reset(); });
  }

  // A text that is no time (date) of the form and not three numbers in it
  // leaves the editor as it was.
  void SetText(const QString &Text) {
    if (Read(Text)) {
      shown_.reset();
      this->lineEdit()->setText(E::textFromDateTime(this->dateTime()));
      return;
    }
    if (!numbers_.match(Text.trimmed()).hasMatch()) return;
    // Arrows pressed next start from the earliest value.
    this->setDateTime(this->minimumDateTime());
    shown_ = Text.trimmed();
    this->lineEdit()->setText(*shown_);
    this->lineEdit()->setCursorPosition(0);
  }
  // The value shown: a kept text as it came, else the editor's time (date).
  QString Text() const {
    if (shown_) return *shown_;
    if constexpr (std::is_same_v<E, QTimeEdit>) return this->time().toString(this->displayFormat());
    else return this->date().toString(this->displayFormat());
  }

  void stepBy(int Steps) override {
    shown_.reset();
    E::stepBy(Steps);
  }

protected:
  QString textFromDateTime(const QDateTime &Value) const override {
    return shown_ ? *shown_ : E::textFromDateTime(Value);
  }

private:
  // Sets the editor to Text's time (date): false for a text that is none.
  bool Read(const QString &Text) {
    if constexpr (std::is_same_v<E, QTimeEdit>) {
      const QTime time = QTime::fromString(Text.trimmed(), this->displayFormat());
      if (time.isValid()) this->setTime(time);
      return time.isValid();
    } else {
      const QDate date = QDate::fromString(Text.trimmed(), this->displayFormat());
      if (date.isValid()) this->setDate(date);
      return date.isValid();
    }
  }
  // The form with a number of any digits for each field ("HH" of "HH:mm:ss").
  static QRegularExpression NumbersOf(const QString &Format) {
    QString pattern;
    for (qsizetype i = 0; i < Format.size(); ++i) {
      if (!Format[i].isLetter()) pattern += QRegularExpression::escape(QString(Format[i]));
      else if (i == 0 || !Format[i - 1].isLetter()) pattern += QStringLiteral("\\d+");
    }
    return QRegularExpression(QStringLiteral("^%1$").arg(pattern));
  }

  QRegularExpression numbers_;
  std::optional<QString> shown_;
};
