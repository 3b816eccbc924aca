/*
 * Leads a new user through five setup steps on a stack of pages: way of use, company details,
 * clearing of data, master data and first stock. The constructor builds and connects the pages,
 * FormActivate resets the guide to step 1 and shows the windows that can be opened, and showStep
 * changes the page. Windows are opened through gateOf, so the guide applies the same rights as the
 * main window or the maintenance hub. Company details saved in step 2 are carried over the
 * clearing in step 3, which runs in one transaction.
 */
#include "mainwin/Guide.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "admin/Administration.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/schema/DComm.h"
#include "core/schema/Para.h"
#include "core/state/CommLoad.h"
#include "core/state/CommLog.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "kit/Kept.h"
#include "kit/MenuEntry.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "kit/dialogs/Login.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainMenu.h"
#include "mainwin/Xtwh.h"
#include "masterdata/MasterData.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/ProgramExit.h"
#include "platform/Prompt.h"
#include "purchasing/Purchasing.h"

TF_Guide* F_Guide() { return Kept<TF_Guide>::get(); }

namespace {

// Control and right are read as Latin-1, caption and function name as UTF-8, so Chinese text
// belongs in the latter two. A null `right` leaves the list of rights empty.
MenuEntry guideRow(const char* control, const char* caption, const char* function, const char* right,
                   const WindowName& windowClass) {
    MenuEntry e;
    e.control = QString::fromLatin1(control);
    e.caption = QString::fromUtf8(caption);
    e.functionName = QString::fromUtf8(function);
    if (right) e.rights = {QString::fromLatin1(right)};
    e.windowClass = windowClass;
    // The closure holds its own copy of the window name, so the entry can be copied and outlive
    // this call.
    e.window = [cls = e.windowClass] { return Openers::Window(cls); };
    return e;
}

// The gate of a window is the one of its button in the main window or the maintenance hub, when it
// has one there; the guide's own row otherwise.
MenuEntry gateOf(const MenuEntry& own) {
    // The main window is searched before the hub, and the first match wins. Rows without a window
    // or a control, and rows that refer to another through sameAs, are passed over.
    for (const MenuEntry& r : MainMenu::Table())
        if (r.windowClass == own.windowClass && r.window && r.sameAs.isEmpty() && !r.control.isEmpty())
            return r;
    for (const MenuEntry& r : TF_Xtwh::Rows())
        if (r.windowClass == own.windowClass) return r;
    return own;
}

// The gate of a window the guide reaches without opening it (the company details of the settings
// window, the backup of the backup window).
MenuEntry gateOfWindow(const WindowName& windowClass) {
    // Only the window class is filled in, because that is all gateOf compares. If neither table
    // lists the window, this bare entry itself comes back.
    MenuEntry own;
    own.windowClass = windowClass;
    return gateOf(own);
}

// Asks whether the window can be opened at all; whether the operator may open it is decided later
// through gateOf.
bool guideWindowBuilt(const MenuEntry& r) { return Openers::IsRegistered(r.windowClass); }

QLabel* guideBold(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QRadioButton* guideRadio(const char* name, const QString& text, QWidget* parent) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

QPushButton* guideButton(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a dialog are auto-default otherwise, and Enter in one of the edit fields would
    // press one of them.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The control name is also the button's object name, by which FormActivate finds it again, so the
// two must stay equal. The order here is the order on the page and should agree with the numbers
// in the captions.
const std::vector<MenuEntry>& TF_Guide::SetupRows() {
    static const std::vector<MenuEntry> rows = {
        guideRow("btnAdmin", "（1）设置操作员", "操作员设置", "qtcz:6", Administration::Names::TF_Admin),
        guideRow("btnGhs", "（2）设置供货商信息", "供货商管理", "qtcz:2", MasterData::Names::TF_Ghsgl),
        guideRow("btnKh", "（3）设置客户信息", "客户管理", nullptr, MasterData::Names::TF_Khgl),
        guideRow("btnCk", "（4）设置仓库信息", "仓库设置", "qtcz:5", MasterData::Names::TF_Ckgl),
        guideRow("btnUser", "（5）设置员工信息", "员工设置", "qtcz:4", MasterData::Names::TF_User),
        guideRow("btnGoods", "（6）设置商品信息", "商品管理", "qtcz:1", MasterData::Names::TF_Spxxgl),
        guideRow("btnXtcs", "（7）系统参数设置", "系统参数设置", "qtcz:12", Administration::Names::TF_Xtcs),
    };
    return rows;
}

// The order matters: entry 0 belongs to rSele51 and entry 1 to rSele52, and both FormActivate and
// btnNext5Click pick them by index. The captions are empty because the radio buttons carry their
// own text.
const std::vector<MenuEntry>& TF_Guide::FinishRows() {
    static const std::vector<MenuEntry> rows = {
        guideRow("rSele51", "", "期初建账", "qtcz:16", WindowNames::TF_Qcjz),
        guideRow("rSele52", "", "采购进货", "cggl:1", Purchasing::Names::TF_Cgjh),
    };
    return rows;
}

// The pages must be made in the order 1 to 5, since showStep finds step n at index n - 1 of the
// stack, and m_steps needs one label for each page.
TF_Guide::TF_Guide(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Guide"));
    setWindowTitle(QStringLiteral("使用向导"));
    auto* outer = new QHBoxLayout(this);
    auto* stepList = new QFrame(this);
    stepList->setObjectName(QStringLiteral("stepList"));
    stepList->setFrameShape(QFrame::StyledPanel);
    auto* stepLayout = new QVBoxLayout(stepList);
    for (const char* s : {"第一步：使用方式", "第二步：单位信息", "第三步：清理数据", "第四步：基本信息",
                          "第五步：建立库存"}) {
        m_steps.push_back(new QLabel(QString::fromUtf8(s), stepList));
        stepLayout->addWidget(m_steps.back());
    }
    stepLayout->addStretch();
    outer->addWidget(stepList);

    auto* right = new QVBoxLayout;
    m_title = guideBold(QString(), this);
    m_title->setObjectName(QStringLiteral("lTitle"));
    QFont tf = m_title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.4);
    m_title->setFont(tf);
    right->addWidget(m_title);
    panels = new QStackedWidget(this);
    right->addWidget(panels, 1);
    m_footnote = new QLabel(this);
    m_footnote->setObjectName(QStringLiteral("lFoot"));
    m_footnote->setWordWrap(true);
    right->addWidget(m_footnote);
    outer->addLayout(right, 1);

    // One page per step: its note and controls, then "上一步" and its own "next" button.
    const auto page = [this](int number, const QString& noteText, QPushButton*& next, const QString& nextText,
                             const char* nextName) {
        // The forward button is handed back through `next` and connected further down, as each
        // step has its own handler. The return value is the empty layout above the button bar, for
        // the caller to fill.
        auto* p = new QFrame(panels);
        p->setObjectName(QStringLiteral("RzPanel%1").arg(number));
        auto* v = new QVBoxLayout(p);
        if (!noteText.isEmpty()) v->addWidget(guideBold(noteText, p));
        auto* body = new QVBoxLayout;
        v->addLayout(body, 1);
        auto* bar = new QHBoxLayout;
        bar->addStretch();
        // Step 1 has nothing before it and so gets no back button. The handler captures `number`
        // by value because it runs long after this call has ended.
        if (number > 1) {
            auto* back = guideButton("btnBack", QStringLiteral("上一步"), p);
            bar->addWidget(back);
            Guarded::connect(back, &QPushButton::clicked, this, [this, number] { showStep(number - 1); });
        }
        next = guideButton(nextName, nextText, p);
        bar->addWidget(next);
        auto* cancel = guideButton("btnCancel", QStringLiteral("取消(Esc)"), p);
        bar->addWidget(cancel);
        Guarded::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
        // Each page has its own cancel button with the same object name; the member refers to the
        // one on step 1.
        if (number == 1) btnCancel = cancel;
        v->addLayout(bar);
        panels->addWidget(p);
        return body;
    };

    QVBoxLayout* b1 =
        page(1, QStringLiteral("注：第一步，选择使用方式"), btnOK1, QStringLiteral("确定"), "btnOK1");
    rData = guideRadio("rData", QStringLiteral("我要使用软件自带的数据来熟悉它的功能"), this);
    rUse = guideRadio("rUse", QStringLiteral("我要正式使用本系统，并进行系统初始化"), this);
    b1->addWidget(rData);
    b1->addWidget(rUse);
    b1->addStretch();

    QVBoxLayout* b2 = page(2, QStringLiteral("注：第二步，填写用户信息(用户可以不填写)！"), btnNext2,
                           QStringLiteral("下一步"), "btnNext2");
    auto* form = new QGridLayout;
    const auto field = [this, form](const char* name, const QString& caption, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(width);
        // The row is read once, before the label goes in. Adding the label raises the count, and a
        // second reading would put the edit field one row lower.
        const int row = form->rowCount();
        form->addWidget(new QLabel(caption, this), row, 0, Qt::AlignRight);
        form->addWidget(e, row, 1);
        return e;
    };
    tname = field("tname", QStringLiteral("公司全名："), 64);
    tjc = field("tjc", QStringLiteral("公司简称："), 32);
    ttele = field("ttele", QStringLiteral("联系电话："), 32);
    taddress = field("taddress", QStringLiteral("联系地址："), 128);
    b2->addLayout(form);
    b2->addStretch();

    QVBoxLayout* b3 = page(3, QStringLiteral("注：第三步，清除当前数据库中的数据！"), btnNext3,
                           QStringLiteral("下一步"), "btnNext3");
    b3->addWidget(guideBold(QStringLiteral("提醒："), this));
    lBackup =
        new QLabel(QStringLiteral("此操作是危险操作，将会删除数据库中您所选中项对应的数据信息。<br>"
                                  "建议您在清理数据库之前，先<a href=\"backup\">对数据库进行备份</a>操作。"),
                   this);
    lBackup->setObjectName(QStringLiteral("lBackup"));
    lBackup->setTextFormat(Qt::RichText);
    b3->addWidget(lBackup);
    rClear1 = guideRadio(
        "rClear1", QStringLiteral("我要清除所有数据，然后重新录入。仅保留admin用户，且密码设置为空。"), this);
    rClear2 = guideRadio("rClear2",
                         QStringLiteral("我准备保留商品基本信息(不包括库存信息)和操作员信息，其它的都清除。"),
                         this);
    rClear3 = guideRadio(
        "rClear3", QStringLiteral("我需要保留供货商、客户、操作员、员工、仓库信息和会员信息，其它的都清除。"),
        this);
    rClear4 = guideRadio("rClear4", QStringLiteral("跳出该步骤，不清除任何数据。"), this);
    for (QRadioButton* r : {rClear1, rClear2, rClear3, rClear4}) b3->addWidget(r);
    rClear1->setChecked(true);
    b3->addStretch();

    QVBoxLayout* b4 = page(4, QStringLiteral("注：第四步，设置基础数据(请根据按钮上面的数字序号进行设置)！"),
                           btnNext4, QStringLiteral("下一步"), "btnNext4");
    // The grid stays empty here; FormActivate places the buttons once it knows which windows
    // exist.
    m_setupGrid = new QGridLayout;
    for (const MenuEntry& r : SetupRows()) {
        auto* b = guideButton(r.control.toLatin1().constData(), r.caption, this);
        b->setMinimumSize(180, 36);
        // The row is copied into the handler, and its gate is looked up at the click rather than
        // while the guide is being built.
        Guarded::connect(b, &QPushButton::clicked, this, [entry = r] { OpenMenuEntry(gateOf(entry)); });
    }
    b4->addLayout(m_setupGrid);
    b4->addStretch();

    QVBoxLayout* b5 = page(5, QString(), btnNext5, QStringLiteral("完成"), "btnNext5");
    rSele51 = guideRadio("rSele51", QStringLiteral("我已经有商品存货，对这些商品建立期初库存。"), this);
    rSele52 = guideRadio("rSele52", QStringLiteral("我有新的采购业务，进行商品采购开单操作。"), this);
    rSele52->setChecked(true);
    b5->addWidget(rSele51);
    b5->addWidget(rSele52);
    b5->addStretch();
    resize(720, 400);

    // The guideRadio buttons of each step are exclusive among themselves only.
    for (const auto& group : std::vector<std::vector<QRadioButton*>>{
             {rData, rUse}, {rClear1, rClear2, rClear3, rClear4}, {rSele51, rSele52}}) {
        auto* g = new QButtonGroup(this);
        for (QRadioButton* r : group) g->addButton(r);
    }
    // Choosing rUse unchecks rData through their group, so this one signal covers both directions.
    // The caption tells whether the button closes the guide or goes on.
    Guarded::connect(rData, &QRadioButton::toggled, this, [this] {
        btnOK1->setText(rData->isChecked() ? QStringLiteral("确定") : QStringLiteral("下一步"));
    });
    Guarded::connect(btnOK1, &QPushButton::clicked, this, [this] { btnOK1Click(); });
    Guarded::connect(btnNext2, &QPushButton::clicked, this, [this] { btnNext2Click(); });
    Guarded::connect(btnNext3, &QPushButton::clicked, this, [this] { btnNext3Click(); });
    Guarded::connect(btnNext4, &QPushButton::clicked, this, [this] { showStep(5); });
    Guarded::connect(btnNext5, &QPushButton::clicked, this, [this] { btnNext5Click(); });
    // The link's target "backup" is only a marker and no address; the label reports the click and
    // the handler opens the backup settings if the gate allows it.
    Guarded::connect(lBackup, &QLabel::linkActivated, this, [] {
        if (MenuEntryAllowed(gateOfWindow(Administration::Names::TF_Backup)))
            Administration::ShowBackupSettings();
    });
}

void TF_Guide::FormActivate() {
    rData->setChecked(true);
    // No toggled signal comes when rData was checked already, so the caption is also set directly.
    btnOK1->setText(QStringLiteral("确定"));
    m_title->setText(QStringLiteral("欢迎使用") + Para::makerShortName + QStringLiteral("进销存管理系统"));
    m_footnote->setText(QStringLiteral("注：本向导适用于刚接触") + Para::makerShortName +
                        QStringLiteral("软件的用户。目的在于为用户展现软件的设置及使用顺序。"));
    // Windows built later join without a change here; until then their buttons stay away and the
    // others close up in their order.
    int placed = 0;
    for (const MenuEntry& r : SetupRows()) {
        // Relies on a button with this object name having been made in the constructor for every
        // row; the result is used without a null check.
        auto* b = findChild<QPushButton*>(r.control);
        // Every button leaves the grid before it is placed anew, so a repeated activation does not
        // leave it in two cells. On the first run it is not in the grid yet and the call does
        // nothing.
        m_setupGrid->removeWidget(b);
        b->setVisible(guideWindowBuilt(r));
        // isHidden tells whether the button itself was hidden. isVisible would also be false
        // merely because the page of step 4 is not on show.
        if (b->isHidden()) continue;
        // Fills two columns row by row: the buttons placed as 0, 1 and 2 go to (0,0), (0,1) and
        // (1,0). A hidden button does not count, so the next one takes its cell.
        m_setupGrid->addWidget(b, placed / 2, placed % 2);
        ++placed;
    }
    const std::vector<MenuEntry>& finish = FinishRows();
    rSele51->setEnabled(guideWindowBuilt(finish[0]));
    rSele52->setEnabled(guideWindowBuilt(finish[1]));
    // Moves the choice off a disabled button when the other one can be used. With both disabled
    // the choice stays, and btnNext5Click then just closes the guide.
    if (!rSele52->isEnabled() && rSele51->isEnabled()) rSele51->setChecked(true);
    showStep(1);
}

// Takes the step as 1 to 5, while the stack and the labels count from 0. The current step's label
// is made bold and enabled, the others plain and grey.
void TF_Guide::showStep(int step) {
    panels->setCurrentIndex(step - 1);
    for (int i = 0; i < static_cast<int>(m_steps.size()); ++i) {
        QFont f = m_steps[i]->font();
        f.setBold(i == step - 1);
        m_steps[i]->setFont(f);
        m_steps[i]->setEnabled(i == step - 1);
    }
}

// Derived from the stack, so there is no second counter to keep in agreement with the page.
int TF_Guide::step() const { return panels->currentIndex() + 1; }

// Reads the row with the lowest id, the same one btnNext2Click updates. Without a row the fields
// keep what they hold.
void TF_Guide::setCompanyVaue() {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT c_name, c_jc, c_tele, c_address FROM jxc_company ORDER BY id LIMIT 1"));
    if (r.isEmpty()) return;
    tname->setText(r.text(0, QStringLiteral("c_name")));
    tjc->setText(r.text(0, QStringLiteral("c_jc")));
    ttele->setText(r.text(0, QStringLiteral("c_tele")));
    taddress->setText(r.text(0, QStringLiteral("c_address")));
}

// Working with the supplied data needs no setup, so that choice closes the guide as accepted with
// nothing changed.
void TF_Guide::btnOK1Click() {
    if (rData->isChecked()) {
        accept();
        return;
    }
    showStep(2);
    // Loads the stored details each time step 1 is left this way, so text typed earlier in step 2
    // but not saved is replaced.
    setCompanyVaue();
}

void TF_Guide::btnNext2Click() {
    if (tname->text().trimmed().isEmpty()) return;
    // The company details are the settings window's: whoever may not open it goes on without
    // changing them.
    if (!MenuEntryAllowed(gateOfWindow(Administration::Names::TF_Xtcs))) {
        showStep(3);
        return;
    }
    // The values must follow the order of the question marks. In an empty table MIN(id) is null
    // and matches no row, so nothing is written.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_company SET c_name = ?, c_jc = ?, c_tele = ?, c_address = ? "
                                    "WHERE id = (SELECT MIN(id) FROM jxc_company)"),
                     {tname->text().trimmed(), tjc->text().trimmed(), ttele->text().trimmed(),
                      taddress->text().trimmed()});
    showStep(3);
}

