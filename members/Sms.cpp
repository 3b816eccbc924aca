/*
 * Composes a text message to a batch of members, sends it, and lets the user search, resend,
 * delete and export what was logged. The recipients of a batch are rows of jxc_smshy from the
 * moment they are picked, held together by the number in m_number, and the log page reads the same
 * table. FormActivate starts a batch, the picker adds rows to it, and sendBatch saves it, sends
 * member by member and starts the next one. The recipient grid is a copy of the stored rows, so
 * loadRecipients has to run after a change of the number or of the rows.
 */
#include "members/Sms.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/members/MemberSms.h"
#include "core/members/SmsBatch.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Sms_Send.h"
#include "kit/doc/QuickPicker.h"
#include "members/SmsTexts.h"
#include "members/Sms_Cs.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");
// Serves both as the prefilled text and as the mark of an untouched message in sendBatch, so the
// two stay in step through this one constant.
const QString kGreeting = QStringLiteral("尊敬的{hyname}您好：");
const QString kLogTable = QStringLiteral("jxc_smshy");
const QString kNumberField = QStringLiteral("gl_djh");
const QString kKind = QStringLiteral("SM");

// Members that can receive a message: usable, not the walk-in customer, with a mobile number.
const QString kPickSql = QStringLiteral(
    "SELECT hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hy_sr, hy_address FROM jxc_hyxx "
    "WHERE hy_status <> 0 AND hy_sn <> '100001' AND COALESCE(hy_mobile, '') <> '' ORDER BY hy_sn");

// Reads only the batch rows of the current operator. The mobile comes from the batch row, not from
// the member, and the LEFT JOIN keeps a recipient whose member record is gone. Balance and points
// are no grid columns; the rows are handed whole to Comm::MemberSmsValues when the message is
// filled in.
const QString kRecipientsSql = QStringLiteral(
    "SELECT s.id, s.hy_sn, m.hy_bh, m.hy_name, s.hy_mobile, m.hy_sr, m.hy_address, m.hy_zhje, m.hy_jf "
    "FROM jxc_smshy s LEFT JOIN jxc_hyxx m ON m.hy_sn = s.hy_sn WHERE s.gl_djh = ? AND s.a_name = ? "
    "ORDER BY s.id");

}  // namespace

