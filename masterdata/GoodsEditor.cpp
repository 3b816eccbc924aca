/*
 * Builds the goods dialog and moves its contents between the controls and a GoodsEntry. prepare()
 * loads the lists for an activation, clearInputs() and setEntry() fill the form, and
 * btnSaveClick() reads it back with entry(), works through the checks and hands the same entry to
 * the subclass's save(). The class in force lives in m_gcSn and m_gcCid beside the read-only name
 * field, so the three have to change together. Several handlers hang on signals that Qt sends for
 * user input alone, so code that fills the form calls them itself where needed. prepare() also
 * switches the global Comm::argCaller, which done() puts back.
 */
#include "masterdata/GoodsEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidgetItem>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/GoodsClassTree.h"
#include "kit/Pictures.h"
#include "kit/dialogs/Spxxgl_Pic.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// The position in this list is the stored commission type: entry() saves currentIndex(), and
// commissionTypeChanged() picks its captions by number. Reordering the texts would change the
// meaning of saved goods.
const QStringList kCommissionTypes = {QStringLiteral("不提成"), QStringLiteral("按件数提成"),
                                      QStringLiteral("按比例提成"), QStringLiteral("按毛利提成")};

// The typed-in combos of the form: the text may be new, the list only helps.
QComboBox* typedIn(QComboBox* c) {
    // Must come first, since lineEdit() is null while a combo is not editable. NoInsert keeps
    // Enter from adding the typed text to the list.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(64);
    return c;
}

}  // namespace

// m_config is initialised before the body runs, and buildForm() depends on that: it reads isNew
// and the field limits while creating the controls.
GoodsEditor::GoodsEditor(const Config& config, QWidget* parent) : FormBase(parent), m_config(config) {
    setObjectName(config.objectName);
    setWindowTitle(config.caption);
    buildForm();
}

