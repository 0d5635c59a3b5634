#pragma once
// A log file or template that could not be read, kept or written. Its text
// names the file and the reason, for the message the scheduler shows.
#include <QString>

#include <stdexcept>

class ELogFileError : public std::runtime_error {
public:
  explicit ELogFileError(const QString &Message) : std::runtime_error(Message.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};
