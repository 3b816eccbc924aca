/*
 * Shows the goods classes of jxc_goodsclass as a tree and lets the user add, rename or delete
 * them. Changes are written through the Comm functions, and reload() refills the nodes from the
 * table and finds the selection again by key. A node choice is passed on as classChosen unless
 * m_quiet is set, which the quiet methods do around their selection change. Details of the current
 * class, such as its code and name, are queried on each call and not taken from the node. A move
 * is only requested through moveRequested; nothing is changed here.
 */
#include "kit/GoodsClassTree.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTreeWidgetItemIterator>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/posting/GoodsClass.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

GoodsClassTree::Menu GoodsClassTree::listMenu() {
    return {QStringLiteral("创建类别(&W)"), QStringLiteral("重命名(&X)"), QStringLiteral("删除类别(&Y)"),
            QStringLiteral("类别移动(&Z)")};
}

GoodsClassTree::Menu GoodsClassTree::editorMenu() {
    return {QStringLiteral("创建类别(&X)"), QStringLiteral("重命名(&Y)"), QStringLiteral("删除类别(&Z)"), {}};
}

GoodsClassTree::GoodsClassTree(QWidget* parent) : ClassTree(parent) {
    setObjectName(QStringLiteral("treeGoodsClass"));
    setHeaderHidden(true);
    Guarded::connect(this, &ClassTree::nodeChosen, this, [this](const QString& key) {
        if (!m_quiet) emit classChosen(key.toInt());
    });
    Guarded::connect(this, &ClassTree::nodeRenamed, this, [this](const QString& key, const QString& caption) {
        // Trimming comes before the cut to 64, so a caption of spaces alone counts as emptied and
        // the reload puts the stored name back on the node.
        const QString name = caption.trimmed().left(64);
        if (name.isEmpty()) {  // an emptied caption keeps the old name
            reload();
            return;
        }
        Comm::RenameGoodsClass(key.toInt(), name);
        emit classRenamed(key.toInt());
    });
}

void GoodsClassTree::setMenu(const Menu& menu) {
    m_menu = menu;
    // An empty rename caption switches off renaming in the tree as well, not just the menu item.
    setRenamable(!menu.rename.isEmpty());
}

void GoodsClassTree::reload() {
    // Taken before the rows are replaced, since the key can find the class again among the new
    // ones. After a deletion selectKey() fails and the first top node is selected instead.
    const QString keep = currentKey();
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT gc_key, gc_pid, gc_name, gc_jm FROM jxc_goodsclass %1 ORDER BY gc_key, gc_pid")
            .arg(m_belowRootOnly ? QStringLiteral("WHERE gc_pid <> 0") : QString()));
    std::vector<Row> rows;
    rows.reserve(r.count());
    for (int i = 0; i < r.count(); ++i)
        rows.push_back({r.text(i, QStringLiteral("gc_key")), r.text(i, QStringLiteral("gc_pid")),
                        r.text(i, QStringLiteral("gc_name")), r.text(i, QStringLiteral("gc_jm"))});
    setRows(rows);
    if (keep.isEmpty() || !selectKey(keep)) selectRoot();
}

void GoodsClassTree::selectFirstLeafQuietly() {
    // The walk visits a parent before its children: with A holding A1 and A2 and followed by B, it
    // passes over A and picks A1. An empty tree leaves the selection alone.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->childCount() > 0) continue;
        // The flag hides only what is delivered before it is cleared, so the selection change must
        // stay between the two assignments.
        m_quiet = true;
        setCurrentItem(*it);
        m_quiet = false;
        return;
    }
}

void GoodsClassTree::reloadQuietly() {
    m_quiet = true;
    reload();
    m_quiet = false;
}

void GoodsClassTree::selectRoot() {
    if (topLevelItemCount() == 0) return;
    setCurrentItem(topLevelItem(0));
    topLevelItem(0)->setExpanded(true);
}

QString GoodsClassTree::field(const QString& column) const {
    const QString key = currentKey();
    if (key.isEmpty()) return {};
    // A placeholder cannot stand for a column name, so `column` goes into the statement text and
    // must be a fixed name from code; the key is bound.
    return DBO::QueryValue(QStringLiteral("SELECT %1 FROM jxc_goodsclass WHERE gc_key = ?").arg(column),
                           {key.toInt()});
}

