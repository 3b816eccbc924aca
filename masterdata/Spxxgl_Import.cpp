/*
 * Imports goods of one class from an Excel sheet, putting an introduction page and a class page in
 * front of the pages of ImportWizard. The chosen class is held in m_gcCid, m_gcSn and m_className
 * and applies to each imported line. The overrides supply the wizard's steps: checking the column
 * mapping, describing staged lines, choosing the warehouse, asking about repeated barcodes and
 * storing a line. importLine() turns a line down by throwing Comm::Refusal before anything of it
 * is written.
 */
#include "masterdata/Spxxgl_Import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/posting/GoodsClass.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/GoodsClassTree.h"
#include "kit/Kept.h"
#include "kit/import/ImportEngine.h"
#include "masterdata/GoodsEdit.h"
#include "platform/AppPaths.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"

namespace {

const QString kTable = QStringLiteral("jxc_goods");
// Shared by the introduction and the field page, so both give the same wording.
const QString kCostNote = QStringLiteral("预设进价 是该商品的成本价");

// Swaps each straight single quote for a full-width one; the text keeps its length.
QString quotesFull(QString text) { return text.replace(QLatin1Char('\''), QStringLiteral("‘")); }

// The automatic code `k` places after `code`, keeping its width.
QString codeAfter(const QString& code, int k) {
    bool ok = false;
    // With "0098" and k = 3 the sum 101 is padded back to "0101". A sum longer than the old width
    // is not cut, so "999" and 1 give "1000". A code that is not a plain number comes back
    // unchanged for each k.
    const qlonglong n = code.toLongLong(&ok);
    return ok ? QString::number(n + k).rightJustified(code.size(), QLatin1Char('0')) : code;
}

// Adds a unit, size or colour the lists do not know yet.
void addListEntry(const char* table, const char* snField, const char* nameField, const QString& name) {
    if (name.isEmpty()) return;
    // Table and field names cannot be bound as SQL parameters, so they are put into the text and
    // must be constants of this program. The name comes from the sheet and is bound.
    const QString t = QString::fromLatin1(table), sn = QString::fromLatin1(snField),
                  f = QString::fromLatin1(nameField);
    // The existing entry is kept, so a unit used on many lines is added once.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(t, f), {name})) return;
    DBO::ExecSqlText(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(t, sn, f),
                     {Comm::NextSerial(t, sn), name});
}

QPushButton* pageButton(QHBoxLayout* bar, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps Enter from pressing whichever page button Qt would pick as the dialog's default.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
}

}  // namespace

