/*
 * Credits one amount to a set of members picked in a grid. Activation reads the members into an
 * in-memory model and puts a tick column in front of the database columns; row clicks, the
 * select-all box and its key only change that column. Confirming walks the model in row order,
 * records a payment for each ticked row, clears the tick and then tries the SMS. The model is
 * replaced at each activation, so other code has to go through m_model and not keep a pointer to
 * it.
 */
#include "members/Hyxf_pl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/database/DBO.h"
#include "core/members/MemberPayment.h"
#include "core/members/MemberSms.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// Field name of the tick, which the query does not return: loadMembers adds it, and the grid
// column, the click test and the payment loop all look the tick up by this name.
const QString kTick = QStringLiteral("hy_chk");

// Every member but the walk-in one, newest first.
const QString kBatchMembersSql = QStringLiteral(
    "SELECT m.hy_sn, m.hy_bh, m.hy_name, y.hh_name, l.hl_name, m.hy_jf, m.hy_zje, m.hy_zhje, m.hy_mobile, "
    "m.hy_sr, m.hh_sn FROM jxc_hyxx m LEFT JOIN jxc_hyfl l ON l.hl_sn = m.hl_sn "
    "LEFT JOIN jxc_hyyh y ON y.hh_sn = m.hh_sn WHERE m.hy_sn <> '100001' ORDER BY m.id DESC");

// Apart from the tick, the names must match the columns of kBatchMembersSql, because the model
// takes its field names from the query result.
std::vector<GridColumn> batchColumns() {
    GridColumn tick = GridColumn::tick(kTick, QStringLiteral("选择"), 40);
    return {tick,
            GridColumn::text("hy_bh", "会员卡号", 100).count("记录数："),
            GridColumn::text("hy_name", "会员姓名", 90),
            GridColumn::text("hh_name", "优惠方式", 90),
            GridColumn::text("hl_name", "会员等级", 90),
            GridColumn::number("hy_jf", "会员积分", "0.##", 70),
            GridColumn::number("hy_zje", "累计消费", "0.00", 90).sum(),
            GridColumn::number("hy_zhje", "卡内余额", "0.00", 90).sum(),
            GridColumn::hidden("hy_sn"),
            GridColumn::hidden("hy_mobile"),
            GridColumn::hidden("hy_sr"),
            GridColumn::hidden("hh_sn")};
}

}  // namespace

TF_Hyxf_pl::TF_Hyxf_pl(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hyxf_pl"));
    setWindowTitle(QStringLiteral("批量续费"));
    resize(760, 520);
    FormBuilder ui(this);
    FormBar top = ui.bar();
    edtJe = ui.make<NumberEdit>("edtJe");
    edtJe->setMaxLength(7);
    top.pair(QStringLiteral("续费金额："), edtJe);
    edtSj = ui.make<NumberEdit>("edtSj");
    edtSj->hide();
    edtNote = ui.make<QLineEdit>("edtNote");
    edtNote->setMaxLength(64);
    KeyFilter::Install(edtNote);
    top.pair(QStringLiteral("备注："), edtNote, 1);
    chkAll = ui.make<QCheckBox>("chkAll");
    chkAll->setText(QStringLiteral("全选(F2)"));
    top.add(chkAll);
    btnOK = top.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = top.button("btnExit", QStringLiteral("退出(ESC)"));
    cxGrid1 = ui.make<DataGrid>("cxGrid1");
    ui.add(cxGrid1, 1);
    cxGrid1->setColumns(batchColumns());
    // An empty model, so that m_model is set before the first activation; loadMembers deletes it
    // and puts the filled one in its place.
    m_model = new MemoryRowModel({}, {}, this);
    cxGrid1->setModel(m_model);

    Guarded::connect(edtJe, &NumberEdit::valueChanged, this, [this](double v) { edtSj->setValue(v); });
    Guarded::connect(chkAll, &QCheckBox::clicked, this, &TF_Hyxf_pl::chkAllClick);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Hyxf_pl::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(cxGrid1->view(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        // Only a click in the tick column toggles. m_model is read at the moment of the click, so
        // this connection keeps working after loadMembers has swapped the model.
        if (m_model->fields().value(index.column()) == kTick) toggleRow(index.row());
    });
}

