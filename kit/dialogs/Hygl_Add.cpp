/*
 * Issues member cards, one at a time or as a numbered run. The constructor builds both pages and
 * the referrer picker once, and FormActivate puts the fields back to their defaults for an
 * opening. Both save paths check the fields, gather them into a request, collect the money through
 * the TF_Hygl_Sf window and only then let the core write the cards; receipts follow the writing.
 * Count-card lines wait in the operator's scratch table, which is cleared on activation and again
 * in done(). `m_updating` keeps the points check quiet while code rather than the user fills the
 * fields.
 */
#include "kit/dialogs/Hygl_Add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/members/CommMembers.h"
#include "core/members/MemberIssue.h"
#include "core/members/MemberSms.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Hycs_Add.h"
#include "kit/dialogs/Hycs_Modi.h"
#include "kit/dialogs/Hygl_Sf.h"
#include "kit/dialogs/MemberForm.h"
#include "kit/dialogs/MemberPhoto.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// Dates go into the card requests and the message as text of this form, with month and day padded
// to two digits.
const QString kDay = QStringLiteral("yyyy-MM-dd");
// Shown by pointsCheck when no level band covers the points.
const QString kLevelText = QStringLiteral("会员卡级别设置有误，会员卡升级没有成功！");

// A whole-number field: only digits (and a leading minus where asked) can be typed, so what reaches
// the handler always converts.
QLineEdit* wholeField(FormBuilder& ui, const char* name, int digits, bool negative) {
    // With 6 digits and a minus allowed the pattern is "-?\d{0,6}". It also accepts an empty field
    // and a lone "-", so btnStartClick has to deal with those two itself.
    auto* e = ui.make<QLineEdit>(name);
    const QString pattern =
        (negative ? QStringLiteral("-?") : QString()) + QStringLiteral("\\d{0,%1}").arg(digits);
    // The validator is a child of the field and is deleted along with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    return e;
}

}  // namespace

TF_Hygl_Add::TF_Hygl_Add(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hygl_Add"));
    setWindowTitle(QStringLiteral("增加会员信息"));
    FormBuilder ui(this);
    pageControl = ui.tabs("pageControl");
    FormBuilder single = ui.page(pageControl, "TabSheet1", QStringLiteral("添加一个新会员"));
    buildSingle(single);
    FormBuilder batch = ui.page(pageControl, "TabSheet2", QStringLiteral("批量添加会员(批量发卡)"));
    buildBatch(batch);
    ui.fixedSize();

    // The referrer picker lies over the dialog while it is open.
    pnlJsr = new QuickPicker(this);
    pnlJsr->setObjectName(QStringLiteral("pnlJsr"));
    pnlJsr->btnExit->setText(QStringLiteral("取消(Esc)"));
    pnlJsr->setPaged(true);
    // hy_sn is a hidden column but has to stay in the list, because takeReferrer reads it from the
    // picked row.
    pnlJsr->setSource(
        QStringLiteral(
            "SELECT m.hy_sn, m.hy_bh, m.hy_name, l.hl_name, y.hh_name, m.hy_mobile, m.hy_jf, m.hy_jm "
            "FROM jxc_hyxx m LEFT JOIN jxc_hyfl l ON l.hl_sn = m.hl_sn LEFT JOIN jxc_hyyh y ON "
            "y.hh_sn = m.hh_sn ORDER BY m.hy_sn"),
        {},
        {GridColumn::text("hy_bh", "会员卡号", 100), GridColumn::text("hy_name", "会员姓名", 90),
         GridColumn::text("hl_name", "会员等级", 80), GridColumn::text("hh_name", "优惠方式", 80),
         GridColumn::text("hy_mobile", "联系电话", 100), GridColumn::number("hy_jf", "会员积分", "0.##", 70),
         GridColumn::hidden("hy_sn"), GridColumn::hidden("hy_jm")},
        {QStringLiteral("hy_bh"), QStringLiteral("hy_name"), QStringLiteral("hy_sn"),
         QStringLiteral("hy_jm")});
    auto* findRow = new QWidget(pnlJsr);
    FormBuilder find(findRow);
    find.margins(0);
    edtJsrFind = find.make<QLineEdit>("edtJsrFind");
    find.row(QStringLiteral("输入会员卡号或姓名："), edtJsrFind);
    // Index 0 puts the find row above everything else in the picker. The cast is unchecked and
    // relies on the picker having a QVBoxLayout.
    static_cast<QVBoxLayout*>(pnlJsr->layout())->insertWidget(0, findRow);
    // textEdited fires for typing but not for clear() or setText(), so emptying the field in
    // FormActivate starts no search.
    Guarded::connect(edtJsrFind, &QLineEdit::textEdited, this,
                     [this](const QString& t) { pnlJsr->search(t); });
    Guarded::connect(pnlJsr, &QuickPicker::picked, this, &TF_Hygl_Add::takeReferrer);
}

