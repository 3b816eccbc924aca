/*
 * Shows and saves the system settings held in the first row of four tables: jxc_company, jxc_xtcs,
 * jxc_poscs and jxc_email. The constructor builds three tabs, and flag(), choice() and digits()
 * register controls that map straight to one column in m_plain. fillControls() and writeValues()
 * walk that list and handle the remaining fields by name. FormActivate() has to load the rows
 * before a save, because saveValue() relies on the remembered switch states and mail code. A save
 * runs its checks, writes in one transaction and closes the window, after which btnOKClick()
 * reloads the system parameters.
 */
#include "admin/Xtcs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "admin/SendMail.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/members/CommMail.h"
#include "core/schema/DComm.h"
#include "core/state/CommLoad.h"
#include "core/state/CommLog.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "platform/AppPaths.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// Captions kept in char tables are UTF-8, so the Chinese text has to be decoded here;
// QLatin1String would garble it.
QString xtcsText(const char* text) { return QString::fromUtf8(text); }

// These names go into the SQL text itself, because a table name cannot be bound as a parameter.
// kPoscs is also the key by which fillControls() and writeValues() tell the two tables of m_plain
// apart.
const char* const kCompany = "jxc_company";
const char* const kXtcs = "jxc_xtcs";
const char* const kPoscs = "jxc_poscs";
const char* const kEmail = "jxc_email";

// The first row of a one-row settings table; an empty result when it has none.
DBO::Rows settingsRow(const char* table) {
    // The order and limit are the same as in rowIdOf(), so the row shown is the row that a save
    // updates.
    return DBO::OpenSelectSql(
        QStringLiteral("SELECT * FROM %1 ORDER BY id LIMIT 1").arg(QLatin1String(table)));
}

// The id of the row the window edits in place; a table left without its row gets one, so a save
// is never lost on an empty table.
int rowIdOf(const char* table) {
    const QString sql = QStringLiteral("SELECT id FROM %1 ORDER BY id LIMIT 1").arg(QLatin1String(table));
    if (!DBO::RowExists(sql))
        DBO::ExecSqlText(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QLatin1String(table)));
    // After an insert the same query finds the new row, as it is then the only one.
    return DBO::QueryInt(sql);
}

// Column = value pairs of one table, written as one UPDATE of its row. Column names come from this
// file only; every value is bound.
struct RowWrite {
    // columns and values grow in step: the first placeholder takes the first value, and so on.
    QStringList columns;
    DBO::Params values;
    void set(const char* column, const QVariant& value) {
        columns << QLatin1String(column) + QLatin1String(" = ?");
        values << value;
    }
    // Appends the row id after the column values to match the last placeholder. Setting c_name and
    // c_jc gives "UPDATE jxc_company SET c_name = ?, c_jc = ? WHERE id = ?" with three parameters.
    // It returns early without columns, since an empty SET list is not valid SQL.
    void apply(const char* table) const {
        if (columns.isEmpty()) return;
        DBO::Params params = values;
        params << rowIdOf(table);
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                             .arg(QLatin1String(table), columns.join(QLatin1String(", "))),
                         params);
    }
};

// Cuts after cleaning, so the width holds for the text that is stored, whatever the cleaning did
// to its length.
QString cleanText(const QLineEdit* e, int width) {
    return Comm::SanitizeInputKeepMath(e->text().trimmed()).left(width);
}