int GoodsClassTree::currentClassKey() const { return currentKey().toInt(); }
QString GoodsClassTree::currentCode() const { return field(QStringLiteral("gc_sn")); }
QString GoodsClassTree::currentName() const { return field(QStringLiteral("gc_name")); }
QString GoodsClassTree::currentCid() const { return field(QStringLiteral("gc_cid")); }

void GoodsClassTree::addClass() {
    if (currentKey().isEmpty()) return;
    int key = 0;
    try {
        key = Comm::AddGoodsClass(currentClassKey());
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        return;
    }
    // The new class has no node until the reload, and renameCurrent() acts on the current node, so
    // these three calls must keep their order.
    reload();
    selectKey(QString::number(key));
    renameCurrent();
}

void GoodsClassTree::deleteClass() {
    if (currentKey().isEmpty()) return;
    const int key = currentClassKey();
    if (Comm::GoodsClassHasGoods(key)) {
        Prompt::Info(QStringLiteral("该类别下有商品信息，不能删除！"));
        return;
    }
    // The root (gc_pid 0) is never deleted. It returns without a message here, unless the goods
    // check above has already answered.
    if (field(QStringLiteral("gc_pid")) == QLatin1String("0")) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除当前类别吗?"))) return;
    Comm::DeleteGoodsClass(key);
    reload();
    // Emitted after the reload, so a receiver finds the tree without the deleted class and another
    // node selected.
    emit classDeleted();
}

bool GoodsClassTree::findClass(const QString& text) {
    if (text.isEmpty()) return false;
    // For "ab" the first 2 characters of gc_jm are compared with "AB" and those of gc_name with
    // "ab" as typed. With substr instead of LIKE, a typed "%" or "_" is an ordinary character.
    const QString name = DBO::QueryValue(
        QStringLiteral("SELECT gc_name FROM jxc_goodsclass WHERE gc_pid <> 0 AND "
                       "(substr(gc_jm, 1, ?) = ? OR substr(gc_name, 1, ?) = ?) ORDER BY gc_key LIMIT 1"),
        {static_cast<int>(text.size()), text.toUpper(), static_cast<int>(text.size()), text});
    if (name.isEmpty()) return false;
    const QList<QTreeWidgetItem*> found = findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // The query reads the table but this search reads the nodes, so a name stored since the last
    // reload() may have no node and then gives false.
    if (found.isEmpty()) return false;
    setCurrentItem(found.first());
    found.first()->setExpanded(true);
    scrollToItem(found.first());
    return true;
}

QMenu* GoodsClassTree::buildMenu() {
    // Each call replaces the menu, so captions and enabled states are current, and a pointer
    // returned earlier is no longer valid.
    delete m_popup;
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("pmClass"));
    const bool onClass = !currentKey().isEmpty() && field(QStringLiteral("gc_pid")) != QLatin1String("0");
    auto item = [this](const QString& caption, bool enabled, auto run) {
        if (caption.isEmpty()) return;
        QAction* a = m_popup->addAction(caption);
        a->setEnabled(enabled);
        Guarded::connect(a, &QAction::triggered, this, run);
    };
    item(m_menu.add, true, [this] { addClass(); });
    item(m_menu.rename, onClass, [this] { renameCurrent(); });
    item(m_menu.remove, onClass, [this] { deleteClass(); });
    item(m_menu.move, onClass, [this] {
        if (currentKey().isEmpty()) {
            Prompt::Info(QStringLiteral("请选择类别！"));
            return;
        }
        if (currentCode().isEmpty()) return;
        emit moveRequested(currentClassKey());
    });
    return m_popup;
}

void GoodsClassTree::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu.add.isEmpty() && m_menu.rename.isEmpty() && m_menu.remove.isEmpty() && m_menu.move.isEmpty())
        return;
    // popup() returns at once while the menu is still open, so the menu has to outlive this call;
    // the tree keeps it in m_popup.
    buildMenu()->popup(event->globalPos());
}

#include "moc_GoodsClassTree.cpp"
