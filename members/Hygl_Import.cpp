/*
 * Imports members from a workbook into jxc_hyxx by adding a first page and member rules to the
 * general ImportWizard. The first page picks one level and one discount mode for the whole run,
 * then the field mapping and the staged rows follow. prepareImport fixes the two keys, importLine
 * checks and inserts one row or throws a Refusal, and afterImport links the referrers. The last
 * two share a marker: importLine writes 'import' into hy_fdzt, and afterImport looks for it and
 * clears it.
 */
#include "members/Hygl_Import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/PYComm.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommPassword.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/import/ImportEngine.h"
#include "platform/AppPaths.h"
#include "platform/GuardedConnect.h"
#include "platform/Shell.h"

namespace {

const QString kTable = QStringLiteral("jxc_hyxx");
const QString kTemplate = QStringLiteral("会员信息模板.xlsx");

ImportWizard::Config config() {
    ImportWizard::Config c;
    c.table = kTable;
    c.nameField = QStringLiteral("hy_name");
    c.templateFile = kTemplate;
    c.stageTitle = QStringLiteral("选择要导入的 会员资料");
    // The caption speaks of the card number because stagedText puts it in brackets before the
    // name.
    c.nameCaption = QStringLiteral("会员编号");
    c.blankNamesCount = true;
    return c;
}

// A figure of the member row: 0 for an empty cell or one that is no number (without a note); a number
// the column cannot hold (not finite, too wide) refuses the line.
double figure(const Import::Line& line, const char* field) {
    const QString f = QString::fromLatin1(field);
    const QString t = line.take(f, 64);
    if (t.isEmpty()) return 0;
    bool ok = false;
    // "12.5" gives 12.5 and "abc" gives 0. "1e999" fails to parse as well, but comes back as
    // infinity and therefore goes on to the refusal.
    const double v = t.toDouble(&ok);
    if (!ok && !std::isinf(v)) return 0;  // overflowing exponents read as infinity, not as text
    if (!Comm::FigureFits(v))
        throw Comm::Refusal(QStringLiteral("导入失败,") + Import::FieldCaption(f, kTable) +
                            QStringLiteral("不是有效数字!"));
    return v;
}

}  // namespace