// Builds both pages and connects the signals last, so no handler runs before the widgets and
// models it uses exist. No number is drawn and nothing is loaded here; that is left to
// FormActivate.
TF_Sms::TF_Sms(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Sms"));
    setWindowTitle(QStringLiteral("发送短信"));
    resize(900, 600);
    FormBuilder ui(this);
    pageControl = ui.tabs("pageControl");

    FormBuilder send = ui.page(pageControl, "TabSheet1", QStringLiteral("发送短信"));
    FormBar head = send.bar();
    dateSend = send.make<QDateEdit>("dateSend");
    dateSend->setDisplayFormat(kDay);
    dateSend->setCalendarPopup(true);
    // Without this, dateChanged would fire while a date is still being typed and renumber the
    // stored batch for each intermediate date.
    dateSend->setKeyboardTracking(false);
    head.pair(QStringLiteral("发送日期："), dateSend);
    lblDjh = send.make<QLabel>("lblDjh");
    QFont bold = lblDjh->font();
    bold.setBold(true);
    lblDjh->setFont(bold);
    lblDjh->setStyleSheet(QStringLiteral("color: red;"));
    head.pair(QStringLiteral("短信单号："), lblDjh, 1);
    btnDele1 = head.button("btnDele1", QStringLiteral("删除"));
    btnAdd = head.button("btnAdd", QStringLiteral("添加会员(F2)"));
    cxGrid1 = send.make<DataGrid>("cxGrid1");
    send.add(cxGrid1, 1);
    cxGrid1->setColumns(
        {GridColumn::hidden("id"), GridColumn::text("hy_bh", "会员编号", 90).count("记录数："),
         GridColumn::text("hy_name", "会员姓名", 90), GridColumn::text("hy_mobile", "会员手机", 110),
         GridColumn::text("hy_sr", "会员生日", 90), GridColumn::text("hy_address", "地址", 200)});
    m_recipients = new SqlRowModel(this);
    cxGrid1->setModel(m_recipients);
    memNote = send.make<QPlainTextEdit>("memNote");
    memNote->setFixedHeight(90);
    Members::LimitPlainText(memNote, 200);
    auto* help = send.make<QLabel>("lblHelp");
    help->setText(Members::SmsComposerHelp().join(QLatin1Char('\n')));
    help->setStyleSheet(QStringLiteral("color: #0000a0;"));
    send.row(QStringLiteral("短信内容："), memNote, help);
    FormBar foot = send.bar();
    foot.stretch();
    btnOK = foot.button("btnOK", QStringLiteral("发送(F5)"));
    btnExit = foot.button("btnExit", QStringLiteral("退出(Esc)"));

    // The member picker: its own search row on top of the paged grid that takes several rows.
    pnlHy = new QuickPicker(send.form());
    pnlHy->setObjectName(QStringLiteral("pnlHy"));
    pnlHy->setPaged(true);
    pnlHy->setMultiSelect(true);
    // hy_sn is not shown but must stay a column, because takePicked reads it from the picker's
    // grid.
    pnlHy->setSource(kPickSql, {},
                     {GridColumn::text("hy_bh", "会员编号", 80), GridColumn::text("hy_name", "会员姓名", 90),
                      GridColumn::text("hy_mobile", "手机", 110), GridColumn::text("hy_sr", "生日", 90),
                      GridColumn::text("hy_address", "地址", 160), GridColumn::hidden("hy_sn")},
                     {"hy_name", "hy_jm", "hy_sn", "hy_bh", "hy_mobile", "hy_address"});
    auto* findRow = new QWidget(pnlHy);
    auto* findBox = new QHBoxLayout(findRow);
    findBox->setContentsMargins(0, 0, 0, 0);
    findBox->addWidget(FormBuilder::captionOf(findRow, QStringLiteral("查找会员(F2)：")));
    edtFind = new QLineEdit(findRow);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    KeyFilter::Install(edtFind);
    findBox->addWidget(edtFind, 1);
    findBox->addWidget(FormBuilder::captionOf(findRow, QStringLiteral("按住[Shift]键可以多选")));
    // The cast relies on the picker's layout being a QVBoxLayout; index 0 puts the search row
    // above the grid.
    static_cast<QVBoxLayout*>(pnlHy->layout())->insertWidget(0, findRow);
    pnlHy->resize(620, 360);

    FormBuilder log = ui.page(pageControl, "TabSheet2", QStringLiteral("已发短信"));
    FormBar tools = log.bar();
    btnDele2 = tools.button("btnDele2", QStringLiteral("删除"));
    QPushButton* exit2 = tools.button("btnExit2", QStringLiteral("退出"));
    btnDeleAll = tools.button("btnDeleAll", QStringLiteral("删除全部"));
    btnExport = tools.button("btnExport", QStringLiteral("导出"));
    btnCs = tools.button("btnCs", QStringLiteral("短信参数"));
    btnResend = tools.button("btnResend", QStringLiteral("重发短信"));
    FormBar query = log.bar();
    tdate1 = log.make<QDateEdit>("tdate1");
    tdate2 = log.make<QDateEdit>("tdate2");
    btnPeriod = new PeriodButton(tdate1, tdate2, log.form());
    btnPeriod->setObjectName(QStringLiteral("btnPeriod"));
    query.pair(QStringLiteral("查询日期："), tdate1);
    query.pair(QStringLiteral("至"), tdate2);
    query.add(btnPeriod);
    tkey = log.make<QLineEdit>("tkey");
    tkey->setPlaceholderText(QStringLiteral("回车键开始查询"));
    KeyFilter::Install(tkey);
    query.pair(QStringLiteral("会员姓名/编号/简码/手机/单据号/短信内容："), tkey, 1);
    btnSearch1 = query.button("btnSearch1", QStringLiteral("查询(F2)"));
    cxGrid2 = log.make<DataGrid>("cxGrid2");
    log.add(cxGrid2, 1);
    cxGrid2->setColumns(
        {GridColumn::hidden("id"), GridColumn::text("gl_djh", "单据号", 125).count("记录数："),
         GridColumn::text("sms_rq", "发信日期", 150), GridColumn::text("hy_bh", "会员编号", 75),
         GridColumn::text("hy_name", "会员姓名", 75), GridColumn::text("hy_mobile", "手机", 110),
         GridColumn::text("hy_sr", "会员生日", 85), GridColumn::text("sms_note", "短信内容", 220),
         GridColumn::text("a_name", "操作员", 65)});
    m_log = new SqlRowModel(this);
    m_log->setGridMode(true);
    cxGrid2->setModel(m_log);

    Guarded::connect(dateSend, &QDateEdit::dateChanged, this, &TF_Sms::dateChanged);
    Guarded::connect(btnAdd, &QPushButton::clicked, this, &TF_Sms::btnAddClick);
    Guarded::connect(btnDele1, &QPushButton::clicked, this, &TF_Sms::btnDele1Click);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Sms::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_Sms::reject);
    Guarded::connect(exit2, &QPushButton::clicked, this, &TF_Sms::reject);
    // textEdited reports typing only, so the clear() in FormActivate starts no search.
    Guarded::connect(edtFind, &QLineEdit::textEdited, this, [this](const QString& t) { pnlHy->search(t); });
    Guarded::connect(pnlHy, &QuickPicker::pickedRows, this, &TF_Sms::takePicked);
    Guarded::connect(btnSearch1, &QPushButton::clicked, this, &TF_Sms::btnSearch1Click);
    Guarded::connect(tkey, &QLineEdit::returnPressed, this, &TF_Sms::btnSearch1Click);
    Guarded::connect(btnPeriod, &PeriodButton::chosen, this, &TF_Sms::btnSearch1Click);
    Guarded::connect(btnDele2, &QPushButton::clicked, this, &TF_Sms::btnDele2Click);
    Guarded::connect(btnDeleAll, &QPushButton::clicked, this, &TF_Sms::btnDeleAllClick);
    Guarded::connect(btnResend, &QPushButton::clicked, this, &TF_Sms::btnResendClick);
    Guarded::connect(btnExport, &QPushButton::clicked, this, &TF_Sms::btnExportClick);
    Guarded::connect(btnCs, &QPushButton::clicked, this, &TF_Sms::btnCsClick);
    // Searches anew each time the log page is opened, so messages just sent from the first page
    // show up if they match the search.
    Guarded::connect(pageControl, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1) btnSearch1Click();
    });
}