// Creates the controls first and then places them, the order of the grid calls being the order on
// the form. Controls that belong to one variant stay null in the other (tewm, chkTclb), so later
// code tests them before use. The signals are connected at the end, when the widgets they name
// exist.
void GoodsEditor::buildForm() {
    FormBuilder ui(this);
    FormBuilder fields = ui.column(1);
    FormBuilder picture = ui.column();

    gc_name = fields.make<QLineEdit>("gc_name");
    gc_name->setReadOnly(true);
    // The field is read-only, so a click on it is free to open the class panel; eventFilter() does
    // that.
    gc_name->installEventFilter(this);
    btnClass = fields.dotsButton("btnClass");
    btnClass->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: #c62828; border-radius: 3px; }"));
    g_sn = fields.make<QLineEdit>("g_sn");
    g_sn->setMaxLength(32);
    if (!m_config.isNew) g_sn->setPlaceholderText(QStringLiteral("可以输入条形码"));
    g_name = fields.make<QLineEdit>("g_name");
    g_name->setMaxLength(128);
    g_sptm = fields.make<QLineEdit>("g_sptm");
    g_sptm->setMaxLength(64);
    comGgxh = typedIn(fields.make<QComboBox>("comGgxh"));
    btnGgxh = fields.dotsButton("btnGgxh");
    ComDw = typedIn(fields.make<QComboBox>("ComDw"));
    comColor = typedIn(fields.make<QComboBox>("comColor"));
    btnColor = fields.dotsButton("btnColor");
    g_zdkc = fields.make<NumberEdit>("g_zdkc");
    // Whole numbers, matching the int that entry() casts this value to.
    g_zdkc->setDecimals(0);
    g_zdkc->setMaxLength(6);
    g_jj = fields.make<NumberEdit>("g_jj");
    g_jj->setMaxLength(9);
    g_sj = fields.make<NumberEdit>("g_sj");
    g_sj->setMaxLength(9);
    g_lsj = fields.make<NumberEdit>("g_lsj");
    g_lsj->setMaxLength(9);
    auto* lLsjNote = fields.make<QLabel>("lLsjNote");
    lLsjNote->setText(QStringLiteral("零售价不参与任何业务，可以打印。"));
    lLsjNote->setStyleSheet(QStringLiteral("color: #1565c0;"));
    comTcbl = fields.make<QComboBox>("comTcbl");
    comTcbl->addItems(kCommissionTypes);
    lTctxt = fields.caption("lTctxt", QStringLiteral("提成金额："));
    tTcbl = fields.make<NumberEdit>("tTcbl");
    tTcbl->setMaxLength(6);
    lTcbl = fields.make<QLabel>("lTcbl");
    lTcbl->setFixedWidth(16);

    FormGrid grid = fields.grid(2);
    grid.layout()->setSpacing(6);
    grid.minimumWidth(0, 200);
    grid.minimumWidth(1, 200);
    grid.pair(QStringLiteral("所属类别："), fields.withButton(gc_name, btnClass));
    grid.pair(QStringLiteral("商品编号："), g_sn);
    grid.pair(QStringLiteral("商品名称："), g_name);
    grid.pair(QStringLiteral("商品条码："), g_sptm);
    grid.pair(QStringLiteral("规格型号："), fields.withButton(comGgxh, btnGgxh));
    grid.pair(QStringLiteral("单        位："), ComDw);
    grid.pair(QStringLiteral("颜        色："), fields.withButton(comColor, btnColor));
    grid.pair(QStringLiteral("库存下限："), g_zdkc);
    grid.pair(QStringLiteral("预设进价："), g_jj);
    grid.pair(QStringLiteral("预设售价："), g_sj);
    grid.pair(fields.caption("lLsj", QStringLiteral("零  售  价：")), g_lsj);
    grid.span(lLsjNote);
    grid.pair(QString(), comTcbl);
    grid.pair(lTctxt, fields.line({tTcbl, lTcbl}));

    // The opening stock and the warehouse it lies in, only when the goods are new.
    g_kc = fields.make<NumberEdit>("g_kc");
    g_kc->setMaxLength(7);
    // Lets eventFilter() bring up the warehouse panel when the user enters the opening quantity.
    g_kc->installEventFilter(this);
    // Built in both variants, because prepare() fills comCk and entry() reads it without asking
    // isNew.
    RzPanel_Ck = fields.make<QFrame>("RzPanel_Ck");
    {
        FormBuilder panel(RzPanel_Ck);
        panel.margins(0);
        FormBar row = panel.bar();
        comCk = panel.make<QComboBox>("comCk");
        row.pair(QStringLiteral("期初仓库："), comCk, 1);
        QPushButton* close = row.button("btnCkClose", QStringLiteral("X"));
        close->setFixedWidth(24);
        Guarded::connect(close, &QPushButton::clicked, this, [this] { RzPanel_Ck->hide(); });
    }
    if (m_config.isNew) {
        grid.pair(fields.caption("lKc", QStringLiteral("期初库存：")), g_kc);
        grid.span(RzPanel_Ck);
    } else {
        // In a modification these two have no grid row and must be hidden, or they would show up
        // outside the layout.
        g_kc->hide();
        RzPanel_Ck->hide();
    }

    g_sccs = fields.make<QLineEdit>("g_sccs");
    g_sccs->setMaxLength(m_config.makerLimit);
    grid.pair(QStringLiteral("生产厂商："), g_sccs, 2);
    g_bz = fields.make<QLineEdit>("g_bz");
    g_bz->setMaxLength(m_config.remarkLimit);
    grid.pair(QStringLiteral("备        注："), g_bz, 2);
    if (m_config.isNew) {
        tewm = fields.make<QLineEdit>("tewm");
        tewm->setMaxLength(200);
        tewm->setPlaceholderText(QStringLiteral("仅识别:商品名称，规格，生产厂商，电话"));
        grid.pair(QStringLiteral("商品二维码：\n(在此扫码)："), tewm, 2);
        // Enter ends the scan: the text is taken apart once it is complete and not at each
        // character.
        Guarded::connect(tewm, &QLineEdit::returnPressed, this, &GoodsEditor::scanTwoDimensionalCode);
    }

    FormBar checks = grid.bar(2);
    chkGdcbj = checks.add(fields.make<QCheckBox>("chkGdcbj"));
    chkGdcbj->setText(QStringLiteral("预设进价作为销售成本价"));
    chkAlert = checks.add(fields.make<QCheckBox>("chkAlert"));
    chkAlert->setText(QStringLiteral("重名提醒"));
    if (!m_config.isNew) {
        chkTclb = checks.add(fields.make<QCheckBox>("chkTclb"));
        chkTclb->setText(QStringLiteral("当前类别采用相同提成"));
    }
    // The fields start at the top beside the picture caption, however many rows the dialog has.
    fields.stretch();

    // The picture column.
    picture.add(new QLabel(QStringLiteral("商品图片："), this));
    Image_Pic = picture.make<QLabel>("Image_Pic");
    Image_Pic->setFixedSize(180, 180);
    Image_Pic->setFrameShape(QFrame::StyledPanel);
    // The skins' label rule would otherwise leave the empty picture box without any edge to see.
    Image_Pic->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #a0a0a0; background: white; }"));
    Image_Pic->setAlignment(Qt::AlignCenter);
    picture.add(Image_Pic);
    tpic = picture.make<QLineEdit>("tpic");
    tpic->setReadOnly(true);
    tpic->setFixedWidth(180);
    picture.add(tpic);
    btnUpload = picture.make<QToolButton>("btnUpload");
    btnUpload->setText(QStringLiteral("操作"));
    // Splits the button: the main part emits clicked and runs pictureMainClick(), the arrow opens
    // the menu.
    btnUpload->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(btnUpload);
    menu->setObjectName(QStringLiteral("pmPicture"));
    // The lambdas call virtual functions, so the subclass decides at click time what taking a
    // photo or browsing does.
    FormBuilder::menuItem(menu, QStringLiteral("拍照(&X)"), this, [this] { takePhoto(); });
    FormBuilder::menuItem(menu, QStringLiteral("浏览(&Y)"), this, [this] { browsePicture(); });
    FormBuilder::menuItem(menu, QStringLiteral("清除(&Z)"), this, [this] { clearPicture(); });
    btnUpload->setMenu(menu);
    picture.add(btnUpload, 0, Qt::AlignLeft);
    picture.stretch();

    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();

    // The class panel lies over the form while it is open.
    RzPanel_Class = ui.make<QFrame>("RzPanel_Class");
    RzPanel_Class->setFrameShape(QFrame::Panel);
    // The panel covers other controls, which would show through without a filled background.
    RzPanel_Class->setAutoFillBackground(true);
    {
        FormBuilder panel(RzPanel_Class);
        classTree = new GoodsClassTree(RzPanel_Class);
        classTree->setMenu(GoodsClassTree::editorMenu());
        panel.add(classTree, 1);
        QPushButton* op = panel.button("btnClassMenu", QStringLiteral("操作"));
        QPushButton* ok = panel.button("btnClassOK", QStringLiteral("确认"));
        QPushButton* exit = panel.button("btnClassExit", QStringLiteral("退出"));
        // The menu is asked for anew at each click and opens at the button's lower left corner,
        // converted to screen coordinates as popup() expects.
        Guarded::connect(op, &QPushButton::clicked, this, [this, op] {
            classTree->buildMenu()->popup(op->mapToGlobal(QPoint(0, op->height())));
        });
        Guarded::connect(ok, &QPushButton::clicked, this, &GoodsEditor::btnClassOKClick);
        Guarded::connect(exit, &QPushButton::clicked, this, [this] { RzPanel_Class->hide(); });
        Guarded::connect(classTree, &QTreeWidget::itemDoubleClicked, this, &GoodsEditor::btnClassOKClick);
    }
    RzPanel_Class->hide();

    Guarded::connect(btnClass, &QPushButton::clicked, this, &GoodsEditor::showClassPanel);
    // textEdited fires for typing and not for setText(), so setEntry() can load a code without the
    // rule overwriting the stored barcode.
    Guarded::connect(g_sn, &QLineEdit::textEdited, this, &GoodsEditor::barcodeRule);
    // activated is sent for a choice by the user and not for setCurrentIndex(); clearInputs() and
    // setEntry() therefore call commissionTypeChanged() themselves.
    Guarded::connect(comTcbl, &QComboBox::activated, this, &GoodsEditor::commissionTypeChanged);
    Guarded::connect(ComDw, &QComboBox::activated, this, &GoodsEditor::ComDwChange);
    Guarded::connect(btnGgxh, &QPushButton::clicked, this, [this] { Modal::Show(*F_Ggxh()); });
    Guarded::connect(btnColor, &QPushButton::clicked, this, [this] { Modal::Show(*F_Color()); });
    Guarded::connect(btnUpload, &QToolButton::clicked, this, [this] { pictureMainClick(); });
    Guarded::connect(btnSave, &QPushButton::clicked, this, &GoodsEditor::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

bool GoodsEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gc_name && event->type() == QEvent::MouseButtonPress) showClassPanel();
    // FocusIn covers reaching the field by keyboard. The event is passed on afterwards, so the
    // field still takes the click or focus as usual.
    if (watched == g_kc && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn))
        RzPanel_Ck->show();
    return FormBase::eventFilter(watched, event);
}

