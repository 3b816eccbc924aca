#include "purchasing/ModiDateJh.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "core/CommArgs.h"
#include "core/CommRights.h"
#include "core/CommSession.h"
#include "core/CommSettings.h"
#include "core/DBO.h"
#include "core/MoveDocument.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"

namespace {
const QString kJhDateFormat = QStringLiteral("yyyy-MM-dd");

void selectKeyOrFirst(QComboBox* box, const QString& key) {
    if (!KeyedCombo::selectKey(box, key) && box->count() > 0) box->setCurrentIndex(0);
}
}  // namespace

TF_ModiDateJh::TF_ModiDateJh(QWidget* parent)
    : TF_ModiDate(parent, [](FormBuilder& ui) {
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
    if (Comm::argSource != QLatin1String("cgjh") || !m_source) return;
    const DBO::Rows doc = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT j_sn, j_jhrq, ghs_sn, ck_sn, u_sn, j_fpno, j_fpje FROM jxc_jhd WHERE j_sn = ?"),
        {m_source->pendingNumber()});
    if (doc.count() == 0) return;
    gldjh->setText(doc.text(0, "j_sn"));
    dateCg->setDate(QDate::fromString(doc.text(0, "j_jhrq").left(10), kJhDateFormat));
    tfpno->setText(doc.text(0, "j_fpno"));
    tfpje->setValue(doc.value(0, "j_fpje").toDouble());

    QString where;
    DBO::Params params;
    if (Comm::settings.operatorWarehouseBinding() && !Comm::IsAdministrator()) {
        where = QStringLiteral("where ") + Comm::OperatorListCondition();
        params << Comm::OperatorListParam(Comm::adminSn);
    }
    Comm::FillWarehouseCombo(comCk2, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                             QStringLiteral("ck_sn"), QStringLiteral("id"), where, {}, params);
    selectKeyOrFirst(comCk2, doc.text(0, "ck_sn"));
    Comm::FillKeyedComboWhere(comGhs, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"),
                              QStringLiteral("ghs_sn"), QStringLiteral("id"),
                              QStringLiteral("where ghs_forbid = 0"), {});
    selectKeyOrFirst(comGhs, doc.text(0, "ghs_sn"));
    Comm::FillStaffCombo(comUser, QStringLiteral("u_cg"), {});
    KeyedCombo::selectKey(comUser, doc.text(0, "u_sn"));

    const bool invoices = Comm::settings.invoicesOn();
    for (QWidget* w : {static_cast<QWidget*>(lblFp), static_cast<QWidget*>(tfpno),
                       static_cast<QWidget*>(lblFpje), static_cast<QWidget*>(tfpje)})
        w->setVisible(invoices);
    TF_ModiDate::FormActivate();
}

void TF_ModiDateJh::btnSaveClick() {
    if (!dateSettled() || Comm::argSource != QLatin1String("cgjh") || !m_source) return;
    const QString oldNo = openingNumber();
    // Renumbers the header and every operator's lines in one transaction; a number taken meanwhile is
    // drawn again for the date.
    const QString number = Comm::MoveDocument(QStringLiteral("jxc_jhd"), QStringLiteral("j_jhrq"), oldNo,
                                              gldjh->text(), dateCg->date().toString(kJhDateFormat),
                                              {{QStringLiteral("ghs_sn"), KeyedCombo::currentKey(comGhs)},
                                               {QStringLiteral("ck_sn"), KeyedCombo::currentKey(comCk2)},
                                               {QStringLiteral("u_sn"), KeyedCombo::currentKey(comUser)},
                                               {QStringLiteral("j_fpno"), tfpno->text().trimmed()},
                                               {QStringLiteral("j_fpje"), tfpje->value()}});
    gldjh->setText(number);
    DocumentWindow& w = *m_source;
    w.btnSearch2Click();
    w.cxGrid2->locate(QStringLiteral("j_sn"), number);
    w.setShspList();
    w.renewProvisionalNumber();
    accept();
}

TF_ModiDateJh* F_ModiDateJh() { return Kept<TF_ModiDateJh>::get(); }

#include "moc_ModiDateJh.cpp"