// Puts the window back to its start: first page, picker hidden, log period from the start of the
// month to today, empty search key and a new batch. The settings check comes last and only
// prompts; sendBatch does its own check before sending.
void TF_Sms::FormActivate() {
    pageControl->blockSignals(true);
    pageControl->setCurrentIndex(0);
    pageControl->blockSignals(false);
    pnlHy->hide();
    edtFind->clear();
    const QDate today = Comm::Clock::today();
    tdate1->setDate(Period::Of(Period::Preset::ThisMonth, today).from);
    tdate2->setDate(today);
    tkey->clear();
    startBatch();
    if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_smscs WHERE COALESCE(sms_user, '') <> '' AND "
                                       "COALESCE(sms_pwd, '') <> ''"))) {
        Prompt::Info(QStringLiteral("您还没有定义短信参数，\r\n\r\n要在发送短信之前定义短信参数！"));
        Modal::Show(*F_Sms_Cs());
    }
}

// The order matters: the number must be drawn before loadRecipients, which selects by it.
void TF_Sms::startBatch() {
    memNote->setPlainText(kGreeting);
    // m_number still names the previous batch here. An unblocked date change would run dateChanged
    // and renumber that batch before the new number is drawn.
    dateSend->blockSignals(true);
    dateSend->setDate(Comm::Clock::today());
    dateSend->blockSignals(false);
    m_number = Comm::NextDocNo(kLogTable, kNumberField, kKind);
    lblDjh->setText(m_number);
    loadRecipients();
}

QString TF_Sms::batchNumber() const { return m_number; }

void TF_Sms::loadRecipients() {
    m_recipients->setQuery(kRecipientsSql, {m_number, Comm::adminName});
    m_recipients->open();
}

// The stored rows move to a number for the new date. The window takes over the returned number
// only after the call has come back, then reloads, since the old number no longer finds the rows.
void TF_Sms::dateChanged() {
    const QString date = dateSend->date().toString(kDay);
    const QString number = Comm::RenumberSmsBatch(m_number, date);
    m_number = number;
    lblDjh->setText(number);
    loadRecipients();
}

void TF_Sms::btnAddClick() {
    // Over the recipient grid, below its header, so the date and number stay in sight.
    const QRect area = cxGrid1->geometry();
    // The picker is at most 640 wide and at least 220 high. A grid of 880 by 300 gives 640 by 360;
    // one of 600 by 100 gives 540 by 220.
    pnlHy->setGeometry(area.left() + 40, area.top() + 24, std::min(640, area.width() - 60),
                       std::max(220, area.height() + 60));
    pnlHy->search(edtFind->text());
    edtFind->setFocus();
}

// Receives row indexes of the picker's grid and stores the members at once under the current
// number; nothing waits in memory for the send.
void TF_Sms::takePicked(const std::vector<int>& rows) {
    if (rows.empty()) {
        Prompt::Info(QStringLiteral("请选择会员！"));
        return;
    }
    std::vector<std::pair<QString, QString>> members;  // number, mobile
    for (int row : rows)
        members.emplace_back(pnlHy->grid->value(row, QStringLiteral("hy_sn")).toString(),
                             pnlHy->grid->value(row, QStringLiteral("hy_mobile")).toString());
    // Passes the members on by hy_sn, whatever order they were clicked in. The comparison is by
    // text, so "10" comes before "9".
    std::sort(members.begin(), members.end());
    Comm::AddSmsRecipients(m_number, members);
    loadRecipients();
}