// Run this once per activation, with a done() before the next call: a second call in between would
// save the dialog's own caller as the one to restore. The switch happens before the early returns,
// so argCaller stays changed after a false result too until done() runs.
bool GoodsEditor::prepare() {
    m_callerBefore = Comm::argCaller;
    Comm::argCaller = m_config.caller;
    RzPanel_Class->hide();
    if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_goodsclass"))) {
        Prompt::Info(QStringLiteral("请添加商品类别！"));
        return false;
    }
    classTree->reload();
    for (PickKind k : {PickKind::Size, PickKind::Colour, PickKind::Unit}) fillPickList(k);
    Comm::FillKeyedComboPlain(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                              QStringLiteral("ck_sn"), QStringLiteral("id"));
    // A warehouse is demanded for new goods, whose opening stock has to lie somewhere; a
    // modification works without one.
    if (m_config.isNew && comCk->count() == 0) {
        Prompt::Info(QStringLiteral("请添加仓库信息！"));
        return false;
    }
    KeyedCombo::selectKey(comCk, Comm::DefaultWarehouseSn());
    g_jj->setDecimals(2);
    g_sj->setDecimals(2);
    g_lsj->setDecimals(2);
    // Depends on a setting and so is read again at each activation; prices have a fixed 2
    // decimals.
    g_kc->setDecimals(Comm::QuantityDecimals());
    const bool retail = Comm::settings.retailPriceOn();
    // The two labels are not members and are found by object name. The names must match those
    // given in buildForm(), because the result is used without a null test.
    for (const char* name : {"lLsj", "lLsjNote"})
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(retail);
    g_lsj->setVisible(retail);
    return true;
}