TF_Hygl_Import::TF_Hygl_Import(QWidget* parent) : ImportWizard(config(), parent) {
    setObjectName(QStringLiteral("TF_Hygl_Import"));
    setWindowTitle(QStringLiteral("导入会员信息"));

    RzPanel1 = new QWidget(pages);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    auto* l1 = new QVBoxLayout(RzPanel1);
    auto* group = new QGroupBox(QStringLiteral("请选择会员等级及优惠方式"), RzPanel1);
    group->setObjectName(QStringLiteral("gbLevel"));
    auto* gl = new QVBoxLayout(group);
    // Takes the combo by reference to a pointer, so that the member field itself receives the new
    // box.
    const auto pair = [&](const QString& caption, QComboBox*& box, const char* name) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, group));
        box = new QComboBox(group);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumWidth(180);
        row->addWidget(box);
        row->addStretch(1);
        gl->addLayout(row);
    };
    pair(QStringLiteral("会员等级："), comHyfl, "comHyfl");
    pair(QStringLiteral("优惠方式："), comHyyh, "comHyyh");
    // The target "t" is a dummy: it only makes the label emit linkActivated, and the handler opens
    // the template without looking at it.
    auto* link = new QLabel(QStringLiteral("1、在使用该功能之前，您需要编辑处理要导入的 Excel文件。格式必须和"
                                           "<a href=\"t\">软件提供的Excel模板</a>的数据格式一致。"),
                            group);
    link->setObjectName(QStringLiteral("lTemplate1"));
    gl->addWidget(link);
    for (const char* note : {"2、会员信息导入需要按照不同的会员等级、会员优惠方式分解导入，以免发生混淆。",
                             "3、如果会员有介绍人，请准确输入介绍人的卡号，如果介绍人卡号不准确，将被忽略。",
                             "4、有介绍人的会员，导入后介绍人的积分会自动增加奖励的分数。"}) {
        auto* n = new QLabel(QString::fromUtf8(note), group);
        n->setWordWrap(true);
        gl->addWidget(n);
    }
    gl->addStretch(1);
    l1->addWidget(group, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    auto* next3 = new QPushButton(QStringLiteral("下一步"), RzPanel1);
    next3->setObjectName(QStringLiteral("btnNext3"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), RzPanel1);
    cancel->setObjectName(QStringLiteral("btnCancel1"));
    for (QPushButton* b : {next3, cancel}) {
        // Buttons in a QDialog are auto-default, so Enter could otherwise press one of them.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    l1->addLayout(bar);
    // Index 0 puts this page ahead of those the base class has already built.
    pages->insertWidget(0, RzPanel1);

    chkAutoBH = new QCheckBox(QStringLiteral("自动编号"), pageFields);
    chkAutoBH->setObjectName(QStringLiteral("chkAutoBH"));
    fieldsExtras->addWidget(chkAutoBH, 0, Qt::AlignLeft);
    chkName = new QCheckBox(QStringLiteral("会员名称不允许重复"), pageData);
    chkName->setObjectName(QStringLiteral("chkName"));
    dataExtras->addWidget(chkName, 0, Qt::AlignLeft);
    // The field page has a page before it here, so its back button is shown; the connection below
    // leads it to RzPanel1.
    btnPrevFields->show();

    Guarded::connect(link, &QLabel::linkActivated, this, [] {
        Shell::Open(QUrl::fromLocalFile(AppPaths::path(QStringLiteral("模板文件/") + kTemplate)));
    });
    Guarded::connect(next3, &QPushButton::clicked, this, &TF_Hygl_Import::btnNext3Click);
    Guarded::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(btnPrevFields, &QPushButton::clicked, this,
                     [this] { pages->setCurrentWidget(RzPanel1); });
}

// The base class resets first; the choices and the start page set afterwards would otherwise be
// open to being overwritten by it.
void TF_Hygl_Import::FormActivate() {
    ImportWizard::FormActivate();
    Comm::FillKeyedComboPlain(comHyfl, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"),
                              QStringLiteral("hl_sn"), QStringLiteral("id"));
    Comm::FillKeyedComboPlain(comHyyh, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"),
                              QStringLiteral("hh_sn"), QStringLiteral("id"));
    // An empty table leaves no entry to select, hence -1 instead of the first index.
    comHyfl->setCurrentIndex(comHyfl->count() > 0 ? 0 : -1);
    comHyyh->setCurrentIndex(comHyyh->count() > 0 ? 0 : -1);
    chkAutoBH->setChecked(true);
    cbAll->setChecked(true);
    pages->setCurrentWidget(RzPanel1);
}

// Empties jxc_importchk before the fields are reloaded, so coming back to the first page and going
// on again starts without the earlier rows. The next button is off until the wizard enables it
// again.
void TF_Hygl_Import::btnNext3Click() {
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_importchk"));
    reloadFields();
    btnNext->setEnabled(false);
    showFields();
}

// The general refusals come first. The card number column is required only when numbers are not
// assigned automatically; an empty result means the mapping may be used.
QString TF_Hygl_Import::mappingRefusal() const {
    if (const QString r = ImportWizard::mappingRefusal(); !r.isEmpty()) return r;
    if (!chkAutoBH->isChecked() && Import::MappedHeading(QStringLiteral("hy_bh")).isEmpty())
        return QStringLiteral("请指定会员卡号字段，或勾选自动编号！");
    return {};
}

QString TF_Hygl_Import::stagedText(const Import::Line& line, int) const {
    // Provisional numbers count every row of the sheet, lines or not; the import draws the real ones.
    QString card = line.text(QStringLiteral("hy_bh"));
    if (chkAutoBH->isChecked()) {
        bool ok = false;
        // With 1001 as the next free number, the row at position 3 shows 1004; a negative position
        // counts as 0. A next number that is not an integer shows empty brackets. Nothing is
        // reserved here.
        const qlonglong first = Comm::NextMemberCardNo(kTable, QStringLiteral("hy_bh")).toLongLong(&ok);
        card = ok ? QString::number(first + std::max(0, line.position())) : QString();
    }
    return QStringLiteral("[") + card + QStringLiteral("]") + line.text(QStringLiteral("hy_name"));
}

// Reads both keys once before the rows, so that every member of the run gets the same level and
// discount mode. It sets no condition of its own and always lets the import go on.
bool TF_Hygl_Import::prepareImport() {
    m_level = Comm::CxComboKey(comHyfl, comHyfl->currentIndex());
    m_mode = Comm::CxComboKey(comHyyh, comHyyh->currentIndex());
    return true;
}

// Everything that can refuse the row comes before the insert, and a refusal leaves as an
// exception. The checks query jxc_hyxx itself, so a card number repeated within the workbook meets
// the row inserted earlier in the run.
void TF_Hygl_Import::importLine(const Import::Line& line) {
    const auto mapped = [&line](const char* f) { return line.mapped(QString::fromLatin1(f)); };
    const auto cell = [&line](const char* f, int width) { return line.take(QString::fromLatin1(f), width); };
    const QString name = cell("hy_name", 32);
    if (name.isEmpty()) throw Comm::Refusal(QStringLiteral("导入失败,会员名称不能为空!"));
    QString note;
    const QString birthday = cell("hy_sr", 16);
    const QString joined = cell("hy_jrrq", 16);
    const QString sex = cell("hy_sex", 64);
    // There is room for one note only, and a later one replaces an earlier one: with birthday and
    // sex both empty, the note speaks of the sex.
    if (birthday.isEmpty()) note = QStringLiteral("生日为空，将使用默认日期!");
    if (joined.isEmpty()) note = QStringLiteral("加入日期为空，将使用默认日期!");
    if (sex.isEmpty()) note = QStringLiteral("性别为空，将使用默认性别!");

    // A card number from the sheet is checked at once; an automatic one is drawn only after the
    // row has passed its other checks.
    const bool automatic = chkAutoBH->isChecked();
    QString card;
    if (!automatic) {
        card = cell("hy_bh", 32);
        if (card.isEmpty()) throw Comm::Refusal(QStringLiteral("导入失败,会员卡号不能为空!"));
        if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_hyxx WHERE hy_bh = ?"), {card}))
            throw Comm::Refusal(QStringLiteral("导入失败,会员卡号不能重复!"));
    }
    // Optional, because different people may share a name; the comparison uses the name as cut to
    // 32 characters.
    if (chkName->isChecked() &&
        DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_hyxx WHERE hy_name = ?"), {name}))
        throw Comm::Refusal(QStringLiteral("导入失败,会员名称已经存在!"));
    const double points = figure(line, "hy_jf");
    const double stored = figure(line, "hy_zhje");
    // Stored value comes only with a movement row behind it; a debt on the card would be money the
    // shop pays out at the next sale.
    if (stored < 0) throw Comm::Refusal(QStringLiteral("导入失败,卡内金额不能为负数!"));
    const double spent = figure(line, "hy_zje");
    const QString referrer = cell("hy_hyidkh", 32);
    const QString address = cell("hy_address", 64);
    // Taken raw, without a width, because only its hash is stored.
    const QString password = line.raw(QStringLiteral("hy_mm"));
    // Stands for a column the workbook does not map, as distinct from a mapped column with an
    // empty cell.
    const QVariant null;
    // Numbers drawn inside the line's transaction: another desk's new member cannot take them between.
    if (automatic) card = Comm::NextMemberCardNo(kTable, QStringLiteral("hy_bh"));
    // One reading of the day serves both defaults: joined today, and born 360 months, that is
    // thirty years, ago. The search dialog starts its birth range at the same distance.
    const QDate today = Comm::Clock::today();
    // The points fill both hy_jf and hy_zjf. A password is hashed after being brought to its
    // normal form, and only if its column is mapped. hy_hyidkh holds the referrer's card number
    // just until afterImport replaces it with a link; hy_fdzt gets 'import' only where such a
    // number is present, so rows without a referrer are passed over there.
    DBO::FieldValues v{
        {"hy_sn", Comm::NextSerial(kTable, QStringLiteral("hy_sn"))},
        {"hy_bh", card},
        {"hy_name", name},
        {"hy_jm", PYComm::PinyinInitialsAnsi(name).toUpper()},
        {"hl_sn", m_level},
        {"hh_sn", m_mode},
        {"hy_mm",
         mapped("hy_mm") ? Comm::HashPassword(Comm::PasswordNormalForm(password)) : QStringLiteral("")},
        {"hy_jf", points},
        {"hy_zjf", points},
        {"hy_zhje", stored},
        {"hy_zje", spent},
        {"hy_status", 1},
        {"hy_sj", 1},
        {"hy_qx", 0},
        {"hy_dqrq", QStringLiteral("2100-12-31")},
        {"hy_sr",
         birthday.isEmpty() ? today.addMonths(-360).toString(QStringLiteral("yyyy-MM-dd")) : birthday},
        {"hy_jrrq", joined.isEmpty() ? today.toString(QStringLiteral("yyyy-MM-dd")) : joined},
        {"hy_fsn", QStringLiteral("")},
        {"hy_sex",
         sex.isEmpty() || sex == QStringLiteral("男") ? QStringLiteral("男") : QStringLiteral("女")},
        {"hy_tele", cell("hy_tele", 32)},
        {"hy_mobile", cell("hy_mobile", 16)},
        {"hy_email", cell("hy_email", 64)},
        {"hy_zjlx", cell("hy_zjlx", 64)},
        {"hy_zjhm", cell("hy_zjhm", 64)},
        {"hy_dwzy", cell("hy_dwzy", 64)},
        {"hy_address", mapped("hy_address") ? QVariant(address) : null},
        {"hy_hyidkh", mapped("hy_hyidkh") ? QVariant(referrer) : null},
        {"hy_fdzt", !mapped("hy_hyidkh") ? null
                    : referrer.isEmpty() ? QVariant(QStringLiteral(""))
                                         : QVariant(QStringLiteral("import"))},
        {"hy_qtxx", QStringLiteral("")},
        {"hy_note", QStringLiteral("")}};
    // Two loops because the zeros differ in type: a double for the first three columns, an integer
    // for the other two.
    for (const char* zero : {"hy_ye", "hy_syje", "hy_xjsyje"}) v.emplace_back(QString::fromLatin1(zero), 0.0);
    for (const char* zero : {"hy_cs", "hy_cg"}) v.emplace_back(QString::fromLatin1(zero), 0);
    DBO::InsertFieldValues(kTable, v);
    // Set after the insert, so a row that fails there does not carry a note about defaults it
    // never received.
    line.setNote(note);
}

void TF_Hygl_Import::afterImport() {
    // A workbook that could not be read, or nothing staged: the wizard stays as it is.
    if (btnImport->isEnabled() || gridData->rowCount() == 0) return;
    // Referrers are linked once every row is in, so one imported in the same run is found.
    const double reward = Comm::jfJsrjl.trimmed().toDouble();
    // Links, cleared markers and reward points are committed together. Otherwise a break halfway
    // could leave points granted to a referrer while the marker still asks for them.
    Comm::Transaction tx;
    // Selects by the marker and not by a list of this run's rows, so a row still marked from an
    // earlier, interrupted run is linked too.
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, hy_hyidkh FROM jxc_hyxx WHERE hy_fdzt = 'import' ORDER BY id"));
    for (int i = 0; i < rows.count(); ++i) {
        // Turns the card number from the sheet into the member number, which is what hy_fsn
        // stores. An empty result leaves the member without a referrer and grants nothing.
        const QString referrer =
            DBO::QueryValue(QStringLiteral("SELECT hy_sn FROM jxc_hyxx WHERE hy_bh = ? LIMIT 1"),
                            {rows.text(i, QStringLiteral("hy_hyidkh"))});
        // The marker is cleared whether or not a referrer was found, so a later import cannot
        // reward the same member twice.
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_hyxx SET hy_fsn = ?, hy_hyidkh = '', hy_fdzt = '' WHERE id = ?"),
            {referrer, rows.integer(i, QStringLiteral("id"))});
        // The reward is granted once per referred member: at 50 points, two new members naming the
        // same card bring its holder 100. A setting that is empty or not a number reads as 0 and
        // skips the update.
        if (!referrer.isEmpty() && reward != 0)
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_hyxx SET hy_jf = COALESCE(hy_jf, 0) + ? WHERE hy_sn = ?"),
                {reward, referrer});
    }
    tx.commit();
    // Closes the wizard only after the commit.
    accept();
}

TF_Hygl_Import* F_Hygl_Import() { return Kept<TF_Hygl_Import>::get(); }

#include "moc_Hygl_Import.cpp"