TF_Spxxgl_Import::TF_Spxxgl_Import(QWidget* parent)
    : ImportWizard({.table = kTable,
                    .nameField = QStringLiteral("g_name"),
                    .templateFile = QStringLiteral("商品信息模板.xlsx"),
                    .stageTitle = QStringLiteral("选择要导入的 商品资料"),
                    .stageNote = {},
                    .nameCaption = QStringLiteral("商品编号")},
                   parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_Import"));
    setWindowTitle(QStringLiteral("导入商品信息"));

    RzPanel1 = new QWidget(pages);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    auto* l1 = new QVBoxLayout(RzPanel1);
    auto* title = new QLabel(QStringLiteral("商品信息导入功能使用说明"), RzPanel1);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    l1->addWidget(title);
    l1->addWidget(new QLabel(
        QStringLiteral("1. 请按 <a href=\"t\">软件提供的Excel模板</a> 整理要导入的商品信息；"), RzPanel1));
    l1->addWidget(new QLabel(QStringLiteral("2. 每次只能导入一个类别的商品；"), RzPanel1));
    l1->addWidget(new QLabel(QStringLiteral("3. ") + kCostNote + QStringLiteral("。"), RzPanel1));
    l1->addStretch(1);
    auto* bar1 = new QHBoxLayout;
    bar1->addStretch(1);
    auto* start = pageButton(bar1, "btnStart", QStringLiteral("准备开始"));
    auto* cancel1 = pageButton(bar1, "btnCancelIntro", QStringLiteral("取消"));
    l1->addLayout(bar1);
    // Inserted at 0 and, below, at 1, so both pages stand before those the base wizard has
    // created.
    pages->insertWidget(0, RzPanel1);

    RzPanel2 = new QWidget(pages);
    RzPanel2->setObjectName(QStringLiteral("RzPanel2"));
    auto* l2 = new QVBoxLayout(RzPanel2);
    l2->addWidget(new QLabel(QStringLiteral("第一步：选择导入类别"), RzPanel2));
    l2->addWidget(new QLabel(QStringLiteral("说明：每次只能导入一个类别的商品。"), RzPanel2));
    tree = new GoodsClassTree(RzPanel2);
    tree->setObjectName(QStringLiteral("tree"));
    l2->addWidget(tree, 1);
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("导入类别："), RzPanel2));
    leibie = new QLabel(RzPanel2);
    leibie->setObjectName(QStringLiteral("leibie"));
    chosen->addWidget(leibie, 1);
    l2->addLayout(chosen);
    auto* bar2 = new QHBoxLayout;
    bar2->addStretch(1);
    auto* prev2 = pageButton(bar2, "btnPrevClass", QStringLiteral("上一步"));
    btnClassNext = pageButton(bar2, "btnClassNext", QStringLiteral("下一步"));
    auto* cancel2 = pageButton(bar2, "btnCancelClass", QStringLiteral("取消"));
    l2->addLayout(bar2);
    pages->insertWidget(1, RzPanel2);

    cbAuto = new QCheckBox(QStringLiteral("自动编号"), pageFields);
    cbAuto->setObjectName(QStringLiteral("cbAuto"));
    // Automatic numbering is the default, so a sheet without a code column passes
    // mappingRefusal().
    cbAuto->setChecked(true);
    auto* autoRow = new QHBoxLayout;
    autoRow->addWidget(cbAuto);
    autoRow->addStretch(1);
    autoRow->addWidget(new QLabel(kCostNote, pageFields));
    fieldsExtras->addLayout(autoRow);
    // There is a page to go back to here: the button leads to the class page through the
    // connection below.
    btnPrevFields->show();

    auto* ckRow = new QHBoxLayout;
    ckRow->addWidget(new QLabel(QStringLiteral("导入仓库："), pageData));
    comCk = new QComboBox(pageData);
    comCk->setObjectName(QStringLiteral("comCk"));
    comCk->setMinimumWidth(160);
    ckRow->addWidget(comCk);
    cbUnique = new QCheckBox(QStringLiteral("商品名称不允许重复"), pageData);
    cbUnique->setObjectName(QStringLiteral("cbUnique"));
    ckRow->addSpacing(20);
    ckRow->addWidget(cbUnique);
    ckRow->addStretch(1);
    dataExtras->addLayout(ckRow);

    // The link label has no name, so all labels of the page are connected; those without a link
    // never send linkActivated.
    for (QLabel* link : RzPanel1->findChildren<QLabel*>())
        Guarded::connect(link, &QLabel::linkActivated, this, [this] {
            Shell::Open(
                QUrl::fromLocalFile(AppPaths::path(QStringLiteral("模板文件/") + m_config.templateFile)));
        });
    Guarded::connect(start, &QPushButton::clicked, this, &TF_Spxxgl_Import::btnStartClick);
    Guarded::connect(btnClassNext, &QPushButton::clicked, this, &TF_Spxxgl_Import::btnClassNextClick);
    Guarded::connect(prev2, &QPushButton::clicked, this, [this] { pages->setCurrentWidget(RzPanel1); });
    // Going back only switches the page; the class taken before stays chosen.
    Guarded::connect(btnPrevFields, &QPushButton::clicked, this,
                     [this] { pages->setCurrentWidget(RzPanel2); });
    for (QPushButton* c : {cancel1, cancel2})
        Guarded::connect(c, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(tree, &GoodsClassTree::classChosen, this, [this] { takeClass(); });
}