// Builds the single-card page. MemberForm comes first because the label page and the count-card
// page are added to its pageDetail tabs.
void TF_Hygl_Add::buildSingle(FormBuilder& ui) {
    form = new MemberForm(ui, this, true);

    FormBuilder labels = ui.page(form->pageDetail, "TabLabels", QStringLiteral("自定义字段"));
    FormGrid l = labels.grid(3);
    // Field i belongs to caption row 100001 + i of jxc_hyzdy, the mapping readCaptions and
    // btnZdySaveClick share; the object names count from edtLabel1 to edtLabel6.
    for (int i = 0; i < 6; ++i) {
        edtLabel[i] =
            MemberForm::text(ui, QStringLiteral("edtLabel%1").arg(i + 1).toLatin1().constData(), 16);
        l.pair(QStringLiteral("自定义%1：").arg(i + 1), edtLabel[i]);
    }
    FormBar save = labels.bar();
    btnZdySave = save.button("btnZdySave", QStringLiteral("保存"));
    auto* hint = labels.make<QLabel>("lblZdyHint");
    hint->setText(
        QStringLiteral("自定义字段的标题长度推荐使用4个汉字。本系统提供了6个自定义字段，\n"
                       "用户可以根据需要自己定义字段的标题，设置完成后点击“保存”按钮即可。\n"
                       "保存成功后会员的基本信息和和打印出的报表都将会自动的改变。"));
    labels.add(hint);
    labels.stretch();

    FormBuilder lines = ui.page(form->pageDetail, "TabLines", QStringLiteral("计次卡操作"));
    FormBar bar = lines.bar();
    btnCsAdd = bar.button("btnCsAdd", QStringLiteral("增加"));
    btnCsModi = bar.button("btnCsModi", QStringLiteral("修改"));
    btnCsDele = bar.button("btnCsDele", QStringLiteral("删除"));
    gridHycs = lines.make<DataGrid>("gridHycs");
    lines.add(gridHycs, 1);
    gridHycs->setColumns(CountCardScratch::Columns());
    // One model serves the dialog for its whole life: reloadLines fills it and done() closes it.
    m_lines = new SqlRowModel(this);
    gridHycs->setModel(m_lines);

    form->addTips(ui);

    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));

    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Add::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_Hygl_Add::btnExitClick);
    Guarded::connect(btnZdySave, &QPushButton::clicked, this, &TF_Hygl_Add::btnZdySaveClick);
    Guarded::connect(btnCsAdd, &QPushButton::clicked, this, &TF_Hygl_Add::btnCsAddClick);
    Guarded::connect(btnCsModi, &QPushButton::clicked, this, &TF_Hygl_Add::btnCsModiClick);
    Guarded::connect(btnCsDele, &QPushButton::clicked, this, &TF_Hygl_Add::btnCsDeleClick);
    Guarded::connect(form->btnJsr, &QPushButton::clicked, this, &TF_Hygl_Add::btnJsrClick);
    // A change of the points made by code can raise this signal too, which is why pointsCheck
    // looks at `m_updating` first.
    Guarded::connect(form->edtJf, &NumberEdit::valueChanged, this, [this] { pointsCheck(); });
    // Only switching the automatic level on needs a check; switching it off leaves the chosen
    // level as it is.
    Guarded::connect(form->chkSj, &QCheckBox::toggled, this, [this](bool on) {
        if (on) pointsCheck();
    });
}