int flagOf(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

// The newest line still waiting for its goods receipt (or issue), described for the refusal.
struct Outstanding {
    // Yields at most one waiting line, the one with the highest id; the refusal reads docField and
    // g_sn from it.
    const char* sql;
    const char* docField;
    const char* stop;  // the refusal's head and tail
    const char* tail;
    // Completes the waiting lines by raising the quantity done to the line's full quantity.
    const char* mark;
    const char* close;  // the headers' "every line done" flag
};

// A line waits while jh_sl exceeds jh_rksl plus jh_qxsl: with 10 against 6 and 3 the sum is 9, so
// one is still open; with 6 and 4 the line is done. COALESCE counts a missing value as 0, since a
// comparison with NULL would drop the line from the result. The last statement applies the same
// test per document, and a header without lines passes it too.
const Outstanding kReceipts = {
    "SELECT j_sn, g_sn FROM jxc_jhsp WHERE jh_sl > COALESCE(jh_rksl, 0) + COALESCE(jh_qxsl, 0) "
    "ORDER BY id DESC LIMIT 1",
    "j_sn",
    "至少有一种商品没有完成入库，\r\n\r\n",
    "\r\n\r\n不能取消商品入库功能！",
    "UPDATE jxc_jhsp SET jh_rksl = jh_sl, jh_qxsl = 0 "
    "WHERE jh_sl > COALESCE(jh_rksl, 0) + COALESCE(jh_qxsl, 0)",
    "UPDATE jxc_jhd SET j_crk = 1 WHERE NOT EXISTS (SELECT 1 FROM jxc_jhsp s WHERE s.j_sn = jxc_jhd.j_sn "
    "AND s.jh_sl > COALESCE(s.jh_rksl, 0) + COALESCE(s.jh_qxsl, 0))",
};

// Mirrors kReceipts for the sales lines, which are tied to their headers by gl_djh. The members
// are filled by position, so the strings must keep the order of the struct.
const Outstanding kIssues = {
    "SELECT gl_djh, g_sn FROM jxc_lsxssp WHERE ls_sl > COALESCE(ls_cksl, 0) + COALESCE(ls_qxsl, 0) "
    "ORDER BY id DESC LIMIT 1",
    "gl_djh",
    "至少有一种商品没有完成出库，\r\n\r\n",
    "\r\n\r\n不能取消商品出库功能！",
    "UPDATE jxc_lsxssp SET ls_cksl = ls_sl, ls_qxsl = 0 "
    "WHERE ls_sl > COALESCE(ls_cksl, 0) + COALESCE(ls_qxsl, 0)",
    "UPDATE jxc_lsxsd SET ls_crk = 1 WHERE NOT EXISTS (SELECT 1 FROM jxc_lsxssp s "
    "WHERE s.gl_djh = jxc_lsxsd.gl_djh AND s.ls_sl > COALESCE(s.ls_cksl, 0) + COALESCE(s.ls_qxsl, 0))",
};

// The refusal naming the newest outstanding line; empty when there is none.
QString outstandingRefusal(const Outstanding& kind) {
    // The statement carries LIMIT 1, so row 0 is the one line to name.
    const DBO::Rows r = DBO::OpenSelectSql(QLatin1String(kind.sql));
    if (r.isEmpty()) return {};
    return xtcsText(kind.stop) + QStringLiteral("单据号：") + r.text(0, QLatin1String(kind.docField)) +
           QStringLiteral("，商品编号：") + r.text(0, QStringLiteral("g_sn")) + xtcsText(kind.tail);
}

const QString kReceiptQuestion = QStringLiteral(
    "正常情况不需要【启用商品入库功能】，只有在仓库独立管理时才可以考虑启用本功能。\r\n\r\n"
    "启用商品入库功能后，采购进货不会改变库存数量，必须经过【商品入库】操作才会改变库存数量。\r\n\r\n"
    "不了解本功能工作过程的用户【不要启用商品入库功能】，以免增加您的工作量。\r\n\r\n"
    "确认启用商品入库功能吗？");
const QString kIssueQuestion = QStringLiteral(
    "正常情况不需要【启用商品出库功能】，只有在仓库独立管理时才可以考虑启用本功能。\r\n\r\n"
    "启用商品出库功能后，商品销售不会改变库存数量，必须经过【商品出库】操作才会改变库存数量。\r\n\r\n"
    "不了解本功能工作过程的用户【不要启用商品出库功能】，以免增加您的工作量。\r\n\r\n"
    "确认启用商品出库功能吗？");

// The public SMTP hosts the provider menu fills in.
const char* const kProviderHosts[] = {"smtp.163.com", "smtp.qq.com", "smtp.sina.com"};

QLabel* xtcsLabel(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

// A caption, a field and an optional trailing text on one row of a grid.
void gridRow(QGridLayout* g, int row, QWidget* caption, QWidget* field, QWidget* tail = nullptr) {
    // A missing caption leaves column 0 empty, so the field still lines up with the others in
    // column 1.
    if (caption) g->addWidget(caption, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(field, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    if (tail) g->addWidget(tail, row, 2, Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

TF_Xtcs::TF_Xtcs(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Xtcs"));
    setWindowTitle(QStringLiteral("系统设置"));
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // The tabs are built first because the connections below use btnEmail, comLx, btnMenu and
    // lyxsqmm, which buildTerminalTab() creates.
    cxTab1 = buildCompanyTab();
    cxTab2 = buildSettingsTab();
    cxTab3 = buildTerminalTab();
    cxPage->addTab(cxTab1, QStringLiteral("公司信息"));
    cxPage->addTab(cxTab2, QStringLiteral("系统参数"));
    cxPage->addTab(cxTab3, QStringLiteral("POS参数"));

    auto make = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default, so Enter in a field would otherwise press one
        // of them.
        b->setAutoDefault(false);
        return b;
    };
    btnDefault = make("btnDefault", QStringLiteral("恢复默认系统设置"));
    btnOK = make("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = make("btnCancel", QStringLiteral("取消(Esc)"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(btnDefault);
    bar->addStretch(1);
    bar->addWidget(btnOK);
    bar->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(cxPage, 1);
    main->addLayout(bar);

    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Xtcs::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(btnDefault, &QPushButton::clicked, this, &TF_Xtcs::btnDefaultClick);
    Guarded::connect(btnEmail, &QPushButton::clicked, this, &TF_Xtcs::btnEmailClick);
    // Connected after the combo has got its items, since adding the first item already changes the
    // current index.
    Guarded::connect(comLx, &QComboBox::currentIndexChanged, this, &TF_Xtcs::comLxPropertiesChange);
    // The menu opens 26 pixels below the button's top edge, converted to the screen coordinates
    // that popup() expects.
    Guarded::connect(btnMenu, &QPushButton::clicked, this,
                     [this] { PopupMenu_EMail->popup(btnMenu->mapToGlobal(QPoint(0, 26))); });
    // The target written in the link is ignored; the path of the help page comes from AppPaths.
    Guarded::connect(lyxsqmm, &QLabel::linkActivated, this, [] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(AppPaths::path(QStringLiteral("readme3.htm"))));
    });
}

// A tick with a column joins m_plain and is then loaded and stored without further code. A null
// column keeps it out, as for chkCgyh and chkFj1 to chkFj4; such a tick must be handled by name in
// both fillControls() and writeValues(). The window is only the first parent, because a layout
// later moves the box into its tab.
QCheckBox* TF_Xtcs::flag(const char* name, const char* caption, const char* column, const char* table) {
    auto* box = new QCheckBox(xtcsText(caption), this);
    box->setObjectName(QLatin1String(name));
    if (column) m_plain.push_back({box, table, column});
    return box;
}

// The stored number is the index of the item, so the order of items is part of the data: pos_tmlx
// 2 means the third entry of comTmlx. Inserting or moving an item would give saved rows another
// meaning, so new ones belong at the end.
QComboBox* TF_Xtcs::choice(const char* name, const QStringList& items, const char* column,
                           const char* table) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_plain.push_back({combo, table, column});
    return combo;
}

// highest limits what can be entered; fillControls() deals with a stored value above it. Spin
// boxes without a column (tzjews, txsdhs, tcgdhs) depend on a tick and are loaded and stored by
// name.
QSpinBox* TF_Xtcs::digits(const char* name, int highest, const char* column, const char* table) {
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, highest);
    spin->setMinimumWidth(60);
    if (column) m_plain.push_back({spin, table, column});
    return spin;
}

QWidget* TF_Xtcs::buildCompanyTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab1"));
    auto* g = new QGridLayout;
    // Each entry points at the member that receives the new field. The widths are repeated in
    // writeValues(), where cleanText() cuts to them, so both places have to change together.
    const struct {
        QLineEdit** edit;
        const char* name;
        const char* caption;
        int width;
    } fields[] = {
        {&tname, "tname", "公司全名：", 64},        {&tjc, "tjc", "公司简名：", 16},
        {&ttele, "ttele", "联系电话：", 32},        {&tlxr, "tlxr", "联系人：", 32},
        {&taddress, "taddress", "联系地址：", 128},
    };
    int row = 0;
    for (const auto& f : fields) {
        *f.edit = new QLineEdit(tab);
        (*f.edit)->setObjectName(QLatin1String(f.name));
        (*f.edit)->setMaxLength(f.width);
        (*f.edit)->setMinimumWidth(420);
        g->addWidget(xtcsLabel(tab, xtcsText(f.caption)), row, 0, Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(*f.edit, row++, 1);
    }
    // The tab is as large as the settings tab beside it: five fields spread over its width and sit
    // in its upper middle instead of leaving most of it empty.
    g->setColumnStretch(1, 1);
    g->setVerticalSpacing(18);
    auto* box = new QVBoxLayout(tab);
    box->setContentsMargins(80, 24, 80, 24);
    // The free height is shared 1 to 2 with the stretch below, so a third of it lies above the
    // fields.
    box->addStretch(1);
    box->addLayout(g);
    box->addStretch(2);
    return tab;
}

QWidget* TF_Xtcs::buildSettingsTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab2"));
    auto* left = new QGridLayout;
    int row = 0;
    // Controls and words that read as one phrase, side by side in the field column.
    auto phrase = [&](std::initializer_list<QWidget*> parts) {
        auto* w = new QWidget(tab);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget* part : parts) h->addWidget(part);
        h->addStretch(1);
        return w;
    };
    auto words = [&](const char* text) { return xtcsLabel(tab, xtcsText(text)); };
    // Adds one row to the left half and advances row, which it shares with the enclosing function.
    // A tail is packed into the field's own cell, so it follows the field directly instead of
    // lining up in a third column.
    auto line = [&](const char* caption, QWidget* field, QWidget* tail = nullptr) {
        QWidget* cap = caption ? words(caption) : nullptr;
        gridRow(left, row++, cap, tail ? phrase({field, tail}) : field);
    };
    auto tickWith = [&](QCheckBox* box, QWidget* field, const char* after) {
        return phrase({box, field, words(after)});
    };

    comCgdj =
        choice("comCgdj", {xtcsText("平均进价"), xtcsText("最近进价"), xtcsText("预设进价")}, "cs_cgdj");
    line("采购进货、采购退货的单价显示为：", comCgdj);
    comXsdj = choice("comXsdj", {xtcsText("预设售价"), xtcsText("该客户上次售价")}, "cs_xsdj");
    line("销售时默认销售价格显示为：", comXsdj);
    // Kept out of m_plain, since that list handles no decimal fields and the value counts only
    // while chkJhzk is ticked. tTax below follows the same pattern with chkHs.
    tzdzk = new NumberEdit(tab);
    tzdzk->setObjectName(QStringLiteral("tzdzk"));
    tzdzk->setDecimals(4);
    tzdzk->setFixedWidth(90);
    tzdzk->setToolTip(QStringLiteral("1为不打折,0.8为打8折"));
    line("最低销售折扣：", tzdzk, words("1为不打折,0.8为打8折"));
    chkHs = flag("chkHs", "启用商品含税功能(采购、销售类单据)", "cs_hs");
    tTax = new NumberEdit(tab);
    tTax->setObjectName(QStringLiteral("tTax"));
    tTax->setDecimals(4);
    tTax->setFixedWidth(90);
    line(nullptr, phrase({chkHs, words("默认税率："), tTax, words("%")}));
    comXsjgts = choice("comXsjgts", {xtcsText("平摊法"), xtcsText("优惠商品")}, "cs_xsjgts");
    line("应收应付与实收实付之间的差额用", comXsjgts, words("平衡"));
    comActivatets = choice("comActivatets", {xtcsText("实付结算"), xtcsText("余额记帐")}, "cs_activatets");
    line("支付方式默认为", comActivatets);
    comCgje = choice("comCgje", {xtcsText("应付金额"), xtcsText("零")}, "cs_cgje");
    line("采购进货实付金额默认为", comCgje);
    comXsje = choice("comXsje", {xtcsText("应收金额"), xtcsText("零")}, "cs_xsje");
    line("商品销售实收金额默认为", comXsje);
    comDbdj =
        choice("comDbdj", {xtcsText("成本均价"), xtcsText("预设售价"), xtcsText("预设进价")}, "cs_dbdj");
    line("库存调拨单价使用", comDbdj);
    comDjrq = choice("comDjrq", {xtcsText("系统日期"), xtcsText("上单日期")}, "cs_djrq");
    line("采购、销售单据日期默认为", comDjrq);
    tCbjs = digits("tCbjs", 9, "cs_cbjs");
    line("系统数量小数位数：", tCbjs);
    // The loader takes any other amount or total decimals for 2, so only 0..6 can be chosen.
    tXsws = digits("tXsws", 6, "cs_xsws");
    line("系统金额小数位数：", tXsws);
    chkZjews = flag("chkZjews", "合计金额保留", "cs_zjews");
    tzjews = digits("tzjews", 6);
    line(nullptr, tickWith(chkZjews, tzjews, "位小数，单价位数不变"));
    comDysx = choice("comDysx", {xtcsText("默认顺序"), xtcsText("商品编号顺序"), xtcsText("商品名称顺序")},
                     "cs_dysx");
    line("采购单、销售单商品打印顺序", comDysx);
    tXshbfh = new QLineEdit(tab);
    tXshbfh->setObjectName(QStringLiteral("tXshbfh"));
    tXshbfh->setMaxLength(3);
    tXshbfh->setMaximumWidth(60);
    line("金额前面货币符号：", tXshbfh);
    chkXsdhs = flag("chkXsdhs", "销售单使用固定", "cs_cs015");
    txsdhs = digits("txsdhs", 99);
    line(nullptr, tickWith(chkXsdhs, txsdhs, "行打印"));
    chkCgdhs = flag("chkCgdhs", "采购单使用固定", "cs_cs019");
    tcgdhs = digits("tcgdhs", 99);
    line(nullptr, tickWith(chkCgdhs, tcgdhs, "行打印"));
    chkCgyh = flag("chkCgyh", "操作员与仓库绑定", nullptr);
    line(nullptr, chkCgyh);
    // row is now one past the last line; stretching that empty row keeps the lines together at the
    // top.
    left->setRowStretch(row, 1);

    // The plain ticks, two columns.
    const struct {
        const char* name;
        const char* column;
        const char* caption;
    } ticks[] = {
        {"chkXjyh", "cs_xjyh", "启用现金银行功能"},
        {"chkKc", "cs_kc", "库存为零时允许出库"},
        {"chkCt", "cs_ct", "采购退货时只能退该供货商供应的商品"},
        {"chkEmploy", "cs_employ", "采购时显示当前供货商历史信息"},
        {"chkShdj", "cs_shdj", "单据保存后直接审核(选中后审核权限将被忽略)"},
        {"chkKp", "cs_kp", "启用发票记录功能"},
        {"chkSprk", "cs_sprk", "启用商品入库功能"},
        {"chkJhzk", "cs_jhzk", "启用商品折扣功能"},
        {"chkSpck", "cs_spck", "启用商品出库功能"},
        {"chkLsj", "cs_lsj", "启用商品销售零售价"},
        {"chkYsdh", "cs_ysdh", "采购进货或销售时有原始单号"},
        {"chkSpbh", "cs_spbh", "增加商品基本信息时商品自动编号"},
        {"chkXgdj", "cs_xgdj", "销售时允许修改销售单价"},
        {"chkActivate", "cs_activate", "销售时显示当前会员历史信息"},
        {"chkXt", "cs_xt", "销售退货时只能退向该会员销售过的商品"},
        {"chkTmzdsc", "cs_tmzdsc", "选择商品时，双击商品可以自动选择"},
        {"chkBarunique", "cs_barunique", "启用单据付款功能"},
        {"chkZerocost", "cs_zerocost", "启用单据收款功能"},
        {"chkSms", "cs_sms", "会员充值、消费时自动发短信"},
        {"chkDjzddy", "cs_djzddy", "销售单据保存时自动打印"},
        {"chkHcj", "cs_hcj", "选择商品时，按回车键开始查询"},
        {"chkBcqdy", "cs_bcqdy", "单据保存之前不能打印"},
        {"chkKhyfk", "cs_cs001", "客户预付款不足时给出提醒"},
        {"chkXscbj", "cs_cs002", "销售时允许修改销售成本价"},
        {"chkGdcbj", "cs_cs009", "使用固定成本价--成本均价"},
        {"chkXsdgs", "cs_cs010", "打印销售单时选择打印格式"},
        {"chkCgdgs", "cs_cs011", "打印采购单时选择打印格式"},
        {"chkXstime", "cs_cs014", "销售单日期记录到分秒"},
        {"chkDjzddycg", "cs_cs016", "采购单保存时自动打印"},
    };
    auto* right = new QGridLayout;
    // Rounds up, so an odd count puts the extra tick in the first column: 29 ticks give 15 per
    // column. Index 14 is then the last one in the first column, and index 15 lands in row 0 of
    // the second.
    const int perColumn = (static_cast<int>(std::size(ticks)) + 1) / 2;
    int i = 0;
    for (const auto& t : ticks) {
        QCheckBox* box = flag(t.name, t.caption, t.column);
        right->addWidget(box, i % perColumn, i / perColumn);
        ++i;
    }
    right->setRowStretch(perColumn, 1);
    // flag() gave the boxes their object names and this window as parent, so findChild() reaches
    // them here. The names must stay in the table above, because the results are used later
    // without a null test.
    chkSprk = findChild<QCheckBox*>(QStringLiteral("chkSprk"));
    chkSpck = findChild<QCheckBox*>(QStringLiteral("chkSpck"));
    chkJhzk = findChild<QCheckBox*>(QStringLiteral("chkJhzk"));
    findChild<QCheckBox*>(QStringLiteral("chkShdj"))->setStyleSheet(QStringLiteral("color: blue;"));

    // Installing this layout moves the controls from the window into the tab, including those
    // already placed in left and right.
    auto* h = new QHBoxLayout(tab);
    h->setContentsMargins(12, 12, 12, 12);
    h->addLayout(left);
    h->addSpacing(24);
    h->addLayout(right, 1);
    return tab;
}

