#include "comm/SearchReply.h"

#include "platform/TMemIniFile.h"

namespace {
const QString kSection = QStringLiteral("LanSearch");

// Token := the text before the first ",", Text := the rest; without a ","
// the whole text is the token.
QString CutField(QString &Text) {
  const qsizetype comma = Text.indexOf(u',');
  const QString field = comma < 0 ? Text : Text.left(comma);
  Text = comma < 0 ? QString() : Text.mid(comma + 1);
  return field;
}
} // namespace

TSearchSettings ReadSearchSettings(const TMemIniFile &Ini) {
  TSearchSettings settings;
  const QHostAddress address(Ini.ReadString(kSection, QStringLiteral("BroadcastAddress"), QString()));
  if (address.protocol() == QAbstractSocket::IPv4Protocol) settings.Address = address;
  const int port = Ini.ReadInteger(kSection, QStringLiteral("Port"), settings.Port);
  if (port >= 1 && port <= 65535) settings.Port = quint16(port);
  return settings;
}

std::optional<TDiscoveredDevice> ParseSearchReply(const QByteArray &Datagram) {
  const qsizetype semicolon = Datagram.indexOf(';');
  if (semicolon < 0 || Datagram.left(semicolon) != SSearchReplyHeader) return std::nullopt;
  QString rest = QString::fromLatin1(Datagram.mid(semicolon + 1));
  TDiscoveredDevice device;
  device.Name = CutField(rest);
  device.IP = CutField(rest);
  device.MAC = CutField(rest);
  // The row is there to copy the address into a connection: anything but a
  // plain dotted IPv4 address is of no use.
  const QHostAddress address(device.IP);
  if (address.protocol() != QAbstractSocket::IPv4Protocol || address.toString() != device.IP) return std::nullopt;
  return device;
}