// Builds the batch page. Its fields are separate from those of the single page, and btnStartClick
// reads them alone.
void TF_Hygl_Add::buildBatch(FormBuilder& ui) {
    FormGrid g = ui.grid(2);
    edtQz = MemberForm::text(ui, "edtQz", 8);
    g.pair(QStringLiteral("卡号前缀："), edtQz);
    edtHz = MemberForm::text(ui, "edtHz", 8);
    // Sixteen digits stay well inside the 64-bit integer that btnStartClick converts them to; the
    // six of the count below likewise fit an int.
    g.pair(QStringLiteral("卡号后缀："), edtHz);
    edtJs = wholeField(ui, "edtJs", 16, false);
    g.pair(QStringLiteral("卡号基数："), edtJs);
    edtSl = wholeField(ui, "edtSl", 6, true);
    g.pair(QStringLiteral("会员卡数量："), edtSl);
    edtPwd3 = MemberForm::password(ui, "edtPwd3");
    g.pair(QStringLiteral("会员密码："), edtPwd3);
    edtPwd4 = MemberForm::password(ui, "edtPwd4");
    g.pair(QStringLiteral("确认密码："), edtPwd4);
    comHyfl2 = ui.make<QComboBox>("comHyfl2");
    g.pair(QStringLiteral("会员等级："), comHyfl2);
    comYhfs2 = ui.make<QComboBox>("comYhfs2");
    g.pair(QStringLiteral("优惠方式："), comYhfs2);
    edtZhje2 = ui.make<NumberEdit>("edtZhje2");
    edtZhje2->setMaxLength(7);
    g.pair(QStringLiteral("储值金额："), edtZhje2);
    edtJf2 = wholeField(ui, "edtJf2", 8, true);
    g.pair(QStringLiteral("会员积分："), edtJf2);
    dateJr2 = MemberForm::date(ui, "dateJr2");
    g.pair(QStringLiteral("加入日期："), dateJr2);
    dateDq2 = MemberForm::date(ui, "dateDq2");
    g.pair(QStringLiteral("失效日期："), dateDq2);
    chkStatus2 = MemberForm::tick(ui, "chkStatus2", QStringLiteral("启用该会员卡"));
    g.pair(QStringLiteral("会员状态："), chkStatus2);
    FormBar ticks = g.bar(1);
    chkQx2 = ticks.add(MemberForm::tick(ui, "chkQx2", QStringLiteral("该会员有失效日期")));
    chkSj2 = ticks.add(MemberForm::tick(ui, "chkSj2", QStringLiteral("该会员卡按积分自动升级")));
    FormBar bar = ui.bar();
    bar.stretch();
    btnStart = bar.button("btnStart", QStringLiteral("开始添加"));
    btnExit2 = bar.button("btnExit2", QStringLiteral("退出"));
    auto* help = ui.make<QLabel>("lblBatchHelp");
    help->setText(QStringLiteral(
        "说明：\n该功能用于向软件中批量添加会员信息。也就是常说的“批量发卡”功能。\n"
        "卡号基数是您的起始卡号，会员卡数量是您要添加的会员卡的数量，注意不要添加已存在的卡号。\n"
        "比如卡号前缀设置为“HY00”，后缀设置为“Vip”，卡号基数设置为2，会员卡数量设置为10，那么点击“开始\n"
        "添加”按钮之后，会自动在软件中加入10个会员。会员卡号会是：HY002Vip、HY003Vip、HY004Vip...."
        "HY0010Vip、\n"
        "HY0011Vip。\n使用时请掌握这一规则。"));
    ui.add(help);
    ui.stretch();
    Guarded::connect(btnStart, &QPushButton::clicked, this, &TF_Hygl_Add::btnStartClick);
    Guarded::connect(btnExit2, &QPushButton::clicked, this, &TF_Hygl_Add::btnExitClick);
    // The expiry date can be edited only while its box is ticked. FormActivate still disables the
    // date itself, since toggled is not emitted when an unticked box is unticked again.
    Guarded::connect(chkQx2, &QCheckBox::toggled, dateDq2, &QWidget::setEnabled);
}

