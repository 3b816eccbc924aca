/*
 * Edits one scratch count-card line in place. FormActivate loads the row named by `editing`
 * together with the texts of its goods, and btnSaveClick writes amount, uses and remark back under
 * the same id before accepting.
 */
#include "kit/dialogs/Hycs_Modi.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/database/DBO.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"

TF_Hycs_Modi::TF_Hycs_Modi(QWidget* parent)
    : CountCardLineForm("TF_Hycs_Modi", QStringLiteral("修改计次商品"), false, parent) {
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Hycs_Modi::btnSaveClick);
}

void TF_Hycs_Modi::FormActivate() {
    // The LEFT JOIN still returns the line when its goods row is gone; name, unit and model then
    // carry no value.
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT t.g_sn, t.hc_je, t.hc_cs, t.hc_note, g.g_name, g.dw_name, g.gg_name FROM "
                       "jxc_hycstmp t LEFT JOIN jxc_goods g ON g.g_sn = t.g_sn WHERE t.id = ?"),
        {editing});
    // With no row for the id the texts turn blank, and both figures below fall back to 0.
    const auto t = [&r](const char* f) {
        return r.isEmpty() ? QString() : r.text(0, QString::fromLatin1(f));
    };
    showGoods(t("g_sn"), t("g_name"), t("dw_name"), t("gg_name"));
    Comm::ApplyAmountFormat(edtJe);
    edtJe->setValue(r.isEmpty() ? 0 : r.num(0, QStringLiteral("hc_je")));
    edtCs->setValue(r.isEmpty() ? 0 : r.integer(0, QStringLiteral("hc_cs")));
    edtNote->setText(t("hc_note"));
    edtJe->setFocus();
    edtJe->selectAll();
}

void TF_Hycs_Modi::btnSaveClick() {
    // The refusal has been shown by then, so the dialog just stays open.
    if (!figuresAccepted()) return;
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_hycstmp SET hc_je = ?, hc_cs = ?, hc_note = ? WHERE id = ?"),
        {edtJe->value(), static_cast<qint64>(edtCs->value()), edtNote->text().trimmed(), editing});
    accept();
}

TF_Hycs_Modi* F_Hycs_Modi() { return Kept<TF_Hycs_Modi>::get(); }

#include "moc_Hycs_Modi.cpp"
