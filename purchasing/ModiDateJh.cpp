/*
 * Redates a pending purchase document and rewrites its supplier, warehouse, handler and invoice
 * fields in the same move. A table row per document kind supplies the table names, column names
 * and invoice sign, so both kinds share one path for loading and saving. The argument source and
 * the window must be set before activation, and both are read again on saving, so they have to
 * stay in place while the dialog is open. Activation loads the header into the controls; saving
 * checks stock for returns, moves the document and tells the window the resulting number.
 */
#include "purchasing/ModiDateJh.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/posting/MoveDocument.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {
const QString kJhDateFormat = QStringLiteral("yyyy-MM-dd");

// Falls back to the first entry when the key is not listed, for example a supplier forbidden since
// the document was written. An empty box is left without a selection.
void selectKeyOrFirst(QComboBox* box, const QString& key) {
    if (!KeyedCombo::selectKey(box, key) && box->count() > 0) box->setCurrentIndex(0);
}

// The purchase documents the dialog redates: receipts, and returns whose invoice amount the header
// stores negated.
struct RedatedKind {
    // Apart from source, which is compared with argSource, these names are put into SQL text as
    // identifiers and must stay fixed literals.
    const char *source, *header, *lines, *number, *date, *fpno, *fpje;
    // Applied on loading and again on saving: a return's stored -250 shows as 250 and goes back as
    // -250.
    double sign;
};
// An unlisted source gives null, on which both loading and saving stop without touching the
// document. The table is static, so the returned pointer stays valid.
const RedatedKind* redatedKind(const QString& source) {
    static const RedatedKind kinds[] = {
        {"cgjh", "jxc_jhd", "jxc_jhsp", "j_sn", "j_jhrq", "j_fpno", "j_fpje", 1},
        {"cgth", "jxc_thd", "jxc_thsp", "gl_djh", "th_thrq", "th_fpno", "th_fpje", -1},
    };
    for (const RedatedKind& k : kinds)
        if (source == QLatin1String(k.source)) return &k;
    return nullptr;
}
}  // namespace

TF_ModiDateJh::TF_ModiDateJh(QWidget* parent)
    : TF_ModiDate(parent, [](FormBuilder& ui) {
          // The object names given here are the only link to the findChild calls below; renaming
          // one on one side leaves its member null.
          auto* ghs = ui.make<QComboBox>("comGhs");
          ghs->setMinimumWidth(220);
          auto* fpno = ui.make<QLineEdit>("tfpno");
          fpno->setMaxLength(32);
          ui.row(QStringLiteral("进货仓库："), ui.make<QComboBox>("comCk2"));
          ui.row(QStringLiteral("供货商名称："), ghs);
          ui.row(QStringLiteral("经办人："), ui.make<QComboBox>("comUser"));
          ui.row(QStringLiteral("发票号码："), fpno)->setObjectName(QStringLiteral("lblFp"));
          ui.row(QStringLiteral("发票金额："), ui.make<NumberEdit>("tfpje"))
              ->setObjectName(QStringLiteral("lblFpje"));
      }) {
    // The rows are built inside the base's layout, before this object's members exist.
    setObjectName(QStringLiteral("F_ModiDateJh"));
    comCk2 = findChild<QComboBox*>(QStringLiteral("comCk2"));
    comGhs = findChild<QComboBox*>(QStringLiteral("comGhs"));
    comUser = findChild<QComboBox*>(QStringLiteral("comUser"));
    tfpno = findChild<QLineEdit*>(QStringLiteral("tfpno"));
    tfpje = findChild<NumberEdit*>(QStringLiteral("tfpje"));
    lblFp = findChild<QLabel*>(QStringLiteral("lblFp"));
    lblFpje = findChild<QLabel*>(QStringLiteral("lblFpje"));
}

