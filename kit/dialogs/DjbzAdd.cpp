/*
 * Edits the text of one common remark, for a new row or an existing one. The opener's btnFlag is
 * read on activation to prepare the field and again on saving to choose insert or update, so it
 * must be set before showing and left alone until the dialog closes. Saving checks for empty and
 * repeated text before it opens a transaction.
 */
#include "kit/dialogs/DjbzAdd.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommNumbering.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"

TF_Djbz_Add::TF_Djbz_Add(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Djbz_Add"));
    setWindowTitle(QStringLiteral("增加常用备注信息"));
    FormBuilder ui(this);
    tname = ui.make<QLineEdit>("tname");
    tname->setMaxLength(32);
    tname->setMinimumWidth(260);
    KeyFilter::Install(tname);
    ui.row(QStringLiteral("内容："), tname);
    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Djbz_Add::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Djbz_Add::FormActivate() {
    if (btnFlag == QLatin1String("1")) {
        setWindowTitle(QStringLiteral("增加常用备注信息"));
        tname->clear();
    } else {
        setWindowTitle(QStringLiteral("修改常用备注信息"));
        // The text comes from the table by djSn, not from the opener's list, so the edit starts
        // from the stored value.
        tname->setText(
            DBO::QueryValue(QStringLiteral("SELECT dj_name FROM jxc_djbz WHERE dj_sn = ?"), {djSn}));
    }
    tname->setFocus();
}

void TF_Djbz_Add::btnSaveClick() {
    const QString typed = tname->text().trimmed();
    if (typed.isEmpty()) {
        Prompt::Info(QStringLiteral("备注信息必须填写！"));
        return;
    }
    const QString stored = Comm::SanitizeInput(typed);
    const bool rename = btnFlag != QLatin1String("1");
    // Stored texts are sanitised: the typed and the stored form both count as the same remark.
    QString sql = QStringLiteral("SELECT 1 FROM jxc_djbz WHERE (dj_name = ? OR dj_name = ?)");
    DBO::Params params{typed, stored};
    // A rename leaves its own row out of the duplicate check: saving number 5 with its text
    // unchanged passes, while the text of number 6 is refused.
    if (rename) {
        sql += QStringLiteral(" AND dj_sn <> ?");
        params.push_back(djSn);
    }
    if (DBO::RowExists(sql, params)) {
        Prompt::Info(QStringLiteral("备注信息不能重复！"));
        return;
    }
    Comm::Transaction t;
    if (rename) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_djbz SET dj_name = ? WHERE dj_sn = ?"), {stored, djSn});
    } else {
        // The serial is drawn inside the transaction that also inserts the row it numbers.
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_djbz (dj_sn, dj_name) VALUES (?, ?)"),
                         {Comm::NextSerial(QStringLiteral("jxc_djbz"), QStringLiteral("dj_sn")), stored});
    }
    t.commit();
    accept();
}

void TF_Djbz_Add::onSaveKey() { btnSave->click(); }

TF_Djbz_Add* F_Djbz_Add() { return Kept<TF_Djbz_Add>::get(); }

#include "moc_DjbzAdd.cpp"
