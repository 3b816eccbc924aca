/*
 * Checks the dialog that stores the port of the customer display: it shows the stored port, F5
 * saves the chosen one and Esc closes without saving. It is opened twice, so the second showing
 * proves that the saved port is read back.
 */
#include <QComboBox>

#include "platform/Modal.h"
#include "terminal/Posxs_Kx.h"
#include "tests/support/Person.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

class Posxs_KxTest : public TerminalFixture {};

TEST_F(Posxs_KxTest, SavesTheChosenPortAsTheOnlyRow) {
    // The ports the terminal settings and the display speak of, whatever the machine's own names.
    const QStringList listed = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
    // Two rows, neither a listed port: saving has to replace the whole table, not update one row
    // or add a third.
    exec("INSERT INTO jxc_poskx (pos_com) VALUES ('X1'), ('X2')");
    ui->modal("TF_Posxs_Kx", [&](QDialog& d) {
        Person p(&d);
        // A stored port the system no longer lists leaves nothing selected.
        EXPECT_EQ(static_cast<TF_Posxs_Kx&>(d).comPort->currentIndex(), -1);
        QStringList shown;
        for (int i = 0; i < static_cast<TF_Posxs_Kx&>(d).comPort->count(); ++i)
            shown << static_cast<TF_Posxs_Kx&>(d).comPort->itemText(i);
        EXPECT_EQ(shown, listed);
        // The last port is chosen because a wrong default of the first entry would then be
        // noticed.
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
