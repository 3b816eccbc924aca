/*
 * Lets the operator confirm the payment details of a pending document before it is audited. The
 * constructor builds the form from a DocAuditSetup, which supplies the captions, field names and
 * sign that differ between kinds of document. FormActivate then copies the current row of the
 * source window's pending list into the fields, and saveCheckedValueTab2 checks the document and
 * passes the confirmed values to the subclass's audit(). The source window must be set before
 * activation.
 */
#include "kit/doc/AuditDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/LineMath.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

DocAuditDialog::DocAuditDialog(DocAuditSetup setup, QWidget* parent)
    : FormBase(parent), m_setup(std::move(setup)) {
    // The parameter has been moved from, so the body reads m_setup throughout.
    setObjectName(m_setup.objectName);
    setWindowTitle(QStringLiteral("单据审核确认"));
    auto* box = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("待审核单据信息"), this);
    auto* g = new QGridLayout(group);
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(130);
        return l;
    };
    gl_djh = label("gl_djh");
    sh_rq = label("sh_rq");
    u_name = label("u_name");
    sh_yfje = label("sh_yfje");
    ghs_name = label("ghs_name");
    ck_name = label("ck_name");
    a_name = label("a_name");
    if (m_setup.originalNumber) {
        gl_djh2 = label("gl_djh2");
        gl_djh3 = label("gl_djh3");  // the second external-number pair stays hidden
        gl_djh3->hide();
    }
    // Places a caption and its field as one pair: pair column 1 takes grid columns 2 and 3.
    auto put = [g](int row, int col, const QString& caption, QWidget* field) {
        g->addWidget(new QLabel(caption), row, col * 2);
        g->addWidget(field, row, col * 2 + 1);
    };
    auto* yf = new QWidget(group);
    auto* yfRow = new QHBoxLayout(yf);
    yfRow->setContentsMargins(0, 0, 0, 0);
    // Undoes the minimum of 130 from label(), so that the unit stands right behind the amount.
    sh_yfje->setMinimumWidth(0);
    yfRow->addWidget(sh_yfje);
    auto* yuan = new QLabel(QStringLiteral("元"), yf);
    yuan->setObjectName(QStringLiteral("lblYuan"));
    yfRow->addWidget(yuan);
    yfRow->addStretch();
    put(0, 0, QStringLiteral("单据编号："), gl_djh);
    put(0, 1, QStringLiteral("开单日期："), sh_rq);
    put(1, 0, QStringLiteral("经  办  人："), u_name);
    put(1, 1, m_setup.dueCaption, yf);
    put(2, 0, m_setup.partyCaption, ghs_name);
    put(2, 1, QStringLiteral("仓库名称："), ck_name);
    put(3, 0, QStringLiteral("操  作  员："), a_name);
    if (gl_djh2) put(3, 1, QStringLiteral("原始单号："), gl_djh2);
    box->addWidget(group);

    auto* form = new QGridLayout;
    tsfje = new NumberEdit(this);
    tsfje->setObjectName(QStringLiteral("tsfje"));
    tsfje->setMaxLength(m_setup.paidLength);
    // Without the choice comJsfs stays null, and the fixed text takes its cell in the grid; code
    // using the combo has to test it.
    if (m_setup.settlementChoice) {
        comJsfs = new QComboBox(this);
        comJsfs->setObjectName(QStringLiteral("comJsfs"));
    }
    comYhzh = new QComboBox(this);
    comYhzh->setObjectName(QStringLiteral("comYhzh"));
    LYhzh = new QLabel(QStringLiteral("付款账户："), this);
    LYhzh->setObjectName(QStringLiteral("LYhzh"));
    tnote = new QPlainTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setFixedHeight(60);
    auto* lblSf = new QLabel(m_setup.paidCaption, this);
    lblSf->setObjectName(QStringLiteral("lblSfje"));
    form->addWidget(lblSf, 0, 0);
    form->addWidget(tsfje, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("结算方式："), this), 0, 2);
    if (comJsfs)
        form->addWidget(comJsfs, 0, 3);
    else
        form->addWidget(new QLabel(m_setup.fixedSettlement, this), 0, 3);
    form->addWidget(LYhzh, 1, 0);
    form->addWidget(comYhzh, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("单据备注："), this), 2, 0);
    form->addWidget(tnote, 2, 1, 1, 3);
    box->addLayout(form);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = new QPushButton(QStringLiteral("审核通过(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // In a dialog, push buttons are auto-default; switching it off on both keeps Enter in a field
    // from pressing one.
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    bar->addWidget(btnOK);
    bar->addWidget(btnCancel);
    box->addLayout(bar);
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { saveCheckedValueTab2(); });
    Guarded::connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Refills the form from the row now current. The combos are filled before a value is selected in
// them, and without a current row the text fields come out empty and the amounts 0.
void DocAuditDialog::FormActivate() {
    tnote->clear();
    if (comJsfs) Comm::FillSettlementCombo(comJsfs, m_setup.settlementKind);
    // Has to precede selectText below, which needs the accounts in the list.
    Comm::FillKeyedComboPlain(comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"),
                              QStringLiteral("yh_sn"), QStringLiteral("id"));
    DocumentWindow* w = source();
    const int row = w->cxGrid2->currentRow();
    SqlRowModel* q = w->pendingModel();
    auto text = [&](const char* field) {
        return row < 0 ? QString() : q->text(row, QString::fromLatin1(field));
    };
    // Turns stored amounts into the positive ones shown: with a sign of -1, a stored -120.5
    // appears as 120.5, padded to the configured decimals.
    const double sign = m_setup.sign;
    gl_djh->setText(text(m_setup.number));
    ghs_name->setText(text(m_setup.partyField));
    m_date = text(m_setup.date);
    sh_rq->setText(m_date);
    ck_name->setText(text("ck_name"));
    u_name->setText(text("u_name"));
    a_name->setText(text("a_name"));
    sh_yfje->setText(
        QString::number(sign * text(m_setup.payable).toDouble(), 'f', Comm::settings.amountDecimals()));
    showKindFields(text);
    // The format is applied before the value is set.
    Comm::ApplyAmountFormat(tsfje);
    tsfje->setValue(sign * text(m_setup.paid).toDouble());
    tnote->setPlainText(text(m_setup.note));
    KeyedCombo::selectText(comYhzh, text(m_setup.account));
    LYhzh->setVisible(Comm::settings.cashBankOn());
    comYhzh->setVisible(Comm::settings.cashBankOn());
    // Found by object name because the unit and the caption are not kept as members; renaming one
    // of them in the constructor would leave it visible to operators without the price right.
    for (const char* name : {"sh_yfje", "lblYuan", "tsfje", "lblSfje"})
        if (auto* x = findChild<QWidget*>(QString::fromLatin1(name)))
            x->setVisible(CanSeePrices(m_setup.moneyRight));
}

// Checks run from the cheapest outward: a number must be shown, the lines table must hold it, and
// the date must pass. Only then is audit() called.
void DocAuditDialog::saveCheckedValueTab2() {
    const QString number = gl_djh->text();
    // The dialog closes however the audit ends.
    struct Close {
        DocAuditDialog* d;
        ~Close() { d->accept(); }
    } close{this};
    if (number.isEmpty() ||
        Comm::FirstId(m_setup.linesTable, QString::fromLatin1(m_setup.number), number).isEmpty())
        return;
    const QString answer = DocumentWindow::checkDocumentDate(number, m_date);
    // Any answer other than "ok" is itself the message for the operator.
    if (answer != QLatin1String("ok")) return Prompt::Info(answer);
    // The cut to 100 characters comes last, so it applies to the cleaned text.
    const QString note = Comm::SanitizeInputKeepMath(tnote->toPlainText().trimmed()).left(100);
    // The amount goes on with the sign the operator sees; the setup's sign is not applied again
    // here.
    const double paid = LineMath::RoundedAmount(tsfje->value());
    audit(number, note, paid, comYhzh->currentText());
}