void TF_Sms::btnDele1Click() {
    const int row = cxGrid1->currentRow();
    if (row < 0 || m_recipients->rowCount() == 0) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除当前选中的会员吗！"))) return;
    Comm::DeleteSmsRecipient(cxGrid1->value(row, "id").toLongLong());
    loadRecipients();
}

void TF_Sms::btnOKClick() { sendBatch(); }

// Returns false when a check stops the batch, which reject uses to keep the window open. The three
// checks run before SaveSmsBatch, so a stopped batch stays as it was, with its text still in the
// box.
bool TF_Sms::sendBatch() {
    const int recipients = m_recipients->totalRowCount();
    if (recipients == 0) {
        Prompt::Info(QStringLiteral("单据中会员信息，不能保存！"));
        return false;
    }
    const QString text = memNote->toPlainText().trimmed();
    // The greeting alone counts as no message; a single character added to it is enough to pass.
    if (text.isEmpty() || text == kGreeting) {
        Prompt::Info(QStringLiteral("请输入短信内容！"));
        memNote->setFocus();
        return false;
    }
    if (Comm::smsUser.isEmpty() || Comm::smsPwd.isEmpty()) {
        Prompt::Info(QStringLiteral("您还没有定义短信参数，\r\n\r\n请在“已发短信”界面定义短信参数！"));
        return false;
    }
    // Saving may return another number. It has to be stored and the rows reloaded under it before
    // they are read for sending.
    m_number = Comm::SaveSmsBatch(m_number, dateSend->date().toString(kDay), text, recipients);
    loadRecipients();
    const DBO::Rows rows = m_recipients->allRows();
    int unreached = 0;
    for (int i = 0; i < rows.count(); ++i) {
        // The template in `text` stays unchanged; each pass fills it with the values of row i and
        // then adds the signature.
        const QString message = Comm::SignedSms(Comm::FillSmsTemplate(text, Comm::MemberSmsValues(rows, i)));
        // A failed send is only counted and the loop goes on.
        if (!F_Sms_Send()->sendSms(message, rows.text(i, QStringLiteral("hy_mobile")))) ++unreached;
        // Recorded whether or not the send succeeded, and right after it, so an exception in a
        // later pass leaves the earlier members recorded.
        Comm::RecordSmsSent(rows.value(i, QStringLiteral("id")).toLongLong(), Comm::Clock::nowText(),
                            message);
    }
    // With 5 recipients and 2 failed sends the second text reports 5 recorded and 2 not sent.
    if (unreached == 0)
        Prompt::Info(QStringLiteral("短信发送成功，共") + QString::number(recipients) +
                     QStringLiteral("个会员"));
    else
        Prompt::Info(QStringLiteral("短信已记录，共") + QString::number(recipients) +
                     QStringLiteral("个会员，其中") + QString::number(unreached) +
                     QStringLiteral("个会员的短信未能发出！"));
    // A new batch starts and true is returned even if some or all sends failed, because the
    // messages are on record and can be resent from the log page.
    startBatch();
    return true;
}

// Lists the messages of the period from all operators, unlike the recipient grid. The added time
// makes the end day count in full; a start date after the end date finds nothing.
void TF_Sms::btnSearch1Click() {
    DBO::Params params{tdate1->date().toString(kDay),
                       tdate2->date().toString(kDay) + QStringLiteral(" 23:59:59")};
    QString sql = QStringLiteral(
        "SELECT s.id, s.gl_djh, s.sms_rq, s.hy_sn, m.hy_bh, m.hy_name, s.hy_mobile, m.hy_sr, s.sms_note, "
        "s.a_name "
        "FROM jxc_smshy s LEFT JOIN jxc_hyxx m ON m.hy_sn = s.hy_sn WHERE s.sms_rq >= ? AND s.sms_rq <= ?");
    // An empty key adds no condition, so the period alone decides.
    const QString key = Comm::SanitizeInput(tkey->text().trimmed());
    if (!key.isEmpty())
        sql += QStringLiteral(" AND ") +
               DBO::Dialect::ContainsAnyCI(
                   {QStringLiteral("COALESCE(s.gl_djh, '')"), QStringLiteral("COALESCE(s.sms_note, '')"),
                    QStringLiteral("COALESCE(s.hy_sn, '')"), QStringLiteral("COALESCE(m.hy_jm, '')"),
                    QStringLiteral("COALESCE(m.hy_name, '')"), QStringLiteral("COALESCE(m.hy_bh, '')")},
                   {key}, params);
    m_log->setQuery(sql + QStringLiteral(" ORDER BY s.gl_djh DESC, s.hy_sn, s.id"), params);
    m_log->open();
}