void TF_Spxxgl_Import::FormActivate() {
    // The base wizard prepares itself first, since the next line replaces the page shown with the
    // introduction.
    ImportWizard::FormActivate();
    pages->setCurrentWidget(RzPanel1);
    // Keyed warehouses in id order; an operator bound to warehouses sees only his own.
    if (Comm::settings.operatorWarehouseBinding() && Comm::roleSn != Comm::kAdminRoleSn)
        Comm::FillWarehouseCombo(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                                 QStringLiteral("ck_sn"), QStringLiteral("id"),
                                 QStringLiteral("WHERE ") + Comm::OperatorListCondition(), {},
                                 {Comm::OperatorListParam(Comm::adminSn)});
    else
        Comm::FillWarehouseCombo(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                                 QStringLiteral("ck_sn"), QStringLiteral("id"), {}, {});
    // With no warehouse the list stays empty, and prepareImport() stops the import later.
    if (comCk->count() > 0) comCk->setCurrentIndex(0);
}

void TF_Spxxgl_Import::btnStartClick() {
    pages->setCurrentWidget(RzPanel2);
    tree->reload();
    // The first class without sub-classes is taken at once.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0 && (*it)->parent()) {
            // The iterator walks from the top down, and the parent test leaves out the root, which
            // has no sub-classes either when the tree is empty.
            tree->setCurrentItem(*it);
            break;
        }
    // Called directly as well, so the button state is right even if no class was found or the
    // selection sent no signal.
    takeClass();
}

// Accepts only a class without sub-classes. For the root or a parent class the fields keep the
// earlier class, but the disabled button keeps it from being used.
void TF_Spxxgl_Import::takeClass() {
    if (tree->currentClassKey() == 0 || !tree->isLeaf(tree->currentKey())) {
        btnClassNext->setEnabled(false);
        return;
    }
    m_gcCid = tree->currentCid();
    m_gcSn = tree->currentCode();
    m_className = tree->currentName();
    leibie->setText(m_className);
    btnClassNext->setEnabled(true);
}

void TF_Spxxgl_Import::btnClassNextClick() {
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_importchk"));
    reloadFields();
    // Disabled before showFields() so that a state left from an earlier pass does not let the user
    // go on.
    btnNext->setEnabled(false);
    showFields();
}

QString TF_Spxxgl_Import::mappingRefusal() const {
    // The base wizard's objections come first; the code column matters only once the mapping
    // passes them.
    if (const QString r = ImportWizard::mappingRefusal(); !r.isEmpty()) return r;
    if (!cbAuto->isChecked() && Import::MappedHeading(QStringLiteral("g_sn")).isEmpty())
        return QStringLiteral("请选择商品编号对应的字段，或选择自动编号！");
    return {};
}

// Builds the text shown for a staged line. With a next code of "0007", the line at index 2 appears
// as "0009". The codes are only a forecast: importLine() asks for the next code again when it
// stores each line.
QString TF_Spxxgl_Import::stagedText(const Import::Line& line, int index) const {
    // Automatic codes count the rows that will be imported, so the list shows the codes they get.
    QString code = cbAuto->isChecked() ? codeAfter(Comm::NextGoodsCode(m_gcCid), index) : line.text("g_sn");
    // Stands for a missing code in the sheet; such a line gets an automatic code when it is
    // imported.
    if (code.isEmpty()) code = QStringLiteral("------");
    // The name is shortened to 64 characters for display only; importLine() reads up to 128.
    return QStringLiteral("[") + quotesFull(code) + QStringLiteral("]") +
           quotesFull(line.text("g_name").left(64));
}

bool TF_Spxxgl_Import::prepareImport() {
    // The warehouse is read once here and used for all lines of this import.
    m_warehouse = Comm::ComboKey(comCk, comCk->currentIndex());
    if (m_warehouse.isEmpty()) {
        Prompt::Info(QStringLiteral("请添加仓库信息！"));
        return false;
    }
    return true;
}