void TF_ModiDateJh::FormActivate() {
    const RedatedKind* k = redatedKind(Comm::argSource);
    if (!k || !m_source) return;
    // The aliases give both kinds the same result names, so the code below needs no case for
    // receipts or returns. The document number is bound as a parameter, unlike the identifiers.
    const DBO::Rows doc = DBO::OpenSelectSql(
        QStringLiteral("SELECT %1 AS number, %2 AS date, ghs_sn, ck_sn, u_sn, %3 AS fpno, %4 AS fpje FROM %5 "
                       "WHERE %1 = ?")
            .arg(QLatin1String(k->number), QLatin1String(k->date), QLatin1String(k->fpno),
                 QLatin1String(k->fpje), QLatin1String(k->header)),
        {m_source->pendingNumber()});
    if (doc.count() == 0) return;
    gldjh->setText(doc.text(0, "number"));
    // Cut to ten characters because a trailing time would not match the format and would give an
    // invalid date.
    dateCg->setDate(QDate::fromString(doc.text(0, "date").left(10), kJhDateFormat));
    tfpno->setText(doc.text(0, "fpno"));
    tfpje->setValue(k->sign * doc.value(0, "fpje").toDouble());

    fillWarehouses(comCk2, doc.text(0, "ck_sn"));
    Comm::FillKeyedComboWhere(comGhs, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"),
                              QStringLiteral("ghs_sn"), QStringLiteral("id"),
                              QStringLiteral("where ghs_forbid = 0"), {});
    selectKeyOrFirst(comGhs, doc.text(0, "ghs_sn"));
    Comm::FillStaffCombo(comUser, QStringLiteral("u_cg"), {});
    // Unlike the supplier, the handler has no fallback to the first entry when the key is not
    // listed.
    KeyedCombo::selectKey(comUser, doc.text(0, "u_sn"));

    showInvoiceRows({lblFp, tfpno, lblFpje, tfpje});
    // The base activation runs last, so it finds the controls already filled.
    TF_ModiDate::FormActivate();
}

void TF_ModiDateJh::btnSaveClick() {
    const RedatedKind* k = redatedKind(Comm::argSource);
    // The window is held by a QPointer, which turns null if the window is destroyed, so it is
    // tested again before use.
    if (!dateSettled() || !k || !m_source) return;
    // The rows are still stored under the opening number, while gldjh carries the number proposed
    // for the move. The queries below therefore use oldNo.
    const QString oldNo = openingNumber();
    const QString warehouse = KeyedCombo::currentKey(comCk2);
    if (k->sign < 0) {
        // Returned goods leave the chosen warehouse: each must be kept there, and in stock there.
        const QString lacking = DBO::QueryValue(
            QStringLiteral("SELECT g_sn FROM jxc_thsp WHERE gl_djh = ? AND g_sn NOT IN (SELECT g_sn FROM "
                           "jxc_kcsp WHERE ck_sn = ?) ORDER BY id LIMIT 1"),
            {oldNo, warehouse});
        // Leaves the dialog open, so another warehouse can be chosen.
        if (!lacking.isEmpty())
            return Prompt::Info(QStringLiteral("当前仓库中不存在商品：“") + lacking +
                                QStringLiteral("”，不能更换仓库！"));
        const QString shortage = Comm::StockShortage(oldNo, warehouse, QStringLiteral("CT"));
        if (!shortage.isEmpty()) {
            // Only when issuing at zero stock is allowed can the operator choose to go on.
            // Otherwise the shortage is merely shown, and the comma expression yields false.
            const bool goOn =
                Comm::settings.issueAtZeroStock() ? Prompt::Ask(shortage) : (Prompt::Info(shortage), false);
            // Stopping here closes the dialog as cancelled, unlike the missing goods case above.
            if (!goOn) return reject();
        }
    }
    // Renumbers the header and every operator's lines in one transaction; a number taken meanwhile is
    // drawn again for the date.
    const QString number = Comm::MoveDocument(QLatin1String(k->header), QLatin1String(k->date), oldNo,
                                              gldjh->text(), dateCg->date().toString(kJhDateFormat),
                                              {{QStringLiteral("ghs_sn"), KeyedCombo::currentKey(comGhs)},
                                               {QStringLiteral("ck_sn"), warehouse},
                                               {QStringLiteral("u_sn"), KeyedCombo::currentKey(comUser)},
                                               {QLatin1String(k->fpno), tfpno->text().trimmed()},
                                               {QLatin1String(k->fpje), k->sign * tfpje->value()}});
    // The move can return a number other than the proposed one, so the label and the window take
    // its result.
    gldjh->setText(number);
    m_source->showRedated(number);
    accept();
}

TF_ModiDateJh* F_ModiDateJh() { return Kept<TF_ModiDateJh>::get(); }

#include "moc_ModiDateJh.cpp"