// Sorting by id in descending order puts the latest entries first. The unit list alone gets an
// extra item for adding a unit, which ComDwChange() expects at index 0; size and colour have
// buttons for this.
void GoodsEditor::fillPickList(PickKind kind) {
    const PickListConfig& c = PickListOf(kind);
    QComboBox* box = kind == PickKind::Unit ? ComDw : kind == PickKind::Colour ? comColor : comGgxh;
    Comm::FillCombo(box, c.table, c.nameField, QStringLiteral("id DESC"), QStringLiteral("0"),
                    kind == PickKind::Unit ? MasterData::kNewUnitItem : QString());
}

// Refilling loses the current choice, so the preset is selected again afterwards. A preset that is
// not in the new list, such as a text typed by hand, is put in as edit text.
void GoodsEditor::refillPickList(PickKind kind, const QString& preset) {
    fillPickList(kind);
    QComboBox* box = kind == PickKind::Unit ? ComDw : kind == PickKind::Colour ? comColor : comGgxh;
    if (KeyedCombo::selectText(box, preset) < 0) box->setEditText(preset);
}

void GoodsEditor::selectFirstClass() {
    if (classTree->topLevelItemCount() == 0) return;
    QTreeWidgetItem* root = classTree->topLevelItem(0);
    // The root stands for no class, so its first child is preferred. With no child the root is
    // selected, and btnClassOKClick() will not accept it.
    classTree->setCurrentItem(root->childCount() > 0 ? root->child(0) : root);
}