QWidget* TF_Xtcs::buildTerminalTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab3"));

    // Checkout decimals and the terminal's ticks.
    auto* top = new QVBoxLayout;
    auto* decimals = new QHBoxLayout;
    // No table is passed here or for the ticks below, unlike the scale fields, so the helpers'
    // default table applies.
    tPosfkws = digits("tPosfkws", 9, "cs_posfkws");
    decimals->addWidget(xtcsLabel(tab, QStringLiteral("POS端结账小数位数：")));
    decimals->addWidget(tPosfkws);
    decimals->addStretch(1);
    top->addLayout(decimals);
    QCheckBox* hook = flag("chkPoshooktoday", "POS前端仅保存当天挂单信息", "cs_poshooktoday");
    QCheckBox* price = flag("chkPosdj", "POS前端允许修改单价和折扣", "cs_posdj");
    QCheckBox* points = flag("chkTjcyjf", "特价商品参与积分", "cs_tjcyjf");
    // Hidden and left out of the layout, but still part of m_plain: its column is loaded and
    // written back with the others.
    points->setVisible(false);
    QCheckBox* rescan = flag("chkPossk", "同一条码重复扫描时数量自动累加", "cs_possk");
    for (QCheckBox* b : {hook, price, rescan}) top->addWidget(b);

    // Scale barcodes.
    auto* scale = new QGroupBox(QStringLiteral("条码秤参数"), tab);
    auto* sg = new QGridLayout(scale);
    comTmlx =
        choice("comTmlx",
               {xtcsText("无"), xtcsText("数量(13位)"), xtcsText("金额(13位)"), xtcsText("数量+金额(18位)"),
                xtcsText("数量+单价(18位)"), xtcsText("金额+数量(18位)"), xtcsText("单价+数量(18位)")},
               "pos_tmlx", kPoscs);
    gridRow(sg, 0, xtcsLabel(scale, QStringLiteral("条码类型：")), comTmlx);
    // A prefix has at most two digits. The validator also accepts an empty field, which
    // saveValue() judges later. It has the field as its parent and is deleted with it.
    auto prefix = [&](QLineEdit** edit, const char* name) {
        *edit = new QLineEdit(scale);
        (*edit)->setObjectName(QLatin1String(name));
        (*edit)->setMaxLength(2);
        (*edit)->setMaximumWidth(60);
        (*edit)->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), *edit));
    };
    prefix(&tjzqz, "tjzqz");
    prefix(&tjsqz, "tjsqz");
    gridRow(sg, 1, xtcsLabel(scale, QStringLiteral("计重商品前缀：")), tjzqz);
    gridRow(sg, 2, xtcsLabel(scale, QStringLiteral("计数商品前缀：")), tjsqz);
    // These three fields take up to 9, while saveValue() refuses more than 3. A larger stored
    // value is therefore shown as it is and has to be lowered before the window can be saved.
    tjews = digits("tjews", 9, "pos_jews", kPoscs);
    tdjws = digits("tdjws", 9, "pos_djws", kPoscs);
    tzlws = digits("tzlws", 9, "pos_zlws", kPoscs);
    gridRow(sg, 3, xtcsLabel(scale, QStringLiteral("金额小数位数：")), tjews);
    gridRow(sg, 4, xtcsLabel(scale, QStringLiteral("单价小数位数：")), tdjws);
    gridRow(sg, 5, xtcsLabel(scale, QStringLiteral("重量小数位数：")), tzlws);
    // Row 6 and column 3 hold nothing; they take the spare space, so the fields stay at the top
    // left.
    sg->setRowStretch(6, 1);
    sg->setColumnStretch(3, 1);

    // Cash drawer and customer display.
    auto* drawer = new QGroupBox(QStringLiteral("钱箱参数"), tab);
    auto* dg = new QGridLayout(drawer);
    comQxjk = choice("comQxjk", {xtcsText("无"), xtcsText("接小票机USB"), xtcsText("接小票机LPT ")},
                     "pos_qxjk", kPoscs);
    gridRow(dg, 0, xtcsLabel(drawer, QStringLiteral("钱箱接口：")), comQxjk);
    comQxzl =
        choice("comQxzl", {xtcsText("无"), xtcsText("2,77"), xtcsText("27,112,0,128,128"), xtcsText("7,28")},
               "pos_jkzl", kPoscs);
    // Hidden and in no layout, yet registered in m_plain, so a stored index from 0 to 3 survives a
    // save unchanged.
    comQxzl->setVisible(false);
    chkDkqx = flag("chkDkqx", "结帐时自动打开钱箱", "pos_dkqx", kPoscs);
    dg->addWidget(chkDkqx, 1, 0, 1, 3);
    // The index equals the port number: 0 is none and 3 is COM3. Another entry in front would
    // shift the stored ports.
    QStringList ports{xtcsText("无")};
    for (int n = 1; n <= 8; ++n) ports << QStringLiteral("COM%1").arg(n);
    comKxjk = choice("comKxjk", ports, "pos_kxjk", kPoscs);
    gridRow(dg, 2, xtcsLabel(drawer, QStringLiteral("客显接口：")), comKxjk);
    // The index is stored and not the speed: 0 for 2400 and 1 for 9600.
    comKxsl = choice("comKxsl", {xtcsText("2400"), xtcsText("9600")}, "cs_cs004");
    gridRow(dg, 3, xtcsLabel(drawer, QStringLiteral("客显速率：")), comKxsl,
            xtcsLabel(drawer, QStringLiteral("双行数字选择：9600")));
    dg->setRowStretch(4, 1);
    dg->setColumnStretch(3, 1);

    // The daily report mail.
    RzGroupBox_EMail = new QGroupBox(QStringLiteral("邮件自动发送    只有系统管理员可以使用"), tab);
    RzGroupBox_EMail->setObjectName(QStringLiteral("RzGroupBox_EMail"));
    auto* mg = new QGridLayout(RzGroupBox_EMail);
    // Built by hand because its value lives in jxc_email, while m_plain serves jxc_xtcs and
    // jxc_poscs. The index is cast to Comm::MailKind, so the items must keep the order of that
    // enum.
    comLx = new QComboBox(RzGroupBox_EMail);
    comLx->setObjectName(QStringLiteral("comLx"));
    comLx->addItems({xtcsText("无"), xtcsText("我有邮箱授权密码"), xtcsText("使用公共邮箱发送")});
    gridRow(mg, 0, xtcsLabel(RzGroupBox_EMail, QStringLiteral("邮箱类型：")), comLx);
    auto edit = [&](QLineEdit** e, const char* name, int width) {
        *e = new QLineEdit(RzGroupBox_EMail);
        (*e)->setObjectName(QLatin1String(name));
        (*e)->setMaxLength(width);
        (*e)->setMinimumWidth(240);
    };
    edit(&tsmtp, "tsmtp", 64);
    edit(&tsqpwd, "tsqpwd", 32);
    edit(&temail, "temail", 64);
    tsqpwd->setEchoMode(QLineEdit::Password);
    btnMenu = new QPushButton(QStringLiteral("▼"), RzGroupBox_EMail);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    btnMenu->setAutoDefault(false);
    btnMenu->setFixedWidth(28);
    PopupMenu_EMail = new QMenu(this);
    PopupMenu_EMail->setObjectName(QStringLiteral("PopupMenu_EMail"));
    // The position in this list selects the host in kProviderHosts, so both must keep the same
    // order. The lambda copies p, as the loop variable is gone by the time the menu is used.
    const char* providers[] = {"163邮箱SMTP(&X)", "QQ邮箱SMTP(&Y)", "新浪邮箱SMTP(&Z)"};
    for (int p = 0; p < 3; ++p)
        Guarded::connect(PopupMenu_EMail->addAction(xtcsText(providers[p])), &QAction::triggered, this,
                         [this, p] { fillProviderSmtp(p); });
    lsmtp = xtcsLabel(RzGroupBox_EMail, QStringLiteral("SMTP邮件服务器："));
    lsqpwd = xtcsLabel(RzGroupBox_EMail, QStringLiteral("邮箱授权密码："));
    lyxsqmm = xtcsLabel(RzGroupBox_EMail, QStringLiteral("<a href=\"readme3.htm\">如何申请邮箱授权密码</a>"));
    lyxsqmm->setObjectName(QStringLiteral("lyxsqmm"));
    gridRow(mg, 1, lsmtp, tsmtp, btnMenu);
    gridRow(mg, 2, lsqpwd, tsqpwd, lyxsqmm);
    gridRow(mg, 3, xtcsLabel(RzGroupBox_EMail, QStringLiteral("邮箱完整地址：")), temail);
    chkFj1 = flag("chkFj1", "商品销售汇总表", nullptr);
    chkFj2 = flag("chkFj2", "商品销售分类统计表", nullptr);
    chkFj3 = flag("chkFj3", "业务员业绩统计", nullptr);
    chkFj4 = flag("chkFj4", "入库日报", nullptr);
    auto* files = new QGridLayout;
    files->addWidget(xtcsLabel(RzGroupBox_EMail, QStringLiteral("每天第一次登录系统后发送前一天")), 0, 0, 1,
                     2);
    files->addWidget(chkFj1, 1, 0);
    files->addWidget(chkFj2, 1, 1);
    files->addWidget(chkFj3, 2, 0);
    files->addWidget(chkFj4, 2, 1);
    files->addWidget(xtcsLabel(RzGroupBox_EMail, QStringLiteral("的数据到指定的邮箱。")), 3, 0, 1, 2);
    // The report ticks stand to the right of the account fields and span the four rows of those
    // fields.
    mg->addLayout(files, 0, 3, 4, 1);
    btnEmail = new QPushButton(QStringLiteral("发送测试邮件(仅测试,不含附件)"), RzGroupBox_EMail);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnEmail->setAutoDefault(false);
    mg->addWidget(btnEmail, 4, 1, 1, 3, Qt::AlignLeft);
    mg->setColumnStretch(4, 1);

    auto* groups = new QHBoxLayout;
    groups->addWidget(scale, 1);
    groups->addWidget(drawer, 1);
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(12, 12, 12, 12);
    v->addLayout(top);
    v->addLayout(groups);
    v->addWidget(RzGroupBox_EMail);
    v->addStretch(1);
    return tab;
}

