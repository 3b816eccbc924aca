/*
 * Checks that PosDevices turns port names into device paths and sends the expected bytes to a
 * customer display and a cash drawer. The fixture's map() puts a device entry in the ini file, so
 * a pseudo terminal or a plain file in the test's home takes the place of the hardware. Each test
 * maps a device first, then calls PosDevices and reads back what arrived.
 */
#include <QFile>
#include <QSettings>

#include "platform/AppPaths.h"
#include "platform/PosDevices.h"
#include "tests/support/HomeFixture.h"
#include "tests/support/LoopbackPeers.h"

namespace {

class PosDevicesTest : public HomeFixture {
protected:
    // The local QSettings writes its change out when destroyed, so the entry is in the file once
    // map() returns.
    void map(const QString& device, const QString& path) {
        QSettings ini(AppPaths::path(QStringLiteral("velmora.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Devices/") + device, path);
    }
    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(PosDevicesTest, DisplayOnMappedPortReceivesTheFrameExactly) {
    PseudoTerminal pole;
    ASSERT_TRUE(pole.isOpen());
    map(QStringLiteral("COM3"), pole.slavePath());
    EXPECT_TRUE(PosDevices::setUpDisplay(3, 2400));
    EXPECT_TRUE(PosDevices::showOnDisplay(3, 2400, QStringLiteral("12.5")));
    EXPECT_EQ(pole.received(), QByteArray("\x0C\x1Bs2\x1BQA12.5\r"));
    // An empty amount shows as nothing sold yet.
    EXPECT_TRUE(PosDevices::showOnDisplay(3, 9600, QString()));
    EXPECT_EQ(pole.received(), QByteArray("\x0C\x1Bs2\x1BQA0.00\r"));
}

TEST_F(PosDevicesTest, NoDisplayOrMissingPortWritesNothingAndThrowsNothing) {
    PseudoTerminal pole;
    // The terminal is mapped to a port that neither call names, so bytes arriving on it would mean
    // a wrong fallback.
    map(QStringLiteral("COM1"), pole.slavePath());
    EXPECT_FALSE(PosDevices::showOnDisplay(0, 9600, QStringLiteral("1.00")));
    EXPECT_FALSE(PosDevices::showOnDisplay(9, 9600, QStringLiteral("1.00")));
    EXPECT_TRUE(pole.received(100).isEmpty());
    map(QStringLiteral("COM2"), home() + QStringLiteral("/no/such/port"));
    EXPECT_FALSE(PosDevices::setUpDisplay(2, 9600));
    EXPECT_FALSE(PosDevices::showOnDisplay(2, 9600, QStringLiteral("1.00")));
}

TEST_F(PosDevicesTest, PortNamesMapToDevicePaths) {
    EXPECT_EQ(PosDevices::serialPath(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    // COM numbers start at 1 and ttyS numbers at 0, so COM8 gives ttyS7.
    EXPECT_EQ(PosDevices::serialPath(QStringLiteral("COM8")), QStringLiteral("/dev/ttyS7"));
    map(QStringLiteral("COM2"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(PosDevices::serialPath(QStringLiteral("COM2")), QStringLiteral("/dev/ttyUSB0"));
}

TEST_F(PosDevicesTest, DrawerGetsTheKickBytesUnchangedOnBothConnections) {
    // The length is given because the third byte is zero and would end the array early.
    const QByteArray kick("\x1B\x70\x00\x80\x80", 5);
    EXPECT_EQ(PosDevices::drawerKickCommand(), kick);
    const QString printer = home() + QStringLiteral("/lp0");
    const QString lpt = home() + QStringLiteral("/lpt1");
    // Both files must exist beforehand, since kickDrawer() does not create them.
    for (const QString& f : {printer, lpt}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    map(QStringLiteral("ReceiptPrinter"), printer);
    map(QStringLiteral("LPT1"), lpt);
    EXPECT_TRUE(PosDevices::kickDrawer(1, kick));
    EXPECT_TRUE(PosDevices::kickDrawer(2, kick));
    EXPECT_FALSE(PosDevices::kickDrawer(0, kick));
    // Exactly one kick in each file: the refused connection 0 added nothing.
    EXPECT_EQ(fileBytes(printer), kick);
    EXPECT_EQ(fileBytes(lpt), kick);
    // A device that is not there is skipped, never made as a plain file.
    map(QStringLiteral("LPT1"), home() + QStringLiteral("/lp9"));
    EXPECT_FALSE(PosDevices::kickDrawer(2, kick));
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/lp9")));
}

}  // namespace
