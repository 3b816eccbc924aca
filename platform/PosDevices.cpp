/*
 * Drives the customer display, the cash drawer and the receipt printer. Device names are looked up
 * in the ini file on each use and a device is opened for one call only, so no connection is kept
 * between calls. The drawer command may travel through the receipt printer, which is either a
 * device path, written directly, or a CUPS queue, given a raw job. Callers get only true or false;
 * the reason for a failed open, write or print job goes to standard error.
 */
#include "platform/PosDevices.h"

#include <cups/cups.h>

#include <QFile>
#include <QSerialPort>
#include <QSettings>
#include <cstdio>

#include "platform/AppPaths.h"

namespace PosDevices {

namespace {

// A key that is present wins even when its value is empty; the fallback serves only a missing key.
QString mappedDevice(const QString& name, const QString& fallback) {
    const QSettings ini(AppPaths::path(QStringLiteral("velmora.ini")), QSettings::IniFormat);
    const QString key = QStringLiteral("Devices/") + name;
    return ini.contains(key) ? ini.value(key).toString().trimmed() : fallback;
}

// Support reads standard error; the cashier never sees a device's trouble.
void tellSupport(const QString& device, const QString& path, const QString& reason) {
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("device %1 (%2): %3").arg(device, path, reason).toLocal8Bit().constData());
}

bool openDisplay(QSerialPort& port, const QString& com, int baudRate, QIODevice::OpenMode mode) {
    const QString path = serialPath(com);
    port.setPortName(path);
    if (!port.open(mode)) {
        tellSupport(com, path, port.errorString());
        return false;
    }
    // The line settings are applied to the open port, and a refused one closes it again, so false
    // means the port is not open.
    if (!port.setBaudRate(baudRate) || !port.setDataBits(QSerialPort::Data8) ||
        !port.setParity(QSerialPort::NoParity) || !port.setStopBits(QSerialPort::OneStop)) {
        tellSupport(com, path, port.errorString());
        port.close();
        return false;
    }
    return true;
}

bool writeFile(const QString& device, const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ExistingOnly makes a missing device fail instead of leaving an ordinary file in its place.
    // Unbuffered makes the result of write() tell what the device took.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | QIODevice::ExistingOnly) ||
        file.write(bytes) != bytes.size()) {
        tellSupport(device, path, file.errorString());
        return false;
    }
    file.close();
    return true;
}

// A raw job: the queue hands the bytes to the printer as they are.
bool rawPrintJob(const QString& queue, const QByteArray& bytes) {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests(&dests);
    const QByteArray wanted = queue.toLocal8Bit();
    // A null name asks CUPS for the default printer. The result points into dests, which must stay
    // allocated until the last use of it.
    cups_dest_t* dest = cupsGetDest(queue.isEmpty() ? nullptr : wanted.constData(), nullptr, count, dests);
    bool ok = false;
    QString reason = QStringLiteral("no such printer");
    if (dest) {
        const QByteArray name(dest->name);
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), "receipt", 0, nullptr);
        if (job > 0 && cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, "receipt", CUPS_FORMAT_RAW,
                                         1) == HTTP_STATUS_CONTINUE) {
            const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(),
                                                      size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
            // The finish call stands before "written" so that it also runs after a failed write
            // and closes the document request.
            ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK && written;
        }
        if (!ok) reason = QString::fromLocal8Bit(cupsLastErrorString());
    }
    cupsFreeDests(count, dests);
    if (!ok)
        tellSupport(QStringLiteral("ReceiptPrinter"), queue.isEmpty() ? QStringLiteral("default") : queue,
                    reason);
    return ok;
}

}  // namespace

// The number after the first three characters counts from 1, the device from 0: COM3 falls back to
// /dev/ttyS2. Outside 1 to 8 the path is empty unless the ini file maps the name.
QString serialPath(const QString& comName) {
    bool ok = false;
    const int n = comName.mid(3).toInt(&ok);
    const QString fallback = ok && n >= 1 && n <= 8 ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : QString();
    return mappedDevice(comName, fallback);
}