void TF_Xtcs::FormActivate() {
    // The scan-code payment settings are never shown here: the window leaves their columns alone.
    RzGroupBox_EMail->setVisible(Comm::IsAdministrator());
    cxPage->setCurrentIndex(0);
    comXsjgts->setEnabled(true);
    fillControls();
}

// Loads the four rows and brings the controls into a state that a save can write back. It also
// records what saveValue() needs later: the stored mail code and whether receipts and issues were
// on.
void TF_Xtcs::fillControls() {
    const DBO::Rows company = settingsRow(kCompany);
    const DBO::Rows xtcs = settingsRow(kXtcs);
    const DBO::Rows poscs = settingsRow(kPoscs);
    const DBO::Rows email = settingsRow(kEmail);
    // A table without its row gives empty text here and 0 from the next helper, so the controls
    // still get a defined state.
    auto text = [](const DBO::Rows& r, const char* column) {
        return r.isEmpty() ? QString() : r.text(0, QLatin1String(column));
    };
    auto number = [](const DBO::Rows& r, const char* column) {
        return r.isEmpty() ? 0 : r.integer(0, QLatin1String(column));
    };
    // Compares the characters and not the pointers, so equal names match wherever they are stored.
    // A name other than jxc_poscs means the jxc_xtcs row.
    auto rowOf = [&](const char* table) -> const DBO::Rows& {
        return qstrcmp(table, kPoscs) == 0 ? poscs : xtcs;
    };

    tname->setText(text(company, "c_name"));
    tjc->setText(text(company, "c_jc"));
    ttele->setText(text(company, "c_tele"));
    tlxr->setText(text(company, "c_lxr"));
    taddress->setText(text(company, "c_address"));

    for (const Plain& p : m_plain) {
        const DBO::Rows& row = rowOf(p.table);
        if (auto* box = qobject_cast<QCheckBox*>(p.control)) {
            box->setChecked(Comm::IsTrue(text(row, p.column)));
        } else if (auto* combo = qobject_cast<QComboBox*>(p.control)) {
            const int index = number(row, p.column);
            // An index outside the list falls back to the first item: with two items a stored 5
            // selects item 0.
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
        } else if (auto* spin = qobject_cast<QSpinBox*>(p.control)) {
            // A stored value the field cannot hold shows as the usual 2.
            const int value = number(row, p.column);
            // Without this test the spin box would clamp the number itself and show a stored 12 in
            // tCbjs as 9.
            spin->setValue(value >= spin->minimum() && value <= spin->maximum() ? value : 2);
        }
    }
    tzdzk->setValue(xtcs.isEmpty() ? 0 : xtcs.num(0, QStringLiteral("cs_zdzk")));
    tTax->setValue(xtcs.isEmpty() ? 0 : xtcs.num(0, QStringLiteral("cs_tax")));
    const int jews = number(xtcs, "cs_jews");
    tzjews->setValue(jews >= 0 && jews <= 6 ? jews : 2);
    // The fixed line counts are clamped instead of replaced: 120 shows as 99 and -1 as 0.
    txsdhs->setValue(qBound(0, number(xtcs, "cs_cs005"), 99));
    tcgdhs->setValue(qBound(0, number(xtcs, "cs_cs006"), 99));
    tXshbfh->setText(text(xtcs, "cs_hbfh"));
    chkCgyh->setChecked(text(xtcs, "cs_cgyh") == QLatin1String("1"));
    tjzqz->setText(text(poscs, "pos_jzqz").trimmed().left(2));
    tjsqz->setText(text(poscs, "pos_jsqz").trimmed().left(2));

    const int kind = number(email, "e_lx");
    comLx->setCurrentIndex(kind >= 0 && kind < comLx->count() ? kind : 0);
    tsmtp->setText(text(email, "e_smtp"));
    temail->setText(text(email, "e_email"));
    // The code is a secret of the mailbox: it never goes back into the field.
    m_storedCode = text(email, "e_sqpwd");
    tsqpwd->clear();
    tsqpwd->setPlaceholderText(m_storedCode.isEmpty() ? QString() : QStringLiteral("已设置，不修改请留空"));
    chkFj1->setChecked(Comm::IsTrue(text(email, "e_fj1")));
    chkFj2->setChecked(Comm::IsTrue(text(email, "e_fj2")));
    chkFj3->setChecked(Comm::IsTrue(text(email, "e_fj3")));
    chkFj4->setChecked(Comm::IsTrue(text(email, "e_fj4")));
    // Called directly because setCurrentIndex() emits no signal when the index stays the same, and
    // the visible fields must match the type in that case too.
    comLxPropertiesChange();

    // Has no control of its own; writeValues() puts it back unchanged.
    m_employdate = text(xtcs, "cs_employdate");
    // Taken after the loop above has set the boxes from the row. saveValue() compares against
    // these two states to see whether a function is being switched on, or was on before.
    m_sprkWasOn = chkSprk->isChecked();
    m_spckWasOn = chkSpck->isChecked();
}

