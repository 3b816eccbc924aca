/*
 * Shows a dialog for choosing the customer display's port and stores the choice in jxc_poskx.
 * FormActivate rebuilds the list and selects the stored port; btnOKClick replaces the stored row
 * and closes the dialog. The four amount boxes are reset to zero on activation and are not saved.
 */
#include "terminal/Posxs_Kx.h"

#include <QComboBox>
#include <QPushButton>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"

TF_Posxs_Kx::TF_Posxs_Kx(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Posxs_Kx"));
    setWindowTitle(QStringLiteral("客显设置"));
    FormBuilder ui(this);
    FormBuilder port = ui.group("grpPort", QStringLiteral("选择端口"));
    comPort = port.make<QComboBox>("comPort");
    comPort->setMinimumWidth(140);
    port.row(QStringLiteral("选择客显使用的端口："), comPort);
    FormBuilder test = ui.group("grpTest", QStringLiteral("客显测试"));
    const std::pair<const char*, QString> amounts[] = {{"tdj", QStringLiteral("单价")},
                                                       {"tzj", QStringLiteral("总计")},
                                                       {"tsk", QStringLiteral("收款")},
                                                       {"tzl", QStringLiteral("找零")}};
    // Pointers to the member fields, so the loop can fill them. The order must match amounts:
    // entry 0 is tdj in both, and its button gets the name btnTesttdj.
    NumberEdit** edits[] = {&tdj, &tzj, &tsk, &tzl};
    for (int i = 0; i < 4; ++i) {
        NumberEdit* e = test.make<NumberEdit>(amounts[i].first);
        e->setDecimals(2);
        e->setMaxLength(8);
        e->setDisplayPattern(QStringLiteral("￥,0.00;-￥,0.00"));
        // The test buttons are there as on the shop's other tills; they send nothing.
        auto* b = test.make<QPushButton>(QByteArray("btnTest").append(amounts[i].first).constData());
        b->setText(QStringLiteral("测试"));
        b->setAutoDefault(false);
        test.row(amounts[i].second + QStringLiteral("："), e, b);
        *edits[i] = e;
    }
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Posxs_Kx::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Posxs_Kx::FormActivate() {
    // Without the clear, a second activation would list COM1 to COM8 twice.
    comPort->clear();
    // The ports as the terminal settings and the devices name them: the display opens COM1 to COM8.
    for (int port = 1; port <= 8; ++port) comPort->addItem(QStringLiteral("COM%1").arg(port));
    // COM1 is the default while the table has no row or an empty port. A stored port replaces it
    // below, and findText gives -1 for a name outside the list.
    comPort->setCurrentIndex(0);
    for (NumberEdit* e : {tdj, tzj, tsk, tzl}) e->setValue(0);
    const DBO::Rows row =
        DBO::OpenSelectSql(QStringLiteral("SELECT pos_com FROM jxc_poskx ORDER BY id LIMIT 1"));
    // A port saved earlier that the system no longer lists leaves nothing selected.
    if (!row.isEmpty() && !row.text(0, QStringLiteral("pos_com")).isEmpty())
        comPort->setCurrentIndex(comPort->findText(row.text(0, QStringLiteral("pos_com"))));
    comPort->setFocus();
}

void TF_Posxs_Kx::btnOKClick() {
    // With nothing selected the write is skipped, so the stored port survives, and the dialog
    // still closes as accepted.
    if (comPort->currentIndex() >= 0) {
        // Delete and insert share one transaction because the table is emptied first: a failed
        // insert must not cost the stored port.
        Comm::Transaction t;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_poskx"));
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_poskx (pos_com) VALUES (?)"),
                         {comPort->currentText()});
        t.commit();
    }
    accept();
}

TF_Posxs_Kx* F_Posxs_Kx() { return Kept<TF_Posxs_Kx>::get(); }

#include "moc_Posxs_Kx.cpp"
