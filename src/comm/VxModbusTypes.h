#pragma once
// Types shared by the serial and TCP Modbus masters: protocol settings, the
// sub-responses of the file-record functions and the reply events.
#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class QObject;

// Which function-code set a request is read under: the old vendor set or the
// standard Modbus set.
enum class TProtocolVersion { pvOldFormat, pvGB19582_2008 };
enum class TTransmissionMode { tmRtu, tmAscii };
enum class TAsciiMode { amLowerCase, amUpperCase };

// Outcome of one exchange, read by the owner in its event handlers.
enum TModbusResult : uint8_t {
  mrSuccess = 0,
  mrNoReply = 1,
  mrBadFrame = 2,
  mrMismatch = 3,
  mrException = 4,
};

// One sub-response of read/write file record (functions 14 and 15).
struct TFileSubResp {
  uint8_t RefType = 0;
  uint16_t FileNum = 0;
  uint16_t RecordNum = 0;
  QVector<uint16_t> RecordData;
};

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TRxTxDataEvent = std::function<void(QObject *Sender, const QByteArray &Data)>;
using TQueryDataEvent = std::function<void(QObject *Sender, QByteArray &FmtData)>;
using TF02ResponseEvent = std::function<void(QObject *Sender, uint8_t Slave, uint16_t StartAddr, const QVector<bool> &Values)>;
using TF03ResponseEvent = std::function<void(QObject *Sender, uint8_t Slave, uint16_t StartAddr, const QVector<uint16_t> &Values)>;
using TF05ResponseEvent = std::function<void(QObject *Sender, uint8_t Slave, uint16_t StartAddr, uint16_t Value)>;
using TF10ResponseEvent = std::function<void(QObject *Sender, uint8_t Slave, uint16_t StartAddr, uint16_t DataCount)>;
using TF14ResponseEvent = std::function<void(QObject *Sender, uint8_t Slave, const QVector<TFileSubResp> &SubResps)>;
using TF28ResponseEvent = std::function<void(QObject *Sender, uint8_t Slave, uint16_t StartAddr, const QByteArray &Values)>;
using TFC3ResponseEvent = std::function<void(QObject *Sender, uint8_t Slave, uint16_t DevStatus, uint16_t RTDLength, const QVector<uint16_t> &Values)>;
using TFC4ResponseEvent = std::function<void(QObject *Sender, uint8_t Slave, uint16_t DevStatus)>;
using TFExResponseEvent = std::function<void(QObject *Sender, uint8_t Slave, uint8_t FuncCode, int AExceptionCode)>;
using TExceptionResponseEvent = std::function<void(QObject *Sender, uint8_t Slave, int AExceptionCode)>;
// Reports an error thrown by one of the owner's handlers; the exchange still
// completes and polling goes on.
using THandlerErrorEvent = std::function<void(QObject *Sender, const QString &Message)>;

// The reply events of a Modbus master. Both masters raise the same events, so
// the owner assigns one set of handlers to either.
struct TVxModbusEvents {
  TQueryDataEvent OnQueryData;
  TNotifyEvent OnResponseError;
  TF02ResponseEvent OnF01Response, OnF02Response;
  TF03ResponseEvent OnF03Response, OnF04Response;
  TF05ResponseEvent OnF05Response, OnF06Response;
  TF10ResponseEvent OnF0FResponse, OnF10Response, OnF6AResponse;
  TF14ResponseEvent OnF14Response, OnF15Response;
  TF28ResponseEvent OnF28Response;
  TF10ResponseEvent OnF29Response, OnFB0Response;
  TF03ResponseEvent OnF83Response;
  TF05ResponseEvent OnF85Response;
  TNotifyEvent OnF91Response;
  TFC3ResponseEvent OnFC3Response;
  TFC4ResponseEvent OnFC4Response;
  TFExResponseEvent OnFExResponse;
  TExceptionResponseEvent OnExceptionResponse;
  TNotifyEvent OnAfterResponse;
  THandlerErrorEvent OnHandlerError;
};