// The shared mailbox alone hides the host and code fields; with no mailbox chosen they stay
// visible. Hidden fields keep their text, and a save still stores it.
void TF_Xtcs::comLxPropertiesChange() {
    const bool own = comLx->currentIndex() != static_cast<int>(Comm::MailKind::Shared);
    for (QWidget* w : std::initializer_list<QWidget*>{tsmtp, btnMenu, tsqpwd, lsmtp, lsqpwd})
        w->setVisible(own);
}

// provider is the position in the menu: 0 fills in smtp.163.com, 1 smtp.qq.com and 2
// smtp.sina.com. Another number leaves the field as it is.
void TF_Xtcs::fillProviderSmtp(int provider) {
    if (provider >= 0 && provider < static_cast<int>(std::size(kProviderHosts)))
        tsmtp->setText(QLatin1String(kProviderHosts[provider]));
}

// An empty field means "unchanged", so clearing it does not remove a stored code. The check, the
// save and the test mail take the code from here and therefore agree on it.
QString TF_Xtcs::mailCode() const {
    const QString typed = tsqpwd->text().trimmed();
    return typed.isEmpty() ? m_storedCode : typed;
}

// Decides whether receipts, or issues when receipts is false, may be off. Without waiting lines
// the answer is yes. With some, a function that was on is refused with a message naming the newest
// line, while for one that was off markDone tells writeValues() to complete them. Nothing is
// written here, so a check that fails later leaves the data untouched.
bool TF_Xtcs::outstandingLinesAllowOff(bool receipts, bool wasOn, bool* markDone) {
    *markDone = false;
    const QString refusal = outstandingRefusal(receipts ? kReceipts : kIssues);
    if (refusal.isEmpty()) return true;
    if (wasOn) {
        Prompt::Info(refusal);
        return false;
    }
    // The function was never on: lines left waiting by an earlier switch are simply completed.
    *markDone = true;
    return true;
}

