#include <QComboBox>
#include <QSerialPortInfo>

#include "platform/Modal.h"
#include "terminal/Posxs_Kx.h"
#include "tests/support/Person.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

class Posxs_KxTest : public TerminalFixture {
protected:
    // The ports the dialog lists on this machine.
    static QStringList ports() {
        QStringList out;
        for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) out << p.portName();
        return out.isEmpty() ? QStringList{"COM1", "COM2", "COM3", "COM4"} : out;
    }
};

TEST_F(Posxs_KxTest, SavesTheChosenPortAsTheOnlyRow) {
    const QStringList listed = ports();
    exec("INSERT INTO jxc_poskx (pos_com) VALUES ('X1'), ('X2')");
    ui->modal("TF_Posxs_Kx", [&](QDialog& d) {
        Person p(&d);
        // A stored port the system no longer lists leaves nothing selected.
        EXPECT_EQ(static_cast<TF_Posxs_Kx&>(d).comPort->currentIndex(), -1);
        EXPECT_EQ(static_cast<TF_Posxs_Kx&>(d).comPort->count(), listed.size());
        p.choose("comPort", listed.last());
        p.press(Qt::Key_F5);
        return d.result();
    });
    Modal::Show(*F_Posxs_Kx());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_poskx"), 1);
    EXPECT_EQ(text("SELECT pos_com FROM jxc_poskx"), listed.last());

    ui->modal("TF_Posxs_Kx", [&](QDialog& d) {
        EXPECT_EQ(static_cast<TF_Posxs_Kx&>(d).comPort->currentText(), listed.last());
        Person(&d).press(Qt::Key_Escape);
        return d.result();
    });
    Modal::Show(*F_Posxs_Kx());
    EXPECT_TRUE(ui->finished());
}

}  // namespace
