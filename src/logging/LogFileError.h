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

// A log file another copy of the program is writing (LogFileLock.h): its
// text is the whole message, with no other failure's heading before it.
class ELogFileInUse : public ELogFileError {
public:
  using ELogFileError::ELogFileError;
};