// Returns true only after the values are written and the dialog is accepted. A failed check
// returns false before the first write, and the dialog stays open.
bool TF_Xtcs::saveValue() {
    // F5 leaves the focus where it is: a number typed but not yet confirmed counts as well.
    if (QWidget* focused = focusWidget()) {
        // Losing the focus makes an editor take over its typed text; giving it back leaves the
        // user in the same field.
        focused->clearFocus();
        focused->setFocus();
    }
    if (tname->text().trimmed().isEmpty() || tjc->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("公司信息必须填写！"));
        return false;
    }
    if (tjews->value() > 3 || tdjws->value() > 3 || tzlws->value() > 3) {
        Prompt::Info(
            QStringLiteral("POS金额小数位数、POS单价小数位数、\r\n\r\nPOS重量小数位数，不能超过3位"));
        return false;
    }
    // Two empty prefixes are equal as well, so at least one of them has to be filled in.
    if (tjzqz->text().trimmed() == tjsqz->text().trimmed()) {
        Prompt::Info(QStringLiteral("计重前缀和计数前缀不能相同！"));
        return false;
    }
    // Asked only on the change from off to on. Answering no unticks the box and ends the save, so
    // the user sees the changed state and has to confirm again.
    if (chkSprk->isChecked() && !m_sprkWasOn && !Prompt::Ask(kReceiptQuestion)) {
        chkSprk->setChecked(false);
        return false;
    }
    if (chkSpck->isChecked() && !m_spckWasOn && !Prompt::Ask(kIssueQuestion)) {
        chkSpck->setChecked(false);
        return false;
    }
    bool markReceipts = false, markIssues = false;
    // Tested whenever the box is off, not just when it has been switched off now, because lines
    // can be waiting although the function was off. Both marks are settled before anything is
    // written.
    if (!chkSprk->isChecked() && !outstandingLinesAllowOff(true, m_sprkWasOn, &markReceipts)) return false;
    if (!chkSpck->isChecked() && !outstandingLinesAllowOff(false, m_spckWasOn, &markIssues)) return false;
    // Without a mailbox the other mail fields may stay incomplete. Otherwise an untouched code
    // field is checked with the stored code that mailCode() returns.
    if (comLx->currentIndex() != static_cast<int>(Comm::MailKind::None)) {
        const QString refusal = Comm::CheckMailBox(
            {static_cast<Comm::MailKind>(comLx->currentIndex()), temail->text(), tsmtp->text(), mailCode()});
        if (!refusal.isEmpty()) {
            Prompt::Info(refusal);
            return false;
        }
    }
    writeValues(markReceipts, markIssues);
    accept();
    return true;
}