// Resets the dialog for a new opening. The same instance is used again, so a field left out here
// would show what the previous opening left in it.
void TF_Hygl_Add::FormActivate() {
    // Raised until the defaults are in: setting the points to 0 or ticking the automatic level
    // would otherwise run pointsCheck, which may show a message and move the focus.
    m_updating = true;
    m_batchAdded = false;
    pageControl->setCurrentIndex(0);
    form->pageDetail->setCurrentIndex(0);
    m_referrer.clear();
    pnlJsr->hide();
    edtJsrFind->clear();
    for (QLineEdit* e : {form->edtBh, form->edtName, form->edtPwd, form->edtPwd2, form->edtTele,
                         form->edtMobile, form->edtNote, form->edtJsr, edtQz, edtHz, edtJs, edtPwd3, edtPwd4})
        e->clear();
    for (QLineEdit* e : form->edtZdy) e->clear();
    // The level lists are read again on activation, so levels added since the last opening appear.
    // The first entry is chosen, or none (-1) when the table is empty.
    for (QComboBox* box : {form->comHyfl, comHyfl2}) {
        Comm::FillKeyedCombo(box, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"),
                             QStringLiteral("hl_sn"), QStringLiteral("id"), QString());
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    }
    for (QComboBox* box : {form->comYhfs, comYhfs2}) {
        Comm::FillKeyedCombo(box, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"),
                             QStringLiteral("hh_sn"), QStringLiteral("id"), QString());
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    }
    const QDate today = Comm::Clock::today();
    form->edtJf->setValue(0);
    form->edtZhje->setValue(0);
    edtZhje2->setValue(0);
    form->chkStatus->setChecked(true);
    chkStatus2->setChecked(true);
    form->chkSj->setChecked(true);
    chkSj2->setChecked(true);
    for (QCheckBox* c : {form->chkQx, chkQx2}) c->setChecked(false);
    for (QDateEdit* d : {form->dateDq, dateDq2}) {
        // Expiry is proposed twelve months ahead but stays disabled, because the boxes that switch
        // it on have just been unticked.
        d->setDate(today.addMonths(12));
        d->setEnabled(false);
    }
    // 360 months back proposes a birthday thirty years ago.
    form->dateSr->setDate(today.addMonths(-360));
    form->dateJr->setDate(today);
    dateJr2->setDate(today);
    form->comSex->setCurrentIndex(0);
    edtSl->setText(QStringLiteral("1"));
    edtJf2->setText(QStringLiteral("0"));
    readCaptions();
    // Lines left over in the operator's scratch table must go before the reload, or they would be
    // listed, charged and treated as belonging to the new card.
    CountCardScratch::Clear();
    reloadLines();
    form->photo->reset({});
    m_updating = false;
    Comm::ApplyAmountFormat(form->edtZhje);
    Comm::ApplyAmountFormat(edtZhje2);
    form->edtBh->setFocus();
}

// Puts the stored captions both in front of the member fields and into the boxes where they are
// edited. The colon is added for the labels only, so that saving the boxes does not write it into
// the table.
void TF_Hygl_Add::readCaptions() {
    const DBO::Rows rows = DBO::OpenSelectSql(QStringLiteral("SELECT hz_sn, hz_name FROM jxc_hyzdy"));
    for (int i = 0; i < rows.count(); ++i) {
        // hz_sn 100003 gives index 2, the third field. Text that is not a number converts to 0 and
        // lands far below zero, so the range test below drops it like any other row outside 100001
        // to 100006.
        const int index = rows.text(i, QStringLiteral("hz_sn")).toInt() - 100001;
        if (index < 0 || index >= 6) continue;
        const QString name = rows.text(i, QStringLiteral("hz_name"));
        form->lblZdy[index]->setText(name.trimmed() + QStringLiteral("："));
        edtLabel[index]->setText(name.trimmed());
    }
}

void TF_Hygl_Add::reloadLines() { CountCardScratch::Load(m_lines); }

// Matches the level to the points while the automatic level is ticked. When no band is found, the
// message appears, the focus returns to the points and the chosen level stays unchanged.
void TF_Hygl_Add::pointsCheck() {
    if (m_updating || !form->chkSj->isChecked()) return;
    const QString band = Comm::LevelBandFor(form->edtJf->value());
    if (band.isEmpty()) {
        Prompt::Info(kLevelText);
        form->edtJf->setFocus();
        return;
    }
    m_updating = true;
    KeyedCombo::selectKey(form->comHyfl, band);
    m_updating = false;
}