// Leaving the data alone asks for a confirmation but not for the administrator. The clearing path
// runs in a fixed order: check the operator, confirm, clear, reload the parameters and, after a
// full clearing, log in again.
void TF_Guide::btnNext3Click() {
    if (rClear4->isChecked()) {
        if (Prompt::Ask(QStringLiteral("您确定不清除任何数据，准备进行下一步吗？"))) showStep(4);
        return;
    }
    // Every operator may follow the guide; clearing the database is the administrator's alone.
    if (!Comm::IsAdministrator()) {
        Prompt::Info(Comm::kAdminOnlyText);
        return;
    }
    // rClear4 has already returned above, so what is left after the first two is rClear3. Its
    // caption serves both the question and the log entry.
    const QRadioButton* chosen = rClear1->isChecked() ? rClear1 : rClear2->isChecked() ? rClear2 : rClear3;
    // Says what goes before it goes; the company details just entered in step 2 stay.
    if (!Prompt::Ask(chosen->text() + QStringLiteral("\r\n第二步填写的单位信息将保留。\r\n\r\n") +
                     QStringLiteral("您确定要进行数据清理操做吗？")))
        return;
    {
        // Read before anything is cleared, because the details are written back from this copy
        // afterwards.
        const DBO::Rows company = DBO::OpenSelectSql(
            QStringLiteral("SELECT c_name, c_jc, c_tele, c_address FROM jxc_company ORDER BY id LIMIT 1"));
        // Clearing, writing back the company details and the log entry share this transaction. The
        // commit is reached only after all of them have returned, so an exception on the way skips
        // it.
        Comm::Transaction tx;
        if (rClear1->isChecked())
            DComm::RebuildAllTables();
        else if (rClear2->isChecked())
            DComm::ClearBusinessDataAndStock();
        else
            DComm::ClearBusinessData();
        // The update needs a row to be there after the clearing, as it adds none itself. With no
        // row before the clearing there is nothing to restore.
        if (!company.isEmpty()) {
            const auto field = [&](const char* f) { return company.text(0, QString::fromLatin1(f)); };
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_company SET c_name = ?, c_jc = ?, c_tele = ?, c_address = ? "
                               "WHERE id = (SELECT MIN(id) FROM jxc_company)"),
                {field("c_name"), field("c_jc"), field("c_tele"), field("c_address")});
        }
        Comm::WriteLog(QStringLiteral("使用向导清理数据：") + chosen->text());
        tx.commit();
    }
    // Comes after the commit, so the parameters are loaded from the state the clearing has left.
    Comm::LoadSystemParameters();
    if (rClear1->isChecked()) {
        // The logged-in operator may be gone with the rebuilt operators.
        Prompt::Info(QStringLiteral("数据已清除，只保留admin用户且密码为空，请重新登录！"));
        ShowLoginAsAtStart();
        // The program may be asked to end during the login; the guide then closes as cancelled
        // instead of going on to step 4.
        if (ProgramExit::requested()) {
            reject();
            return;
        }
    }
    showStep(4);
}

// The chosen window is opened through its gate before the guide is accepted. The guide closes in
// either case, even when the window is not registered.
void TF_Guide::btnNext5Click() {
    const std::vector<MenuEntry>& finish = FinishRows();
    const MenuEntry& chosen = rSele51->isChecked() ? finish[0] : finish[1];
    if (guideWindowBuilt(chosen)) OpenMenuEntry(gateOf(chosen));
    accept();
}

#include "moc_Guide.cpp"