// Collects the values of the four rows before the transaction opens, so the transaction covers
// just the database work. The checks are the caller's job; the two marks say whether waiting
// receipt or issue lines are completed along with the settings.
void TF_Xtcs::writeValues(bool markReceipts, bool markIssues) {
    RowWrite company;
    company.set("c_name", cleanText(tname, 64));
    company.set("c_jc", cleanText(tjc, 16));
    company.set("c_tele", cleanText(ttele, 32));
    company.set("c_lxr", cleanText(tlxr, 32));
    company.set("c_address", cleanText(taddress, 128));

    RowWrite xtcs, poscs;
    // The counterpart of the loop in fillControls(), with the same three control types. Another
    // type has to be added in both places, or its column would be neither loaded nor stored.
    for (const Plain& p : m_plain) {
        RowWrite& target = qstrcmp(p.table, kPoscs) == 0 ? poscs : xtcs;
        if (auto* box = qobject_cast<QCheckBox*>(p.control))
            target.set(p.column, flagOf(box));
        else if (auto* combo = qobject_cast<QComboBox*>(p.control))
            target.set(p.column, qMax(0, combo->currentIndex()));
        else if (auto* spin = qobject_cast<QSpinBox*>(p.control))
            target.set(p.column, spin->value());
    }
    // Values that only count while their tick is on are stored as 0 otherwise.
    const double lowest = tzdzk->value();
    // With chkJhzk ticked, 0.8 is stored as 0.8; unticked it becomes 0, and the field shows 0 the
    // next time. A negative entry is stored as 0 as well.
    xtcs.set("cs_zdzk", chkJhzk->isChecked() && lowest >= 0 ? lowest : 0.0);
    xtcs.set("cs_tax", chkHs->isChecked() ? tTax->value() : 0.0);
    xtcs.set("cs_jews", chkZjews->isChecked() ? tzjews->value() : 0);
    xtcs.set("cs_cs005", chkXsdhs->isChecked() ? txsdhs->value() : 0);
    xtcs.set("cs_cs006", chkCgdhs->isChecked() ? tcgdhs->value() : 0);
    xtcs.set("cs_hbfh", tXshbfh->text().trimmed().left(3));
    xtcs.set("cs_cgyh", flagOf(chkCgyh));
    // Carries the loaded date through the save. After btnDefaultClick() has reset it and refilled
    // the window, a later save therefore keeps the reset date.
    xtcs.set("cs_employdate", m_employdate);
    poscs.set("pos_jzqz", tjzqz->text().trimmed());
    poscs.set("pos_jsqz", tjsqz->text().trimmed());

    const int kind = qMax(0, comLx->currentIndex());
    const bool mailOn = kind != static_cast<int>(Comm::MailKind::None);
    const QString address = temail->text().trimmed().left(64);
    const QString smtp = tsmtp->text().trimmed().left(64);
    const QString code = mailCode().left(64);
    const bool anyFile =
        chkFj1->isChecked() || chkFj2->isChecked() || chkFj3->isChecked() || chkFj4->isChecked();
    // An own mailbox needs address, host and code; for the shared one the address is enough.
    const bool accountComplete = !address.isEmpty() && (kind != static_cast<int>(Comm::MailKind::Own) ||
                                                        (!smtp.isEmpty() && !code.isEmpty()));
    RowWrite email;
    email.set("e_smtp", smtp);
    email.set("e_sqpwd", code);
    email.set("e_email", address);
    email.set("e_lx", kind);
    email.set("e_date", QString(QLatin1String("")));  // the next start sends the daily mail again
    email.set("e_fj1", mailOn ? flagOf(chkFj1) : 0);
    email.set("e_fj2", mailOn ? flagOf(chkFj2) : 0);
    email.set("e_fj3", mailOn ? flagOf(chkFj3) : 0);
    email.set("e_fj4", mailOn ? flagOf(chkFj4) : 0);
    if (!mailOn) email.set("e_fj9", 0);
    // Becomes 1 only when a mailbox type is chosen, the account is complete and a report is
    // ticked. An own mailbox with all its fields filled in but no report ticked gives 0.
    email.set("e_send", mailOn && accountComplete && anyFile ? 1 : 0);

    // The four rows, the completed lines and the log entry belong together: a function must not be
    // stored as off while its waiting lines are still open.
    Comm::Transaction t;
    company.apply(kCompany);
    xtcs.apply(kXtcs);
    poscs.apply(kPoscs);
    email.apply(kEmail);
    for (const auto& [mark, kind2] : {std::pair{markReceipts, &kReceipts}, std::pair{markIssues, &kIssues}}) {
        if (!mark) continue;
        // mark has to run before close. close flags the documents without a waiting line, so in
        // the other order it would skip the ones being completed here.
        DBO::ExecSqlText(QLatin1String(kind2->mark));
        DBO::ExecSqlText(QLatin1String(kind2->close));
    }
    Comm::WriteLog(QStringLiteral("修改系统设置"));
    t.commit();
}

