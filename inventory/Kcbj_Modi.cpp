/*
 * Shows one goods' card from jxc_goods and writes a new minimum stock into its g_zdkc. The goods
 * number travels through Comm::argGoodsSn, so the opener has to set it before the window is
 * activated. FormActivate copies it to m_goods and fills the labels from that row; btnOKClick
 * later updates the row with the same number and closes the dialog as accepted.
 */
#include "inventory/Kcbj_Modi.h"

#include <QLabel>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Kcbj_Modi::TF_Kcbj_Modi(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Kcbj_Modi"));
    setWindowTitle(QStringLiteral("修改商品库存下限"));
    FormBuilder ui(this);
    FormGrid grid = ui.grid(2);
    const auto shown = [&](QLabel*& label, const char* name, const char* caption) {
        label = ui.make<QLabel>(name);
        label->setMinimumWidth(150);
        grid.pair(QString::fromUtf8(caption), label);
    };
    shown(lblSn, "lblSn", "商品编号：");
    shown(lblName, "lblName", "商品名称：");
    shown(lblGg, "lblGg", "规格型号：");
    shown(lblDw, "lblDw", "单位：");
    shown(lblColor, "lblColor", "颜色：");
    shown(lblSccs, "lblSccs", "生产厂商：");
    shown(lblBz, "lblBz", "备注：");
    shown(lblKc, "lblKc", "当前库存：");
    shown(lblZdkc, "lblZdkc", "库存下限：");
    // No decimals, no minus sign and five characters leave 0 to 99999 to be typed, so the cast to
    // int in btnOKClick loses nothing.
    tzdkc = ui.make<NumberEdit>("tzdkc");
    tzdkc->setDecimals(0);
    tzdkc->setMaxLength(5);
    tzdkc->setNegativeAllowed(false);
    grid.pair(QStringLiteral("新库存下限："), tzdkc);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Kcbj_Modi::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kcbj_Modi::FormActivate() {
    // Kept for the UPDATE, which must hit the goods shown here even if the global argument changes
    // while the dialog is open.
    m_goods = Comm::argGoodsSn;
    const DBO::Rows g =
        DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_goods WHERE g_sn = ?"), {m_goods});
    const auto field = [&](const char* name) {
        return g.count() ? g.text(0, QString::fromLatin1(name)) : QString();
    };
    lblSn->setText(field("g_sn"));
    lblName->setText(field("g_name"));
    lblGg->setText(field("gg_name"));
    lblDw->setText(field("dw_name"));
    lblColor->setText(field("color_name"));
    lblSccs->setText(field("g_sccs"));
    lblBz->setText(field("g_bz"));
    lblKc->setText(Comm::NumText(field("g_kc").toDouble()));
    lblZdkc->setText(Comm::NumText(field("g_zdkc").toDouble()));
    // The proposal is 1, whatever minimum is stored; confirming at once writes 1. The text is
    // selected so that typing replaces it.
    tzdkc->setValue(1);
    tzdkc->setFocus();
    tzdkc->selectAll();
}

void TF_Kcbj_Modi::btnOKClick() {
    tzdkc->takeTyped();
    // The alarm list opens with the menu right; the change asks for it again.
    if (!Comm::HasRight(QStringLiteral("kcgl"), 4)) {
        Prompt::Info(Comm::NoRightShortText(QStringLiteral("库存报警")));
        return;
    }
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_zdkc = ? WHERE g_sn = ?"),
                     {int(tzdkc->value()), m_goods});
    // accept() follows the commit, so the opener sees an accepted dialog only when the update has
    // gone through.
    t.commit();
    accept();
}

TF_Kcbj_Modi* F_Kcbj_Modi() { return Kept<TF_Kcbj_Modi>::get(); }

#include "moc_Kcbj_Modi.cpp"