// Saves the single card in a fixed order: checks, charge, issue, then the extras. Each early
// return leaves the dialog open with its fields intact, so the user can correct them and save
// again.
void TF_Hygl_Add::btnSaveClick() {
    // Takes over figures still being typed, so that the value() calls below read what the field
    // shows.
    form->edtJf->takeTyped();
    form->edtZhje->takeTyped();
    // The lambda returns nothing, which lets `return refuse(...)` show the message and leave the
    // handler in one statement.
    const auto refuse = [](const char* text) {
        Prompt::Info(QString::fromUtf8(text));
        return;
    };
    if (form->edtBh->text().trimmed().isEmpty()) return refuse("会员编号必须填写！");
    if (form->edtPwd->text().trimmed() != form->edtPwd2->text().trimmed())
        return refuse("两次密码输入不一致！");
    if (form->edtName->text().trimmed().isEmpty()) return refuse("会员名称必须填写！");
    const double stored = form->edtZhje->value();
    if (stored < 0) return refuse("储值金额不能为负数！");
    // The card number is looked up last, after the checks that need nothing but the fields.
    if (Comm::CardTaken(form->edtBh->text())) return Prompt::Info(Comm::kCardTakenText);

    Comm::NewMemberCard c;
    c.card = form->edtBh->text();
    c.name = form->edtName->text();
    c.password = form->edtPwd->text();
    c.level = KeyedCombo::currentKey(form->comHyfl);
    c.mode = KeyedCombo::currentKey(form->comYhfs);
    // The referrer travels as the hy_sn that takeReferrer stored, not as the name shown in the
    // field; it is empty when nobody was picked.
    c.referrer = m_referrer;
    c.birthday = form->dateSr->date().toString(kDay);
    c.joinDate = form->dateJr->date().toString(kDay);
    c.expiry = form->dateDq->date().toString(kDay);
    c.sex = form->comSex->currentText();
    c.tele = form->edtTele->text();
    c.mobile = form->edtMobile->text();
    c.note = form->edtNote->text();
    for (int i = 0; i < 6; ++i) c.custom[i] = form->edtZdy[i]->text();
    // The cast drops any fraction: 12.7 points become 12.
    c.points = static_cast<qint64>(form->edtJf->value());
    c.storedValue = stored;
    c.usable = form->chkStatus->isChecked();
    c.autoLevel = form->chkSj->isChecked();
    c.hasExpiry = form->chkQx->isChecked();

    // The money is taken before anything is written: a cancelled charge leaves no card behind. One
    // showing asks for the stored value and the count-card lines together.
    c.linesCharged = Comm::OperatorScratchLines().total;
    // A stored value of 100 with lines worth 50 makes 150 due. When both are 0 no window opens and
    // the tenders keep their initial values.
    const double due = Comm::NumText(stored + c.linesCharged).toDouble();
    Comm::MemberTenders tenders;
    TF_Hygl_Sf* charge = F_Hygl_Sf();
    if (due > 0) {
        // With argDocKind empty the charge window skips its own saveValue() and only collects the
        // tenders. IssueMemberCard returns the payment number, so recording the payment there as
        // well would book it twice.
        Comm::ArgGuard args{
            {Comm::argDocKind, QString()}, {Comm::argContext, QString()}, {Comm::argFlag, QString()}};
        args.clearOnExit(Comm::argMode);
        charge->setAmountDue(due);
        Modal::Show(*charge);
        if (Comm::argMode != QLatin1String("1")) return;
        // The window object outlives its closing, so its fields can still be read here.
        tenders = charge->tenders();
    }
    Comm::CardIssued issued;
    try {
        issued = Comm::IssueMemberCard(c, tenders);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        return;
    }
    // After the commit: a picture or a message that fails costs only itself.
    form->photo->store(issued.hySn);
    Comm::argCaller = QStringLiteral("ok");
    // Message and receipt go with an opening stored value. A card charged for count-card lines
    // alone gets neither.
    if (stored > 0) {
        // The card is already written, so a failing message is reported here and not passed on;
        // the receipt and accept() still follow.
        try {
            sendOpeningSms(issued.hySn);
        } catch (const std::exception& e) {
            Guarded::report(e);
        }
        if (charge->chkPrint->isChecked()) charge->prinXf(issued.payment.number);
    }
    accept();
}