// showOnDisplay() cuts this frame at bytes 1 and 4, so a change to the leading sequences must be
// made there too. For "12.50" it is 1 + 3 + 3 + 5 + 1 = 13 bytes.
QByteArray displayFrame(const QString& amount) {
    const QByteArray text = (amount.isEmpty() ? QStringLiteral("0.00") : amount).toLatin1();
    return QByteArray("\x0C") + QByteArray("\x1Bs2") + QByteArray("\x1BQA") + text + '\r';
}

bool setUpDisplay(int port, int baudRate) {
    if (port < 1 || port > 8) return false;
    QSerialPort serial;
    if (!openDisplay(serial, QStringLiteral("COM%1").arg(port), baudRate, QIODevice::ReadWrite)) return false;
    serial.close();
    return true;
}

bool showOnDisplay(int port, int baudRate, const QString& amount) {
    if (port < 1 || port > 8) return false;
    const QString com = QStringLiteral("COM%1").arg(port);
    QSerialPort serial;
    if (!openDisplay(serial, com, baudRate, QIODevice::WriteOnly)) return false;
    const QByteArray frame = displayFrame(amount);
    const int textEnd = frame.size();
    // Clear, indicator, amount: each item flushed before the next.
    const QByteArray items[] = {frame.left(1), frame.mid(1, 3), frame.mid(4, textEnd - 4)};
    bool ok = true;
    // A failed wait clears ok and later items skip waiting, so a stuck port costs one time-out of
    // a second and not three.
    for (const QByteArray& item : items) {
        if (serial.write(item) != item.size()) ok = false;
        serial.flush();
        while (ok && serial.bytesToWrite() > 0)
            if (!serial.waitForBytesWritten(1000)) ok = false;
    }
    if (!ok) tellSupport(com, serial.portName(), serial.errorString());
    serial.close();
    return ok;
}

// The length is given because the third byte is zero; without it the array would end after two
// bytes.
QByteArray drawerKickCommand() { return QByteArray("\x1B\x70\x00\x80\x80", 5); }

// Connection 1 goes through the receipt printer and 2 through the parallel port; other values
// touch no device and return false.
bool kickDrawer(int connection, const QByteArray& command) {
    if (connection == 1) return sendToReceiptPrinter(command);
    if (connection == 2)
        return writeFile(QStringLiteral("LPT1"),
                         mappedDevice(QStringLiteral("LPT1"), QStringLiteral("/dev/lp0")), command);
    return false;
}

// Empty when nothing is mapped, which the print functions take as the default queue.
QString receiptPrinter() { return mappedDevice(QStringLiteral("ReceiptPrinter"), QString()); }

bool receiptPrinterIsRaw() {
    const QString printer = receiptPrinter();
    // Bytes for a device path are written unchanged, so CUPS need not be asked.
    if (printer.startsWith(QLatin1Char('/'))) return true;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests(&dests);
    const QByteArray wanted = printer.toLocal8Bit();
    cups_dest_t* dest = cupsGetDest(printer.isEmpty() ? nullptr : wanted.constData(), nullptr, count, dests);
    // A queue without a driver reports no make and model, or the raw one.
    bool raw = false;
    if (dest) {
        const char* model = cupsGetOption("printer-make-and-model", dest->num_options, dest->options);
        // Copied into a QString because the option text belongs to dests, which is freed below.
        const QString m = model ? QString::fromUtf8(model).trimmed() : QString();
        raw = m.isEmpty() || m.contains(QLatin1String("Raw"), Qt::CaseInsensitive);
    }
    cupsFreeDests(count, dests);
    return raw;
}

bool sendToReceiptPrinter(const QByteArray& bytes) {
    const QString printer = receiptPrinter();
    // The leading slash decides: "/dev/usb/lp0" is written as a file, while other text, or none,
    // names a queue.
    if (printer.startsWith(QLatin1Char('/')))
        return writeFile(QStringLiteral("ReceiptPrinter"), printer, bytes);
    return rawPrintJob(printer, bytes);
}

}  // namespace PosDevices