void TF_Sms::btnDele2Click() {
    const int row = cxGrid2->currentRow();
    if (row < 0) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除选中的信息吗！"))) return;
    const QString number = cxGrid2->value(row, QStringLiteral("gl_djh")).toString();
    Comm::DeleteSmsLogRow(cxGrid2->value(row, "id").toLongLong(), number);
    btnSearch1Click();
}

// The row check looks at the current search result, but the deletion takes no condition and is not
// limited to the rows shown.
void TF_Sms::btnDeleAllClick() {
    if (m_log->rowCount() == 0) return;
    if (!Prompt::Ask(QStringLiteral("您的操作将删除全部短信信息！确认吗？"))) return;
    Comm::DeleteAllSms();
    btnSearch1Click();
    // Recipients of the batch in progress live in the same table, so the first page has to be read
    // again too.
    loadRecipients();
}

// Sends the logged text again as it was stored, with no template or signature step.
void TF_Sms::btnResendClick() {
    const int row = cxGrid2->currentRow();
    if (row < 0) return;
    if (!Prompt::Ask(QStringLiteral("您的操作将重新发送会员：‘") + cxGrid2->value(row, "hy_name").toString() +
                     QStringLiteral("’短信信息，确认吗？")))
        return;
    // Read again by id, because the grid has no hy_sn column and the row may have been deleted
    // since the search; in that case nothing is sent.
    const DBO::Rows stored =
        DBO::OpenSelectSql(QStringLiteral("SELECT hy_sn, hy_mobile, sms_note FROM jxc_smshy WHERE id = ?"),
                           {cxGrid2->value(row, "id")});
    if (stored.isEmpty()) return;
    const QString mobile = stored.text(0, QStringLiteral("hy_mobile"));
    const QString text = stored.text(0, QStringLiteral("sms_note"));
    const bool reached = F_Sms_Send()->sendSms(text, mobile);
    // Logged in either case; `reached` only decides which text the user sees.
    Comm::LogMemberSms(stored.text(0, QStringLiteral("hy_sn")), mobile, text, Comm::Clock::nowText());
    btnSearch1Click();
    Prompt::Info(reached ? QStringLiteral("短信发送成功！") : QStringLiteral("短信已记录，但未能发出！"));
}

void TF_Sms::btnExportClick() {
    if (m_log->rowCount() == 0) return;
    ExportGridToXlsx(*cxGrid2);
}

void TF_Sms::btnCsClick() { Modal::Show(*F_Sms_Cs()); }

// An open picker gets the key first. Otherwise a key meant to take the picked members would send
// the batch. On the log page the key does nothing more.
void TF_Sms::onSaveKey() {
    if (pnlHy->handleSave()) return;
    if (pageControl->currentIndex() == 0) btnOK->click();
}

// With the picker open the key returns to its search box and selects the text, so typing replaces
// the old key. Otherwise it presses the button of the current page: add members or search.
void TF_Sms::onQueryKey() {
    if (!pnlHy->isHidden()) {
        edtFind->setFocus();
        edtFind->selectAll();
        return;
    }
    if (pageControl->currentIndex() == 0)
        btnAdd->click();
    else
        btnSearch1->click();
}

// Escape goes to the picker first, so closing it does not also close the window.
void TF_Sms::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && pnlHy->handleExit()) return;
    FormBase::keyPressEvent(event);
}

// Asks only if the batch has recipients; a typed message without recipients is dropped without a
// question. Yes sends the batch and does not merely save it, and the window stays open if
// sendBatch stops at a check.
void TF_Sms::reject() {
    if (m_recipients->rowCount() > 0) {
        switch (Prompt::AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
            case Prompt::Answer::Yes:
                if (!sendBatch()) return;
                break;
            case Prompt::Answer::No:
                // The recipients are already stored, so closing without sending has to remove
                // them. The reload then brings the grid in line, as its row count decides whether
                // the next close asks again.
                Comm::DiscardSmsBatch(m_number);
                loadRecipients();
                break;
            case Prompt::Answer::Cancel:
                return;
        }
    }
    FormBase::reject();
}

TF_Sms* F_Sms() { return Kept<TF_Sms>::get(); }

#include "moc_Sms.cpp"