// Fills the message from the fields, which therefore must still hold the issued card's data. It
// sends nothing when such messages are switched off or no mobile number is left after sanitizing.
void TF_Hygl_Add::sendOpeningSms(const QString& hySn) {
    const QString mobile = Comm::SanitizeInputKeepMath(form->edtMobile->text());
    if (!Comm::settings.smsOnMemberMoves() || mobile.isEmpty()) return;
    const QString stored = Comm::NumText(form->edtZhje->value());
    const QString points = Comm::NumText(form->edtJf->value());
    const QString text = Comm::FillSmsTemplate(
        Comm::smsCznote,
        {{QStringLiteral("{hyname}"), Comm::SanitizeInputKeepMath(form->edtName->text().trimmed())},
         {QStringLiteral("{hybh}"), Comm::SanitizeInputKeepMath(form->edtBh->text().trimmed())},
         {QStringLiteral("{hysr}"), form->dateSr->date().toString(kDay)},
         {QStringLiteral("{czje}"), stored},
         {QStringLiteral("{czkje}"), stored},
         {QStringLiteral("{bcjf}"), points},
         {QStringLiteral("{zjf}"), points}});
    Comm::SendMemberSms(hySn, mobile, Comm::SignedSms(text));
}

// Issues the numbered run, in the same order as the single save: checks, charge, issue, receipts.
void TF_Hygl_Add::btnStartClick() {
    const auto refuse = [](const char* text) { Prompt::Info(QString::fromUtf8(text)); };
    edtZhje2->takeTyped();
    if (edtQz->text().trimmed().isEmpty()) return refuse("卡号前缀必须填写！");
    if (edtHz->text().trimmed().isEmpty()) return refuse("卡号后缀必须填写！");
    if (edtJs->text().trimmed().isEmpty()) return refuse("卡号基数必须填写！");
    if (edtSl->text().trimmed().isEmpty()) return refuse("卡数量必须填写！");
    // This also catches a lone "-", which converts to 0.
    if (edtSl->text().toInt() <= 0) return refuse("卡数量必须大于0！");
    if (edtZhje2->value() < 0) return refuse("储值金额不能为负数！");
    // A lone "-" would silently convert to 0 points, so it is refused like an empty field.
    if (edtJf2->text().trimmed().isEmpty() || edtJf2->text() == QLatin1String("-"))
        return refuse("会员积分必须填写！");
    if (edtPwd3->text().trimmed() != edtPwd4->text().trimmed()) return refuse("两次密码输入不一致！");

    Comm::BatchCards b;
    b.prefix = edtQz->text();
    b.suffix = edtHz->text();
    // The conversion drops leading zeros: 002 becomes 2. Zeros wanted in the card number belong in
    // the prefix, like the HY00 of the help text.
    b.base = edtJs->text().toLongLong();
    b.count = edtSl->text().toInt();
    b.password = edtPwd3->text();
    b.level = KeyedCombo::currentKey(comHyfl2);
    b.mode = KeyedCombo::currentKey(comYhfs2);
    b.joinDate = dateJr2->date().toString(kDay);
    b.expiry = dateDq2->date().toString(kDay);
    b.points = edtJf2->text().toLongLong();
    b.storedValue = edtZhje2->value();
    b.usable = chkStatus2->isChecked();
    b.autoLevel = chkSj2->isChecked();
    b.hasExpiry = chkQx2->isChecked();

    // The charge window asks for what the cards that can be added are worth together.
    Comm::MemberTenders tenders;
    int charged = 0;
    if (b.storedValue > 0) {
        // With ten cards asked for and two numbers already taken, eight are charged: at 50 each,
        // 400 is due. When none can be added the window is skipped, and IssueBatch still runs and
        // supplies the summary.
        charged = Comm::NewBatchCards(b);
        if (charged > 0) {
            TF_Hygl_Sf* charge = F_Hygl_Sf();
            Comm::ArgGuard args{{Comm::argDocKind, QString()}, {Comm::argContext, QString()}};
            args.clearOnExit(Comm::argMode);
            // Rounded to the same decimals that the charge window's change() uses, so paying the
            // exact sum leaves a change of 0.
            charge->setAmountDue(Comm::RoundAmount(b.storedValue * charged, Comm::AmountDecimals()));
            Modal::Show(*charge);
            if (Comm::argMode != QLatin1String("1")) return;
            tenders = charge->tenders();
        }
    }
    Comm::BatchIssued r;
    try {
        r = Comm::IssueBatch(b, tenders, charged);
    } catch (const Comm::Refusal& e) {
        Prompt::Info(e.message());
        return;
    }
    // Set only after IssueBatch has returned, so a refused or cancelled batch does not make the
    // opener reload.
    m_batchAdded = true;
    // Each card's receipt when the charge window asked for them.
    if (charged > 0 && F_Hygl_Sf()->chkPrint->isChecked())
        for (const QString& number : r.numbers) F_Hygl_Sf()->prinXf(number);
    Prompt::Info(Comm::BatchSummary(r, QStringLiteral("\r\n\r\n")));
    accept();
}