// Brings the window back to its starting state, as the same object can be shown more than once:
// fresh members, amount 0, no note, no ticks.
void TF_Hyxf_pl::FormActivate() {
    loadMembers();
    for (NumberEdit* edit : {edtJe, edtSj}) {
        Comm::ApplyAmountFormat(edit);
        edit->setValue(0);
    }
    // Repeated after ApplyAmountFormat, so the limit of seven characters holds whatever that call
    // sets on the field.
    edtJe->setMaxLength(7);
    edtNote->clear();
    chkAll->setChecked(false);
    for (const char* field : {"hy_zje", "hy_zhje"}) {
        Comm::ApplyAmountFormatColumn(cxGrid1, QString::fromLatin1(field));
        Comm::ApplyAmountFooterFormat(cxGrid1, QString::fromLatin1(field));
    }
    edtJe->setFocus();
    edtJe->selectAll();
}

void TF_Hyxf_pl::loadMembers() {
    const DBO::Rows rows = DBO::OpenSelectSql(kBatchMembersSql);
    QStringList fields = rows.fields;
    // The field name and the cell value are both put at the front, so names and values stay
    // aligned: (hy_sn, hy_bh, ...) becomes (hy_chk, hy_sn, hy_bh, ...) and each row starts with 0,
    // unticked.
    fields.prepend(kTick);
    std::vector<QVariantList> data;
    data.reserve(rows.data.size());
    for (const QVariantList& r : rows.data) {
        QVariantList row = r;
        row.prepend(0);
        data.push_back(std::move(row));
    }
    // The models have this window as parent, so without the delete each showing would leave
    // another full member list in memory until the window itself goes.
    delete m_model;
    m_model = new MemoryRowModel(fields, std::move(data), this);
    cxGrid1->setModel(m_model);
}

void TF_Hyxf_pl::toggleRow(int row) {
    m_model->setValue(row, kTick, m_model->value(row, kTick).toInt() ? 0 : 1);
}

void TF_Hyxf_pl::setAllTicks(bool on) {
    for (int r = 0; r < m_model->rowCount(); ++r) m_model->setValue(r, kTick, on ? 1 : 0);
}

// Connected to clicked, which setChecked does not emit, so the reset in FormActivate does not run
// through here.
void TF_Hyxf_pl::chkAllClick() { setAllTicks(chkAll->isChecked()); }

// click() flips the box and emits clicked, so the key takes the same path as the mouse; setChecked
// alone would leave the rows as they were.
void TF_Hyxf_pl::onQueryKey() { chkAll->click(); }

QStringList TF_Hyxf_pl::ticked() const {
    QStringList out;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->value(r, kTick).toInt()) out << m_model->text(r, QStringLiteral("hy_sn"));
    return out;
}

// Payments are recorded one by one with no transaction around the batch. With A, B and C ticked
// and B's payment throwing, the loop ends there: A is credited and unticked, B and C keep their
// ticks, and the window stays open.
void TF_Hyxf_pl::btnOKClick() {
    edtJe->takeTyped();
    const double amount = edtJe->value();
    if (amount <= 0) {
        Prompt::Info(QStringLiteral("储值金额不能为零或负数！"));
        edtJe->setFocus();
        edtJe->selectAll();
        return;
    }
    int done = 0;
    QString smsNumber;  // the batch's messages share one number
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (!m_model->value(r, kTick).toInt()) continue;
        Comm::MemberPayment p;
        p.kind = Comm::MemberPaymentKind::BatchTopUp;
        p.hySn = m_model->text(r, QStringLiteral("hy_sn"));
        p.paid = amount;
        p.note = edtNote->text();
        const Comm::MemberPaymentResult paid = Comm::RecordMemberPayment(p);
        // A member once credited loses its tick, so running the batch again after a failure further
        // on credits only those still waiting.
        m_model->setValue(r, kTick, 0);
        ++done;
        try {
            const QString sent = Comm::SendTopUpSms(p.hySn, amount, paid.points, smsNumber);
            // The first call passes an empty number and later calls pass the one it answered. An
            // empty answer leaves the known number alone, so the members after it still share it.
            if (!sent.isEmpty()) smsNumber = sent;
        } catch (const std::exception& e) {
            Guarded::report(e);  // the payment stands; the batch goes on
        }
    }
    Prompt::Info(QStringLiteral("共有") + QString::number(done) + QStringLiteral("个会员卡续费成功！"));
    accept();
}

TF_Hyxf_pl* F_Hyxf_pl() { return Kept<TF_Hyxf_pl>::get(); }

#include "moc_Hyxf_pl.cpp"
