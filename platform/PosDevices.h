#pragma once
// The till's two devices: the customer pole display on a serial port and the cash drawer behind the
// receipt printer or the parallel port. Device names map to paths in [Devices] of <home>/velmora.ini:
//     COM1 .. COM8    the serial ports (default /dev/ttyS0 .. /dev/ttyS7; a USB adapter: /dev/ttyUSB0)
//     ReceiptPrinter  a device file (/dev/usb/lp0) written directly, else a print queue taking a raw
//                     job (empty: the default queue)
//     LPT1            the parallel port (default /dev/lp0)
// A device error never reaches the user: a sale never stops for a display or a drawer. The reason goes
// to the diagnostic output with the device's name.
#include <QByteArray>
#include <QString>

namespace PosDevices {

// The path the installation maps a serial port name ("COM3") to.
QString serialPath(const QString& comName);

// ---- Pole display ----
// The bytes that show `amount` (an empty amount shows "0.00"): clear, indicator 2, the amount on the
// numeric display ended by CR.
QByteArray displayFrame(const QString& amount);
// Opens the port COM<port> (1..8), applies the baud rate with 8 data bits, no parity, one stop bit, and
// closes it again. False when it could not (port 0 or outside 1..8 included).
bool setUpDisplay(int port, int baudRate);
// Writes the frame of `amount` to COM<port>, flushing after each of its three items; port 0 (no display)
// or one outside 1..8 writes nothing. False when the display could not be written.
bool showOnDisplay(int port, int baudRate, const QString& amount);

// ---- Cash drawer ----
// ESC p 0 128 128: a pulse on pin 0, 128 on and 128 off.
QByteArray drawerKickCommand();
// Sends the command bytes unchanged: connection 1 to the receipt printer, 2 to LPT1; 0 (none) or
// another value sends nothing. False when the device could not take them.
bool kickDrawer(int connection, const QByteArray& command);

// ---- Receipt printer ----
// [Devices] ReceiptPrinter as mapped: a device file, a queue's name, or empty for the default queue.
QString receiptPrinter();
// Whether the receipt printer takes raw ESC/POS bytes: a device file, or a queue without a driver.
bool receiptPrinterIsRaw();
// Sends bytes unchanged to the receipt printer (the device file or a raw job on the queue).
bool sendToReceiptPrinter(const QByteArray& bytes);

}  // namespace PosDevices
