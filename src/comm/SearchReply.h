#pragma once
// The LAN search's datagrams and settings. A search is one query datagram,
// "Tessaronix,Quer,1", sent to the broadcast address; every meter with a
// network module answers "Tessaronix,Resp,1;<name>,<ip>,<mac>,". The address
// and port are settings so that a search can be aimed at a loopback
// responder (the simulator) instead of the whole network.
#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <optional>

class TMemIniFile;

inline const QByteArray SSearchQuery = QByteArrayLiteral("Tessaronix,Quer,1");
inline const QByteArray SSearchReplyHeader = QByteArrayLiteral("Tessaronix,Resp,1");

struct TSearchSettings {
  QHostAddress Address{QHostAddress::Broadcast}; // 255.255.255.255
  quint16 Port = 33333;
};

// [LanSearch] BroadcastAddress and Port of the configuration; a missing or
// unusable value gives the default.
TSearchSettings ReadSearchSettings(const TMemIniFile &Ini);

struct TDiscoveredDevice {
  QString Name;
  QString IP;
  QString MAC;
};

// The device a datagram introduces; none when the datagram is no reply: it
// lacks ";", its header differs (case counts), or its IP address field is not
// a dotted IPv4 address. Text after the third "," is ignored.
std::optional<TDiscoveredDevice> ParseSearchReply(const QByteArray &Datagram);
