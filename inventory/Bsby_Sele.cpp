/*
 * Edits the quantity and note of one goods in four situations told apart by BsbyLine::mode: a new
 * pick, an existing pick, a line being entered and a line of a pending document. ShowBsbySele
 * stores the request in the kept dialog, FormActivate loads the present values from the matching
 * table, and btnOKClick writes them back there. Picks live in jxc_tempspxf, lines in the table of
 * the document's kind.
 */
#include "inventory/Bsby_Sele.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/posting/CommLossPost.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/doc/GoodsPanel.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Bsby_Sele* F_Bsby_Sele() { return Kept<TF_Bsby_Sele>::get(); }

namespace {

const QString kEntryLine = QStringLiteral("bsby");
const QString kNewPick = QStringLiteral("bsby_add");
const QString kPick = QStringLiteral("bsby_modi");
const QString kPendingLine = QStringLiteral("bsby_sh");

// The kind supplies the line table and the column prefix, so the same SQL text serves losses and
// overflows.
const Comm::LossOverflowKind& kindOf(const BsbyLine& line) {
    return line.loss ? Comm::LossKind() : Comm::OverflowKind();
}

}  // namespace

TF_Bsby_Sele::TF_Bsby_Sele(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Bsby_Sele"));
    setWindowTitle(QStringLiteral("商品信息(商品报损)"));
    FormBuilder ui(this);
    goods = new GoodsPanel(this, QString());
    goods->setObjectName(QStringLiteral("pnlGoods"));
    ui.add(goods);
    FormGrid g = ui.grid(1);
    tsl = ui.make<NumberEdit>("tsl");
    // Negative quantities are accepted here; the check in btnOKClick turns away nothing but 0.
    tsl->setNegativeAllowed(true);
    tsl->setMaxLength(12);
    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(64);
    KeyFilter::Install(tnote);
    g.pair(QStringLiteral("数量："), tsl);
    g.pair(QStringLiteral("备注："), tnote);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Bsby_Sele::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Bsby_Sele::FormActivate() {
    // The dialog object is reused, so the result of the last showing must be cleared, or a cancel
    // would report a write.
    wrote = false;
    setWindowTitle(line.loss ? QStringLiteral("商品信息(商品报损)") : QStringLiteral("商品信息(商品报溢)"));
    tnote->clear();
    goods->show(line.goodsSn, line.ckSn);
    // These defaults hold for a new pick, which has no row to read, and also when the row asked
    // for is no longer there.
    double sl = 1;
    QString note;
    const Comm::LossOverflowKind& k = kindOf(line);
    DBO::Rows row;
    // A pick is read only if it belongs to the current operator, just as the update below changes
    // only his own row.
    if (line.mode == kPick)
        row = DBO::OpenSelectSql(QStringLiteral("SELECT ts_sl AS sl, ts_note AS note FROM jxc_tempspxf "
                                                "WHERE id = ? AND a_name = ?"),
                                 {line.rowId, Comm::adminName});
    else if (line.mode == kEntryLine || line.mode == kPendingLine)
        row = DBO::OpenSelectSql(
            QStringLiteral("SELECT %1sl AS sl, %1note AS note FROM %2 WHERE id = ?").arg(k.p, k.lines),
            {line.rowId});
    if (!row.isEmpty()) {
        sl = row.num(0, "sl");
        note = row.text(0, "note");
    }
    // The number format goes on before the value, so the value is set under the quantity decimals
    // in force.
    Comm::ApplyQtyFormat(tsl);
    tsl->setValue(sl);
    tnote->setText(note);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Bsby_Sele::btnOKClick() {
    // Text still being typed must be taken into the editor first, because F5 can arrive while the
    // field has the focus and value() would otherwise miss it.
    tsl->takeTyped();
    const double sl = tsl->value();
    if (sl == 0) return Prompt::Info(QStringLiteral("数量不能为0，重新输入！"));
    const QString note = tnote->text().trimmed();
    const Comm::LossOverflowKind& k = kindOf(line);
    if (line.mode == kNewPick) {
        DBO::InsertFieldValues(QStringLiteral("jxc_tempspxf"), {{"g_sn", line.goodsSn},
                                                                {"ts_sl", sl},
                                                                {"ts_dj", 0.0},
                                                                {"ts_zje", 0.0},
                                                                {"ts_dzl", 0.0},
                                                                {"ts_note", note},
                                                                {"a_name", Comm::adminName}});
    } else if (line.mode == kPick) {
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_tempspxf SET ts_sl = ?, ts_note = ? WHERE id = ? AND a_name = ?"),
            {sl, note, line.rowId, Comm::adminName});
    } else {
        // The unit value stays the cost the line was entered with; only the value follows the quantity.
        const double dj = DBO::QueryDouble(
            QStringLiteral("SELECT COALESCE(%1dj, 0) FROM %2 WHERE id = ?").arg(k.p, k.lines), {line.rowId});
        // With a unit cost of 2.5 and a quantity of 4 the value becomes 10; a quantity of -4 gives
        // -10. The rounding follows the decimals set for totals.
        const double zje = Comm::RoundAmount(dj * sl, Comm::settings.totalDecimals());
        // The shared start of both updates binds quantity, value and note in this order. The
        // pending variant adds a_name before the id, so its parameter list has one more entry.
        const QString set = QStringLiteral("UPDATE %1 SET %2sl = ?, %2zje = ?, %2note = ?").arg(k.lines, k.p);
        // A pending line becomes the editing operator's.
        if (line.mode == kPendingLine)
            DBO::ExecSqlText(set + QStringLiteral(", a_name = ? WHERE id = ?"),
                             {sl, zje, Comm::SanitizeInputKeepMath(note), Comm::adminName, line.rowId});
        else
            DBO::ExecSqlText(set + QStringLiteral(" WHERE id = ?"),
                             {sl, zje, Comm::SanitizeInputKeepMath(note), line.rowId});
    }
    // Set after the writes, so an exception in them skips both this flag and the closing of the
    // dialog.
    wrote = true;
    accept();
}

void TF_Bsby_Sele::onSaveKey() { btnOKClick(); }

bool ShowBsbySele(const BsbyLine& line) {
    TF_Bsby_Sele* d = F_Bsby_Sele();
    // The request must be in place before the showing, because FormActivate reads mode, row and
    // warehouse from it.
    d->line = line;
    Comm::ArgGuard args{{Comm::argMode, line.mode}, {Comm::argGoodsSn, line.goodsSn}};
    Modal::Show(*d);
    return d->wrote;
}

#include "moc_Bsby_Sele.cpp"