void TF_Xtcs::btnOKClick() {
    // Reloads after the save has been committed, so the program works with the values just stored;
    // a refused save skips it.
    if (saveValue()) Comm::LoadSystemParameters();
}

// Resets the system, terminal and mail settings, while jxc_company is left alone. Unlike
// saveValue(), it refuses on a waiting line even when the function was off, because nothing here
// completes such lines.
void TF_Xtcs::btnDefaultClick() {
    // The defaults switch separate goods receipts and issues off, which outstanding lines forbid.
    for (const Outstanding* kind : {&kReceipts, &kIssues}) {
        const QString refusal = outstandingRefusal(*kind);
        if (!refusal.isEmpty()) {
            Prompt::Info(refusal);
            return;
        }
    }
    if (!Prompt::Ask(QStringLiteral("您的操作要恢复系统默认设置，确认吗？"))) return;
    {
        // The inner block ends the transaction object before the prepared statements are dropped
        // and the window is filled again.
        Comm::Transaction t;
        for (const char* table : {kXtcs, kPoscs, kEmail}) DComm::CreateTable(QLatin1String(table));
        // Every upgrade step runs again at the next login; the ladder leaves user data alone.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xtcs SET cs_employdate = ?"),
                         {QStringLiteral("1900-01-01")});
        Comm::WriteLog(QStringLiteral("恢复默认系统设置"));
        t.commit();
    }
    // Statements kept for the old tables must not outlive them.
    DBO::ForgetPreparedStatements();
    // Reads the new rows into the controls and renews the remembered switch states and mail code.
    // Without it the next save would write the old settings back.
    FormActivate();
    // FormActivate() has just selected the first tab, so the system settings tab is chosen again.
    cxPage->setCurrentIndex(1);
    Comm::LoadSystemParameters();
    Prompt::Info(QStringLiteral("默认系统设置已恢复！"));
}

// Tests what the fields hold now, without saving it; an empty code field stands for the stored
// code. testmail() is reached only with a mailbox that CheckMailBox() has not refused.
void TF_Xtcs::btnEmailClick() {
    const auto kind = static_cast<Comm::MailKind>(qMax(0, comLx->currentIndex()));
    if (kind == Comm::MailKind::None) return;  // no mailbox chosen: nothing to test
    const Comm::MailBox box{kind, temail->text(), tsmtp->text(), mailCode()};
    if (const QString refusal = Comm::CheckMailBox(box); !refusal.isEmpty()) {
        Prompt::Info(refusal);
        return;
    }
    const Comm::MailSendResult result = F_SendMail()->testmail(box);
    // There are three outcomes: sent, not set up, whose text is shown alone, and any other
    // failure, whose text follows a heading.
    if (result.sent())
        Prompt::Info(QStringLiteral("邮件发送成功！"));
    else if (result.status == Comm::MailSendResult::Status::NotSetUp)
        Prompt::Info(result.error);
    else
        Prompt::Info(QStringLiteral("邮件发送失败！\r\n\r\n") + result.error);
}

TF_Xtcs* F_Xtcs() { return Kept<TF_Xtcs>::get(); }

#include "moc_Xtcs.cpp"