// Collects the repeated barcodes and lets the user decide about them. Lines with A, B and A report
// A once, as do three lines with A. A refusal does not stop the import: the method still returns
// true, and importLine() turns down the lines concerned.
bool TF_Spxxgl_Import::reviewLines(const std::vector<Import::Line>& lines) {
    // A barcode that another goods has, or an earlier line of the sheet, gets the editor's question,
    // asked once for the whole import before its first write.
    QStringList repeated;
    // Barcodes of earlier lines are not in the database yet, so the query alone would miss repeats
    // within the sheet.
    QSet<QString> seen;
    for (const Import::Line& line : lines) {
        const QString barcode = line.text("g_sptm");
        // Goods without a barcode do not count as repeats of each other.
        if (barcode.isEmpty()) continue;
        if ((seen.contains(barcode) ||
             DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_goods WHERE g_sptm = ?"), {barcode})) &&
            !repeated.contains(barcode))
            repeated << barcode;
        seen.insert(barcode);
    }
    // Set anew for each import. Without repeats the question is skipped and the flag is false.
    m_refuseRepeatedBarcodes =
        !repeated.isEmpty() &&
        !Prompt::Ask(QStringLiteral("商品条码：") + repeated.join(QStringLiteral("，")) +
                     QStringLiteral("\n\n") + MasterData::kBarcodeQuestion);
    return true;
}

// Stores one line as new goods. All checks come before InsertGoods(), and each failed one throws
// with the reason.
void TF_Spxxgl_Import::importLine(const Import::Line& line) {
    const QString unit = line.take("dw_name", 64);
    if (unit.isEmpty()) throw Comm::Refusal(QStringLiteral("导入失败,单位不能为空!"));
    // Quotes are replaced before the lookup, so the code is compared in the form in which it is
    // stored. A blank code cell leads to an automatic code even with automatic numbering off.
    QString code = cbAuto->isChecked() ? QString() : quotesFull(line.take("g_sn", 32));
    if (code.isEmpty())
        code = Comm::NextGoodsCode(m_gcCid);
    else if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_goods WHERE g_sn = ?"), {code}))
        throw Comm::Refusal(QStringLiteral("导入失败,商品编号已经存在!"));
    // Converted before the uniqueness check for the same reason as the code.
    const QString name = quotesFull(line.take("g_name", 128));
    if (cbUnique->isChecked() &&
        DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_goods WHERE g_name = ?"), {name}))
        throw Comm::Refusal(QStringLiteral("导入失败,商品名称已经存在!"));

    MasterData::GoodsEntry e;
    e.className = m_className;
    e.gcCid = m_gcCid;
    e.gcSn = m_gcSn;
    e.sn = code;
    e.name = name;
    e.unit = unit;
    e.size = line.take("gg_name", 64);
    e.colour = line.take("color_name", 64);
    e.barcode = line.take("g_sptm", 64);
    // Looked up again for each line, because earlier lines are stored by now. Of two lines sharing
    // a new barcode, the first goes in and the second is refused.
    if (m_refuseRepeatedBarcodes && !e.barcode.isEmpty() &&
        DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_goods WHERE g_sptm = ?"), {e.barcode}))
        throw Comm::Refusal(QStringLiteral("导入失败,商品条码已经存在!"));
    e.maker = line.take("g_sccs", 200);
    e.remark = line.take("g_bz", 200);
    e.purchase = line.number("g_jj");
    e.sale = line.number("g_sj");
    e.retail = line.number("g_lsj");
    e.openingQty = line.number("g_kc");
    // Zero is allowed; only a negative opening quantity is refused.
    if (e.openingQty < 0) throw Comm::Refusal(QStringLiteral("导入失败,期初库存不能为负数!"));
    // Tells a sheet without a minimum stock column apart from one that states 0.
    e.minimumUnset = !line.mapped("g_zdkc");
    e.minimum = line.whole("g_zdkc");
    e.warehouseSn = m_warehouse;
    e.stockEvenIfZero = true;
    MasterData::InsertGoods(e);
    // The lists are extended after the goods are stored, so a refused line leaves no new unit,
    // size or colour behind.
    addListEntry("jxc_dw", "dw_sn", "dw_name", unit);
    addListEntry("jxc_ggxh", "gg_sn", "gg_name", e.size);
    addListEntry("jxc_color", "color_sn", "color_name", e.colour);
}

TF_Spxxgl_Import* F_Spxxgl_Import() { return Kept<TF_Spxxgl_Import>::get(); }

#include "moc_Spxxgl_Import.cpp"
