/*
 * Builds the maintenance window from one table of rows. The constructor makes a button for each
 * row, FormActivate arranges those that are available in a grid, and a click looks its row up
 * again by control name and hands it to OpenMenuEntry. The control name ties button and row
 * together, so it must be unique within the table.
 */
#include "mainwin/Xtwh.h"

#include <QGridLayout>
#include <QPushButton>

#include "admin/Administration.h"
#include "kit/Kept.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "masterdata/MasterData.h"
#include "platform/GuardedConnect.h"

TF_Xtwh* F_Xtwh() { return Kept<TF_Xtwh>::get(); }

namespace {

// Right fills the entry's rights list, Administrator sets its administrator flag, and None does
// neither.
enum class Gate { None, Right, Administrator };

// The right is read only with Gate::Right; the other rows pass an empty text. The btnBackup row,
// for example, ends up with rights {"qtcz:13"} and administrator false.
MenuEntry hubRow(const char* control, const char* caption, Gate gate, const char* right,
                 const char* functionText, const WindowName& windowClass, bool hiddenInLayout = false) {
    MenuEntry e;
    e.control = QString::fromLatin1(control);
    e.caption = QString::fromUtf8(caption);
    e.functionName = QString::fromUtf8(functionText);
    if (gate == Gate::Right) e.rights = {QString::fromLatin1(right)};
    e.administrator = gate == Gate::Administrator;
    e.shortRefusal = true;
    e.windowClass = windowClass;
    // The window comes from the registry, so a later folder's window joins without editing this one.
    e.window = [cls = e.windowClass] { return Openers::Window(cls); };
    // Other rows leave this function empty, which available() takes as shown.
    if (hiddenInLayout) e.shown = [] { return false; };
    return e;
}

// A hidden button of the layout stays hidden; an unbuilt window leaves its button out.
bool available(const MenuEntry& r) { return (!r.shown || r.shown()) && Openers::IsRegistered(r.windowClass); }

}  // namespace

const std::vector<MenuEntry>& TF_Xtwh::Rows() {
    // Built on the first call and kept, so the returned reference and the rows behind it stay
    // valid.
    static const std::vector<MenuEntry> rows = {
        hubRow("btnBackup", "备份/恢复数据", Gate::Right, "qtcz:13", "备份/恢复数据库",
               Administration::Names::TF_Backup),
        hubRow("btnClear", "软件数据清理", Gate::Administrator, "", "", Administration::Names::TF_Sjql),
        hubRow("btnModi", "修改密码", Gate::None, "", "", WindowNames::TF_PwdModi),
        hubRow("btnReport", "报表设计", Gate::Right, "qtcz:17", "报表设计", WindowNames::TF_Bbsj),
        hubRow("btnLog", "查看日志", Gate::Right, "qtcz:14", "查看日志", Administration::Names::TF_ViewLog),
        hubRow("btnJz", "期初建账", Gate::Right, "qtcz:16", "期初建账", WindowNames::TF_Qcjz),
        hubRow("btnZt", "帐套管理", Gate::Right, "qtcz:19", "帐套管理", Administration::Names::TF_Ztgl, true),
        hubRow("btnTm", "条码打印", Gate::Right, "qtcz:18", "条码打印", MasterData::Names::TF_Tmdy),
        // The branch drop-down is not part of the delivered layout.
        hubRow("btnFd", "分店名设置(&Y)", Gate::Administrator, "", "", Administration::Names::TF_Fdsz, true),
        hubRow("btnFdData", "本店数据导出(&Z)", Gate::Administrator, "", "",
               Administration::Names::TF_FdExport, true),
        hubRow("btnGhpf", "更换皮肤", Gate::None, "", "", WindowNames::TF_Skin),
        hubRow("btnJs", "数据结算", Gate::Administrator, "", "", Administration::Names::TF_Nzjs),
        hubRow("btnRole", "角色管理", Gate::Administrator, "", "", Administration::Names::TF_Role),
    };
    return rows;
}

TF_Xtwh::TF_Xtwh(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Xtwh"));
    setWindowTitle(QStringLiteral("系统维护"));
    m_grid = new QGridLayout(this);
    m_grid->setSpacing(10);
    m_grid->setContentsMargins(16, 16, 16, 16);
    // Ties the window's size to the layout, so it follows the number of buttons shown.
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
    for (const MenuEntry& r : Rows()) {
        auto* b = new QPushButton(r.caption, this);
        b->setObjectName(r.control);
        b->setMinimumSize(120, 48);
        Guarded::connect(b, &QPushButton::clicked, this,
                         [this, control = r.control] { clickControl(control); });
    }
    // The loop above only creates the buttons; this call puts them into the grid.
    FormActivate();
}

void TF_Xtwh::FormActivate() {
    // The shown buttons close up in the layout's order, three to a row.
    int placed = 0;
    for (const MenuEntry& r : Rows()) {
        auto* b = findChild<QPushButton*>(r.control);
        // Taken out before being placed anew, because a button's cell depends on how many shown
        // ones precede it.
        m_grid->removeWidget(b);
        b->setVisible(available(r));
        // isHidden() reads the button's own flag. isVisible() would be false for every button
        // while the window itself is not yet on screen, as in the call from the constructor.
        if (!b->isHidden()) {
            // Row and column come from the count of shown buttons: with placed at 6 the button
            // goes to row 2, column 0.
            m_grid->addWidget(b, placed / 3, placed % 3);
            ++placed;
        }
    }
}

// An unknown name does nothing, and a row that is not available is ignored even when it is called
// by name.
void TF_Xtwh::clickControl(const QString& control) {
    for (const MenuEntry& r : Rows()) {
        if (r.control != control) continue;
        if (available(r)) OpenMenuEntry(r);
        return;
    }
}

#include "moc_Xtwh.cpp"