// Writes the six captions in one transaction, committed after the last update, so a failure on the
// way skips the commit. A box left blank is passed over and keeps its stored caption, which
// readCaptions then puts back into the box.
void TF_Hygl_Add::btnZdySaveClick() {
    Comm::Transaction tx;
    for (int i = 0; i < 6; ++i) {
        const QString name = edtLabel[i]->text().trimmed();
        if (name.isEmpty()) continue;
        // This changes existing rows only; a caption whose hz_sn row is absent is not created.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyzdy SET hz_name = ? WHERE hz_sn = ?"),
                         {name, QString::number(100001 + i)});
    }
    tx.commit();
    readCaptions();
    Prompt::Info(QStringLiteral("更新成功！"));
}

void TF_Hygl_Add::btnCsAddClick() { CountCardScratch::Add(m_lines); }
void TF_Hygl_Add::btnCsModiClick() { CountCardScratch::Modify(gridHycs, m_lines); }
void TF_Hygl_Add::btnCsDeleClick() { CountCardScratch::Delete(gridHycs, m_lines); }

// Lays the picker over the tabs and searches at once with the text still in the find field, which
// FormActivate empties for a new opening.
void TF_Hygl_Add::btnJsrClick() {
    const QRect area = pageControl->geometry();
    // Tabs of 700 by 400 give a picker of 620 by 340; tabs of 600 by 280 give 560 by 240, where
    // the minimum height applies.
    pnlJsr->setGeometry(area.left() + 20, area.top() + 40, std::min(620, area.width() - 40),
                        std::max(240, area.height() - 60));
    pnlJsr->search(edtJsrFind->text());
    edtJsrFind->setFocus();
}

// Keeps the hy_sn for the card and shows only the name.
void TF_Hygl_Add::takeReferrer(int row) {
    m_referrer = pnlJsr->grid->value(row, QStringLiteral("hy_sn")).toString();
    form->edtJsr->setText(pnlJsr->grid->value(row, QStringLiteral("hy_name")).toString());
}

void TF_Hygl_Add::btnExitClick() { reject(); }

// The picker is offered the save key first; when it handles the key, no card is saved.
void TF_Hygl_Add::onSaveKey() {
    if (pnlJsr->handleSave()) return;
    btnSave->click();
}

// Escape goes to the picker first, so that closing an open picker does not also close the dialog.
void TF_Hygl_Add::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && pnlJsr->handleExit()) return;
    FormBase::keyPressEvent(event);
}

// Both accept() and reject() end here, so the clean-up covers saving and leaving alike. A save
// reaches it after IssueMemberCard, so the scratch lines still exist while the card is being
// issued.
void TF_Hygl_Add::done(int result) {
    pnlJsr->hide();
    CountCardScratch::Clear();
    m_lines->close();
    FormBase::done(result);
}

// Callers share one kept instance, which is why activation has to reset it.
TF_Hygl_Add* F_Hygl_Add() { return Kept<TF_Hygl_Add>::get(); }

#include "moc_Hygl_Add.cpp"