void GoodsEditor::clearInputs() {
    for (QLineEdit* e : {gc_name, g_sn, g_sptm, g_name, g_sccs, g_bz, tpic}) e->clear();
    if (tewm) tewm->clear();
    // The text is cleared besides the index, since these combos may hold typed text that belongs
    // to no item.
    for (QComboBox* c : {comGgxh, ComDw, comColor}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    for (NumberEdit* n : {g_zdkc, g_jj, g_sj, g_lsj, g_kc}) n->setValue(0);
    comTcbl->setCurrentIndex(0);
    // Also sets tTcbl to 0 and matches its captions to type 0, which is why tTcbl is missing from
    // the loop above. m_id and m_loadedSn are not reset here.
    commissionTypeChanged();
    chkGdcbj->setChecked(false);
    chkAlert->setChecked(false);
    if (chkTclb) chkTclb->setChecked(false);
    showPicture({});
    RzPanel_Ck->hide();
    m_gcSn.clear();
    m_gcCid.clear();
}

// Takes the texts as they stand, spaces included; the checks and writes do the trimming. Disabled
// fields are read like the others, so a user without the commission right saves the commission
// that was loaded.
GoodsEditor::GoodsEntry GoodsEditor::entry() const {
    GoodsEntry e;
    e.id = m_id;
    e.loadedSn = m_loadedSn;
    e.className = gc_name->text();
    e.gcSn = m_gcSn;
    e.gcCid = m_gcCid;
    e.sn = g_sn->text();
    e.barcode = g_sptm->text();
    e.name = g_name->text();
    e.size = comGgxh->currentText();
    e.unit = ComDw->currentText();
    e.colour = comColor->currentText();
    e.maker = g_sccs->text();
    e.remark = g_bz->text();
    e.minimum = static_cast<int>(g_zdkc->value());
    e.purchase = g_jj->value();
    e.sale = g_sj->value();
    e.retail = g_lsj->value();
    e.commissionType = comTcbl->currentIndex();
    e.commission = tTcbl->value();
    e.fixedCost = chkGdcbj->isChecked();
    e.warnSameName = chkAlert->isChecked();
    // isVisibleTo() asks whether the field itself is hidden within the dialog, and unlike
    // isVisible() does not depend on the dialog being on screen. A hidden field counts as 0
    // whatever it contains.
    e.openingQty = m_config.isNew && g_kc->isVisibleTo(this) ? g_kc->value() : 0;
    // Read even when the warehouse panel is closed: hiding the panel keeps the choice, which
    // starts as the default warehouse.
    e.warehouseSn = KeyedCombo::currentKey(comCk);
    e.sameClassCommission = chkTclb && chkTclb->isChecked();
    return e;
}

// The counterpart of entry() for the stored values. The opening stock, its warehouse and the two
// switches chkAlert and chkTclb are not set from the entry.
void GoodsEditor::setEntry(const GoodsEntry& e) {
    m_id = e.id;
    m_loadedSn = e.loadedSn;
    gc_name->setText(e.className);
    m_gcSn = e.gcSn;
    m_gcCid = e.gcCid;
    g_sn->setText(e.sn);
    g_sptm->setText(e.barcode);
    g_name->setText(e.name);
    comGgxh->setEditText(e.size);
    if (KeyedCombo::selectText(ComDw, e.unit) < 0) ComDw->setEditText(e.unit);
    comColor->setEditText(e.colour);
    g_sccs->setText(e.maker);
    g_bz->setText(e.remark);
    g_zdkc->setValue(e.minimum);
    g_jj->setValue(e.purchase);
    g_sj->setValue(e.sale);
    g_lsj->setValue(e.retail);
    chkGdcbj->setChecked(e.fixedCost);
    // Brings a stored type outside the list into range, so 7 becomes 3 and -1 becomes 0.
    comTcbl->setCurrentIndex(std::clamp(e.commissionType, 0, 3));
    // Has to run before the figure is set, because it resets tTcbl to 0. In the other order a
    // loaded commission of 5 would be lost.
    commissionTypeChanged();
    if (e.commissionType != 0) tTcbl->setValue(e.commission);
}

void GoodsEditor::showClassPanel() {
    if (classTree->topLevelItemCount() == 0) {
        Prompt::Info(QStringLiteral("请添加商品类别！"));
        return;
    }
    // The field sits inside nested layouts, so its lower left corner is converted to the dialog's
    // coordinates, in which the panel is placed.
    const QPoint at = gc_name->mapTo(this, QPoint(0, gc_name->height()));
    // At most 380 high, and ending 8 above the dialog's lower edge when there is less room. With
    // the field's bottom at 40, a dialog height of 600 gives 380 and a height of 400 gives 352.
    RzPanel_Class->setGeometry(at.x(), at.y(), 300, std::min(380, height() - at.y() - 8));
    RzPanel_Class->raise();
    RzPanel_Class->show();
    classTree->setFocus();
}

void GoodsEditor::btnClassOKClick() {
    // Without a selected class the panel simply stays open, as it does for the root below.
    if (classTree->currentKey().isEmpty()) return;
    if (classTree->currentItem() == classTree->topLevelItem(0)) return;  // the root is no class
    gc_name->setText(classTree->currentName());
    m_gcSn = classTree->currentCode();
    m_gcCid = classTree->currentCid();
    // Set here and not in setEntry(), so the barcode rule works with the class last taken from the
    // panel.
    m_classCid = m_gcCid;
    // The subclass may put an automatic code into g_sn here. barcodeRule() has to follow it, and
    // needs the explicit call because setText() does not emit textEdited.
    classTaken();
    RzPanel_Class->hide();
    barcodeRule();
}

// Derives the barcode from the code when the setting is on, replacing what the barcode field held.
// For code 1001 and class number 12, "0" gives 1001 and "1" gives 121001; another setting, or an
// empty code, leaves the field alone.
void GoodsEditor::barcodeRule() {
    if (!Comm::IsOnForKind(Comm::csTmzdsc, {})) return;
    const QString code = g_sn->text().trimmed();
    if (code.isEmpty()) return;
    if (Comm::csTmscff == QLatin1String("0"))
        g_sptm->setText(code);
    else if (Comm::csTmscff == QLatin1String("1"))
        g_sptm->setText(m_classCid + code);
}

void GoodsEditor::commissionTypeChanged() {
    const int type = comTcbl->currentIndex();
    // The figure changes its unit with the type, so it is not carried over: 5 per piece must not
    // turn into 5 percent. Choosing the same type again clears it too.
    tTcbl->setValue(0);
    // Without this right the type, the figure and the same-class box are locked but still show
    // their values.
    const bool right = Comm::HasRight(QStringLiteral("qtcz"), 20);
    tTcbl->setEnabled(right && type > 0);
    lTcbl->setVisible(type > 0);
    // Type 1 is an amount per piece; types 2 and 3 are both percentages and share the caption
    // below.
    lTcbl->setText(type == 1 ? QStringLiteral("元") : QStringLiteral("%"));
    lTctxt->setText(type == 0   ? QStringLiteral("提成金额：")
                    : type == 1 ? QStringLiteral("每件提成：")
                                : QStringLiteral("提成比例："));
    comTcbl->setEnabled(right);
    if (chkTclb) chkTclb->setEnabled(right);
}

void GoodsEditor::ComDwChange() {
    // Both conditions identify the extra item that fillPickList() adds. If its text is still in
    // the field when saving, the checks refuse it as a missing unit.
    if (ComDw->currentIndex() == 0 && ComDw->currentText() == MasterData::kNewUnitItem)
        Modal::Show(*F_Dwgl());
}

void GoodsEditor::scanTwoDimensionalCode() {
    // Exactly five parts separated by single spaces are accepted, and the first is not used. "A
    // Pen 10ml Maker 555" gives name Pen, size 10ml and maker "Maker 555". A double space yields
    // an empty part and so six, in which case the scanned text stays in the box and nothing is
    // filled in.
    const QStringList parts = tewm->text().trimmed().split(QLatin1Char(' '));
    if (parts.size() != 5) return;
    g_name->setText(parts[1]);
    comGgxh->setEditText(parts[2]);
    g_sccs->setText(parts[3] + QLatin1Char(' ') + parts[4]);
    tewm->clear();
}

void GoodsEditor::showPicture(const QString& path) {
    Pictures::Show(Image_Pic, path.isEmpty() ? QImage() : QImage(path));
}

// The dialog takes its argument and gives its answer through the global Comm values. argResult is
// emptied beforehand, so an old answer is not mistaken for a new one. The return value is copied
// before the guard goes out of scope, so clearing on exit does not affect it.
QString GoodsEditor::runPhotoDialog(const QString& stem) {
    Comm::ArgGuard args(Comm::argExtra, stem);
    args.clearOnExit(Comm::argResult);
    Comm::argResult.clear();
    Modal::Show(*F_Spxxgl_Pic());
    return Comm::argResult;
}

void GoodsEditor::browsePicture() {
    const QString path = Pictures::ChooseImage();
    // Cancelling keeps the present picture. A chosen file is merely noted in tpic and shown;
    // fileChosenPicture() files it later.
    if (path.isEmpty()) return;
    tpic->setText(path);
    showPicture(path);
}

void GoodsEditor::clearPicture() {
    const QString photo = clearablePhoto();
    // With no deletable file on disk, no question is asked and just the display is cleared.
    // Otherwise the file is removed at once, without waiting for a save, and answering no leaves
    // both the file and the display as they were.
    if (!photo.isEmpty() && QFile::exists(photo)) {
        if (!Prompt::Ask(QStringLiteral("您确定要删除当前会员的照片吗？"))) return;
        QFile::remove(photo);
    }
    showPicture({});
    // Emptying tpic also makes a later fileChosenPicture() do nothing.
    tpic->clear();
}

void GoodsEditor::fileChosenPicture(const QString& code) {
    if (tpic->text().isEmpty()) return;
    // The target name is built from the goods code, whatever the chosen file was called. An empty
    // answer means success; otherwise it is the reason to show.
    const QString why = F_Spxxgl_Pic()->savePic(tpic->text(), code + QStringLiteral(".jpg"));
    if (!why.isEmpty()) Prompt::Info(why);
}

void GoodsEditor::btnSaveClick() {
    // One snapshot serves both the checks and save(), so what is written is what was checked. The
    // list is worked through in order: a question answered yes leads to the next step, while a
    // refusal or a no ends the save with the dialog still open.
    const GoodsEntry e = entry();
    for (const MasterData::SaveCheck& c :
         m_config.isNew ? MasterData::NewGoodsChecks(e) : MasterData::ModifiedGoodsChecks(e)) {
        if (c.kind == MasterData::SaveCheck::Kind::Refusal) {
            Prompt::Info(c.text);
            return;
        }
        if (!Prompt::Ask(c.text)) {
            // The question tells the user that no leads back to the purchase price, so the focus
            // goes there. It is recognised by its text, so the checks and this line must use the
            // same constant.
            if (c.text == MasterData::kZeroCostQuestion) g_jj->setFocus();
            return;
        }
    }
    save(e);
}

// Goes through the button, since click() does nothing while the button is disabled; the key then
// cannot save either.
void GoodsEditor::onSaveKey() { btnSave->click(); }

// QDialog's accept() and reject() both end here, so the caller's argCaller is restored however the
// dialog closes.
void GoodsEditor::done(int result) {
    Comm::argCaller = m_callerBefore;
    FormBase::done(result);
}

#include "moc_GoodsEditor.cpp"
