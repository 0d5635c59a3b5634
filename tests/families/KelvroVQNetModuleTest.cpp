// The VQ family's network-module blocks (0x0102 and the second page's four
// blocks from 0x0200) as the decoder reads them into the mirror and the
// words the writer builds from it again.
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/frmKelvroVQForm.h"
#include "platform/SysUtils.h"
#include "support/FamilyLogicFixture.h"

#include <gtest/gtest.h>

namespace {

using KelvroVQNetModuleW = TFormKelvroVQForm;

// Text as words, two characters (Latin-1 bytes) a word, high byte first, zeros after it.
QVector<uint16_t> TextWords(const QByteArray &Text, int Words) {
  QVector<uint16_t> words(Words, 0);
  for (qsizetype c = 0; c < Text.size() && c < 2 * Words; ++c)
    words[c / 2] |= c % 2 == 0 ? uint16_t(uint8_t(Text[c]) << 8) : uint16_t(uint8_t(Text[c]));
  return words;
}

TEST(KelvroVQNetModule, AddressesAsFixedColumnsAndThePorts) {
  const QVector<uint16_t> words{0, 0xC0A8, 0x0001, 0xFFFF, 0xFF00, 0xC0A8, 0x01FE, 0x0808, 0x0808, 0x0A00, 0x0064,
                                502, 80};
  auto window = NewFamilyWindow<KelvroVQNetModuleW>(vqVQ);
  window->NetModule.MNet_AutoIP = true;
  window->DecodeRegisters(0x0102, words);
  const TKelvroVQNetModule &n = window->NetModule;
  EXPECT_FALSE(n.MNet_AutoIP);
  EXPECT_EQ(n.MNet_IPAddr, "192.168.  0.  1");
  EXPECT_EQ(n.MNet_IPAddr.size(), 15);
  EXPECT_EQ(n.MNet_SubnetMask, "255.255.255.  0");
  EXPECT_EQ(n.MNet_Gateway, "192.168.  1.254");
  EXPECT_EQ(n.MNet_DNS1, "  8.  8.  8.  8");
  EXPECT_EQ(n.MNet_DNS2, " 10.  0.  0.100");
  EXPECT_EQ(n.MNet_ModbusPort, "502");
  EXPECT_EQ(n.MNet_WebPort, "80");
  EXPECT_EQ(SettingsToWords(KelvroVQNetModuleSettings(), n), words);

  window->DecodeRegisters(0x0102, QVector<uint16_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(window->NetModule.MNet_AutoIP);
  EXPECT_EQ(window->NetModule.MNet_IPAddr, "  0.  0.  0.  0");
}

TEST(KelvroVQNetModule, TheWriterReadsEachAddressGroupWithoutItsBlanks) {
  struct Case {
    QString Text;
    uint16_t High = 0, Low = 0;
    bool Converts = true, InRange = true;
  };
  const Case cases[] = {
      {"192.168.  1.254", 0xC0A8, 0x01FE},
      {"192.168.1.254", 0xC0A8, 0x01FE}, // as a parameter file may hold it
      {"  0.  0.  0.  0", 0, 0},
      {"255.255.255.255", 0xFFFF, 0xFFFF},
      {"192.168.256.  1", 0, 0, true, false},
      {"192.168.   .  1", 0, 0, false},
      {"192.168.1", 0, 0, false},
      {"192.168.x.1", 0, 0, false},
  };
  for (const Case &c : cases) {
    TKelvroVQNetModule n;
    n.MNet_SubnetMask = n.MNet_Gateway = n.MNet_DNS1 = n.MNet_DNS2 = "0.0.0.0";
    n.MNet_ModbusPort = "502";
    n.MNet_WebPort = "80";
    n.MNet_IPAddr = c.Text;
    if (!c.Converts) {
      EXPECT_THROW(SettingsToWords(KelvroVQNetModuleSettings(), n), EConvertError) << c.Text.toStdString();
    } else if (!c.InRange) {
      EXPECT_THROW(SettingsToWords(KelvroVQNetModuleSettings(), n), ERangeError) << c.Text.toStdString();
    } else {
      const QVector<uint16_t> words = SettingsToWords(KelvroVQNetModuleSettings(), n);
      EXPECT_EQ(words[1], c.High) << c.Text.toStdString();
      EXPECT_EQ(words[2], c.Low) << c.Text.toStdString();
    }
  }
}

TEST(KelvroVQNetModule, TextsEndAtTheFirstZeroByteAndReadLatin1) {
  struct Case {
    QVector<uint16_t> Words; // the description block, 15 words
    QString Text;
  };
  QVector<uint16_t> afterZero = TextWords("Feeder 3", 15);
  afterZero[5] = 0x4142; // left over behind the zero byte
  const Case cases[] = {
      {TextWords("Caf\xE9 M\xFCller", 15), QStringLiteral("Café Müller")},
      {afterZero, "Feeder 3"},
      {TextWords("123456789012345678901234567890", 15), "123456789012345678901234567890"},
      {QVector<uint16_t>(15, 0), ""},
      {TextWords("A", 15), "A"},
  };
  for (const Case &c : cases) {
    auto window = NewFamilyWindow<KelvroVQNetModuleW>(vqVQ);
    window->NetModule2.MNet2_DeviceDescription = "old";
    window->DecodeRegisters(0x0200, c.Words);
    EXPECT_EQ(window->NetModule2.MNet2_DeviceDescription, c.Text);
  }
}

TEST(KelvroVQNetModule, PasswordMailAndServerBlocks) {
  const QByteArray forty(40, 'm'), thirtyNine(39, 'n');
  QVector<uint16_t> mail = TextWords("meter@plant.example", 15);
  mail << TextWords(forty, 20) << TextWords(thirtyNine, 20) << TextWords("", 20);
  QVector<uint16_t> server = TextWords("Readings", 15);
  server << TextWords("smtp.plant.example", 20) << TextWords("engineer", 20) << TextWords("s3cr\xE8t", 6) << 60
         << 0x8401;
  QVector<uint16_t> password{1};
  password << TextWords("abc", 6);

  auto window = NewFamilyWindow<KelvroVQNetModuleW>(vqVQ);
  window->DecodeRegisters(0x020F, password);
  window->DecodeRegisters(0x0216, mail);
  window->DecodeRegisters(0x0261, server);
  const TKelvroVQNetModule2 &n = window->NetModule2;
  EXPECT_EQ(n.MNet2_Language, 1);
  EXPECT_EQ(n.MNet2_Password, "abc");
  EXPECT_EQ(n.MNet2_MailFrom, "meter@plant.example");
  EXPECT_EQ(n.MNet2_MailTo1, QString::fromLatin1(forty)) << "40 characters fill the 20 words and are taken whole";
  EXPECT_EQ(n.MNet2_MailTo2, QString::fromLatin1(thirtyNine));
  EXPECT_EQ(n.MNet2_MailTo3, "");
  EXPECT_EQ(n.MNet2_MailSubject, "Readings");
  EXPECT_EQ(n.MNet2_MailServer, "smtp.plant.example");
  EXPECT_EQ(n.MNet2_SMTPUserName, "engineer");
  EXPECT_EQ(n.MNet2_SMTPUserPassword, QStringLiteral("s3crèt"));
  EXPECT_EQ(n.MNet2_MailInterval, "60");
  // 0x8401: bit 15, bit 10 and bit 0.
  const std::array<bool, 11> flags{n.MNet2_Mail_RealTimeMetering, n.MNet2_Mail_Energy,    n.MNet2_Mail_Harmonics,
                                   n.MNet2_Mail_Sequence,         n.MNet2_Mail_MaxandMin, n.MNet2_Mail_AlarmRecord,
                                   n.MNet2_Mail_SOERecord,        n.MNet2_Mail_TOUCurrMonth, n.MNet2_Mail_AlarmEvent,
                                   n.MNet2_Mail_SOEEvent,         n.MNet2_Mail_TOUBillEvent};
  EXPECT_EQ(flags, (std::array<bool, 11>{true, false, false, false, false, true, false, false, false, false, true}));

  // Written back: the same words.
  EXPECT_EQ(SettingsToWords(KelvroVQNetPasswordSettings(), n), password);
  EXPECT_EQ(SettingsToWords(KelvroVQNetMailSettings(), n), mail);
  EXPECT_EQ(SettingsToWords(KelvroVQNetServerSettings(), n), server);
}

// The mail-content word goes back as read: bits 3 to 7, which no flag
// names, are kept, and a flag changed changes its own bit alone.
TEST(KelvroVQNetModule, MailContentWordKeepsTheBitsNoFlagNames) {
  struct Case {
    uint16_t Word;
    uint16_t EnergyOn; // the word written with the Energy flag (bit 14) ticked
  };
  const Case cases[] = {{0x0001, 0x4001}, {0xFFFF, 0xFFFF}, {0x00F8, 0x40F8}, {0x0008, 0x4008}, {0x0100, 0x4100}};
  for (const Case &c : cases) {
    QVector<uint16_t> server(63, 0);
    server[62] = c.Word;
    TKelvroVQNetModule2 n;
    WordsToSettings(KelvroVQNetServerSettings(), server, n);
    EXPECT_EQ(SettingsToWords(KelvroVQNetServerSettings(), n)[62], c.Word) << c.Word;
    n.MNet2_Mail_Energy = true;
    EXPECT_EQ(SettingsToWords(KelvroVQNetServerSettings(), n)[62], c.EnergyOn) << c.Word;
  }
}

// A text shows what a parameter file can hold and the writer takes: a
// byte that is no printable character as "?", no blanks at its ends. While
// it shows the text read, the words read go back, whatever follows its
// first zero byte; a text the user changed is converted.
TEST(KelvroVQNetModule, TextsGoBackAsReadWhileTheyShowAsRead) {
  struct Case {
    QVector<uint16_t> Words; // the description block, 15 words
    QString Text;
  };
  QVector<uint16_t> zeroThenOne(15, 0);
  zeroThenOne[0] = 0x0001;
  QVector<uint16_t> afterZero = TextWords("Feeder 3", 15);
  afterZero[5] = 0x4142;
  const Case cases[] = {
      {zeroThenOne, ""},
      {afterZero, "Feeder 3"},
      {TextWords("a\x7F" "\x80" "b\x01" "c\x9F", 15), "a??b?c?"},
      {TextWords(" Feeder\t3 \xA0", 15), "Feeder?3"},
      {TextWords("Caf\xE9", 15), QStringLiteral("Café")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    TKelvroVQNetModule2 n;
    WordsToSettings(KelvroVQNetDeviceSettings(), c.Words, n);
    EXPECT_EQ(n.MNet2_DeviceDescription, c.Text);
    EXPECT_EQ(SettingsToWords(KelvroVQNetDeviceSettings(), n), c.Words);
    // The text as a file holds it imports into a window that never read the meter.
    const TParameterKeys<TKelvroVQNetModule2> keys = SettingParameterKeys(KelvroVQNetDeviceSettings());
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].Check(c.Text).toStdString(), "");
    n.MNet2_DeviceDescription += QStringLiteral("!");
    EXPECT_EQ(SettingsToWords(KelvroVQNetDeviceSettings(), n), TextWords((c.Text + "!").toLatin1(), 15));
  }
}

TEST(KelvroVQNetModule, TheWriterRefusesLongTextsAndCharactersOutsideLatin1) {
  TKelvroVQNetModule2 n;
  n.MNet2_DeviceDescription = QString(30, QLatin1Char('d'));
  EXPECT_EQ(SettingsToWords(KelvroVQNetDeviceSettings(), n), TextWords(QByteArray(30, 'd'), 15));
  n.MNet2_DeviceDescription = QStringLiteral("Café");
  EXPECT_EQ(SettingsToWords(KelvroVQNetDeviceSettings(), n), TextWords("Caf\xE9", 15));
  // Refused, not cut or wrapped: a 31st character, a character of two bytes, a control character.
  for (const QString &text : {QString(31, QLatin1Char('d')), QStringLiteral("Price in €"), QStringLiteral("a\tb")}) {
    n.MNet2_DeviceDescription = text;
    EXPECT_THROW(SettingsToWords(KelvroVQNetDeviceSettings(), n), ERangeError) << text.toStdString();
  }
}

} // namespace
