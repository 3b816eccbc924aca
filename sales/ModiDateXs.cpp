/*
 * Changes the date, number, warehouse, handler and invoice fields of one pending sale. The opener
 * sets the source window first; FormActivate then loads the header of that window's pending number
 * into the fields. btnSaveClick tests the chosen warehouse against the sale's lines, moves the
 * document to its new number and date, and tells the source window the number that resulted. Each
 * test that fails returns before anything is written, so the dialog stays open with the entries
 * kept.
 */
#include "sales/ModiDateXs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/posting/MoveDocument.h"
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
#include "sales/SalesLines.h"

namespace {
const QString kXsDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

TF_ModiDateXs::TF_ModiDateXs(QWidget* parent)
    : TF_ModiDate(parent, [](FormBuilder& ui) {
          auto* fpno = ui.make<QLineEdit>("tfpno");
          fpno->setMaxLength(32);
          auto* fpje = ui.make<NumberEdit>("tfpje");
          fpje->setMaxLength(10);
          ui.row(QStringLiteral("出货仓库："), ui.make<QComboBox>("comCk2"));
          ui.row(QStringLiteral("经办人："), ui.make<QComboBox>("comUser"));
          ui.row(QStringLiteral("发票号码："), fpno)->setObjectName(QStringLiteral("lblFp"));
          ui.row(QStringLiteral("发票金额："), fpje)->setObjectName(QStringLiteral("lblFpje"));
      }) {
    // The rows are built inside the base's layout, before this object's members exist.
    setObjectName(QStringLiteral("F_ModiDateXs"));
    // The base constructor's callback can reach only the FormBuilder, so the widgets are fetched
    // by object name afterwards. These names must match those given in the rows above, or the
    // pointer stays null.
    comCk2 = findChild<QComboBox*>(QStringLiteral("comCk2"));
    comUser = findChild<QComboBox*>(QStringLiteral("comUser"));
    tfpno = findChild<QLineEdit*>(QStringLiteral("tfpno"));
    tfpje = findChild<NumberEdit*>(QStringLiteral("tfpje"));
    lblFp = findChild<QLabel*>(QStringLiteral("lblFp"));
    lblFpje = findChild<QLabel*>(QStringLiteral("lblFpje"));
}

void TF_ModiDateXs::setSource(DocumentWindow* window) { m_source = window; }

void TF_ModiDateXs::FormActivate() {
    if (!m_source) return;
    const DBO::Rows doc = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT gl_djh, ls_xsrq, ck_sn, u_sn, ls_fpno, ls_fpje FROM jxc_lsxsd WHERE gl_djh = ? "
            "ORDER BY id"),
        {m_source->pendingNumber()});
    if (doc.count() == 0) return;
    gldjh->setText(doc.text(0, "gl_djh"));
    // A stored time of day is cut off first: "2024-03-05 14:20:00" becomes "2024-03-05". The full
    // text would not match the format and would give an invalid date.
    dateCg->setDate(QDate::fromString(doc.text(0, "ls_xsrq").left(10), kXsDateFormat));
    tfpno->setText(doc.text(0, "ls_fpno"));
    tfpje->setValue(doc.num(0, "ls_fpje"));

    fillWarehouses(comCk2, doc.text(0, "ck_sn"));
    Comm::FillStaffCombo(comUser, QStringLiteral("u_xs"), {});
    KeyedCombo::selectKey(comUser, doc.text(0, "u_sn"));

    showInvoiceRows({lblFp, tfpno, lblFpje, tfpje});
    TF_ModiDate::FormActivate();
}

void TF_ModiDateXs::btnSaveClick() {
    if (!dateSettled() || !m_source) return;
    // The checks and the move all work on the number the document has now; the text of gldjh is
    // the number it is to get.
    const QString oldNo = openingNumber();
    const QString warehouse = KeyedCombo::currentKey(comCk2);
    // Sold goods leave the chosen warehouse: each must be kept there (the discount line is no goods).
    const QString lacking = DBO::QueryValue(
        QStringLiteral("SELECT g_sn FROM jxc_lsxssp WHERE g_sn <> '00000000' AND gl_djh = ? AND g_sn NOT IN "
                       "(SELECT g_sn FROM jxc_kcsp WHERE ck_sn = ?) ORDER BY id LIMIT 1"),
        {oldNo, warehouse});
    // The query stops at the first goods number the warehouse does not keep, so the message names
    // one even if several are lacking. An empty answer means that every goods line passed.
    if (!lacking.isEmpty())
        return Prompt::Info(QStringLiteral("当前仓库中不存在商品：“") + lacking +
                            QStringLiteral("”，不能更换仓库！"));
    const QString shortage = Comm::StockShortage(oldNo, warehouse, QStringLiteral("XS"));
    // Where negative stock is allowed the shortage is put as a question and the answer decides.
    // Otherwise it is only shown, and the comma expression yields false, which ends the save.
    if (!shortage.isEmpty() &&
        !(Sales::NegativeStockAllowed() ? Prompt::Ask(shortage) : (Prompt::Info(shortage), false)))
        return;
    // Renumbers the header and every operator's lines in one transaction; a number taken meanwhile is
    // drawn again for the date. The date is stored without a time of day.
    const QString number = Comm::MoveDocument(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_xsrq"), oldNo,
                                              gldjh->text(), dateCg->date().toString(kXsDateFormat),
                                              {{QStringLiteral("ck_sn"), warehouse},
                                               {QStringLiteral("u_sn"), KeyedCombo::currentKey(comUser)},
                                               {QStringLiteral("ls_fpno"), tfpno->text().trimmed()},
                                               {QStringLiteral("ls_fpje"), tfpje->value()}});
    // The number returned may differ from the one that was in the field, so both the field and the
    // source window take the returned one.
    gldjh->setText(number);
    m_source->showRedated(number);
    accept();
}

TF_ModiDateXs* F_ModiDateXs() { return Kept<TF_ModiDateXs>::get(); }

#include "moc_ModiDateXs.cpp"
