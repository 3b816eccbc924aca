/*
 * Turns flat rows into a tree and keeps each node's key, initials and last known caption as item
 * data, so callers can work with string keys. setRows creates the items, links them and then
 * applies icons, check boxes and edit flags; lookups by key go through itemOf, which walks the
 * tree. Qt's change signals become nodeChosen and nodeRenamed, and m_building holds both back
 * during a rebuild. PeopleCheckTree uses positions in m_people as keys, so its ticks and lists
 * refer to the last setPeople call.
 */
#include "platform/Trees.h"

#include <QColor>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStyle>
#include <functional>

namespace {
constexpr int kTreeKeyRole = Qt::UserRole;
constexpr int kTreeInitialsRole = Qt::UserRole + 1;
constexpr int kTreeCaptionRole = Qt::UserRole + 2;  // the caption before an in-place edit

void forEachTreeItem(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& visit) {
    visit(item);
    for (int i = 0; i < item->childCount(); ++i) forEachTreeItem(item->child(i), visit);
}
}  // namespace

ClassTree::ClassTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::currentItemChanged, this, &ClassTree::markCurrent);
    // itemChanged also fires for fonts, colours and ticks, so a rename is recognised only by the
    // text differing from the caption stored with the item.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (m_building) return;
        const QString now = item->text(0);
        if (now == item->data(0, kTreeCaptionRole).toString()) return;  // only the check box changed
        // Storing the caption is itself an item change, so the flag keeps this handler from acting
        // on it. Without the update, the next tick would count as a rename.
        m_building = true;
        item->setData(0, kTreeCaptionRole, now);
        m_building = false;
        emit nodeRenamed(item->data(0, kTreeKeyRole).toString(), now);
    });
}

void ClassTree::setRows(const std::vector<Row>& rows) {
    m_building = true;
    clear();
    // Every item exists before the first one is linked, so a child row may precede its parent.
    // When two rows share a key, the later one replaces the earlier in byKey and receives the
    // children.
    QHash<QString, QTreeWidgetItem*> byKey;
    std::vector<QTreeWidgetItem*> items;
    for (const Row& r : rows) {
        auto* item = new QTreeWidgetItem(QStringList{r.caption});
        item->setData(0, kTreeKeyRole, r.key);
        item->setData(0, kTreeInitialsRole, r.initials);
        item->setData(0, kTreeCaptionRole, r.caption);
        byKey.insert(r.key, item);
        items.push_back(item);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // With A under B and B under A, A is hung under B first; for B the walk up from A reaches
        // B itself, so B becomes a top node. An unlisted parent gives null, hence also a top node.
        QTreeWidgetItem* parent = rows[i].parent == rows[i].key ? nullptr : byKey.value(rows[i].parent);
        // Rows that name each other as parents (an imported referral chain can loop) would hang under
        // one another and vanish: the row that closes the loop becomes a top node instead.
        for (QTreeWidgetItem* up = parent; up; up = up->parent())
            if (up == items[i]) parent = nullptr;
        if (parent)
            parent->addChild(items[i]);
        else
            addTopLevelItem(items[i]);
    }
    // Icons and the tristate flag depend on childCount(), so these calls must follow the linking.
    // The items are new, so they need their flags again.
    markKinds();
    setCheckable(m_checkable);
    setRenamable(m_renamable);
    expandAll();
    m_building = false;
}

void ClassTree::markKinds() {
    if (m_nodeIcon.isNull()) {
        m_nodeIcon = style()->standardIcon(QStyle::SP_DirIcon);
        m_leafIcon = style()->standardIcon(QStyle::SP_FileIcon);
    }
    const QIcon& node = m_nodeIcon;
    const QIcon& leaf = m_leafIcon;
    for (int i = 0; i < topLevelItemCount(); ++i)
        forEachTreeItem(topLevelItem(i),
                        [&](QTreeWidgetItem* it) { it->setIcon(0, it->childCount() ? node : leaf); });
}

void ClassTree::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange) {
        // A new skin draws its own marks: the next rebuild asks for them again.
        m_nodeIcon = QIcon();
        m_leafIcon = QIcon();
    }
    QTreeWidget::changeEvent(event);
}

void ClassTree::setCheckable(bool on) {
    m_checkable = on;
    // setRows calls this while it is still building, so the earlier value is restored; a plain
    // false would let signals through during the rest of the rebuild.
    const bool was = m_building;
    m_building = true;
    for (int i = 0; i < topLevelItemCount(); ++i)
        forEachTreeItem(topLevelItem(i), [&](QTreeWidgetItem* it) {
            Qt::ItemFlags f = it->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            if (on) {
                f |= Qt::ItemIsUserCheckable;
                if (it->childCount()) f |= Qt::ItemIsAutoTristate;
                // An item without a check state shows no box, so it gets one here; a state it
                // already has is kept.
                if (!it->data(0, Qt::CheckStateRole).isValid()) it->setCheckState(0, Qt::Unchecked);
            }
            it->setFlags(f);
        });
    m_building = was;
}

void ClassTree::setRenamable(bool on) {
    m_renamable = on;
    const bool was = m_building;
    m_building = true;
    for (int i = 0; i < topLevelItemCount(); ++i)
        forEachTreeItem(topLevelItem(i), [&](QTreeWidgetItem* it) {
            it->setFlags(on ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
        });
    setEditTriggers(on ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
    m_building = was;
}

QTreeWidgetItem* ClassTree::itemOf(const QString& key) const {
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < topLevelItemCount() && !found; ++i)
        forEachTreeItem(topLevelItem(i), [&](QTreeWidgetItem* it) {
            // The walk cannot be stopped from inside, so testing found keeps the first match.
            if (!found && it->data(0, kTreeKeyRole).toString() == key) found = it;
        });
    return found;
}

QString ClassTree::currentKey() const {
    return currentItem() ? currentItem()->data(0, kTreeKeyRole).toString() : QString();
}

QString ClassTree::captionOf(const QString& key) const {
    const QTreeWidgetItem* it = itemOf(key);
    return it ? it->text(0) : QString();
}

bool ClassTree::selectKey(const QString& key) {
    QTreeWidgetItem* it = itemOf(key);
    if (it) {
        setCurrentItem(it);
        scrollToItem(it);
    }
    return it != nullptr;
}

bool ClassTree::isLeaf(const QString& key) const {
    const QTreeWidgetItem* it = itemOf(key);
    return it && it->childCount() == 0;
}

void ClassTree::markCurrent(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (previous) {
        QFont f = previous->font(0);
        f.setBold(false);
        previous->setFont(0, f);
        previous->setData(0, Qt::ForegroundRole, QVariant());
    }
    if (current) {
        QFont f = current->font(0);
        f.setBold(true);
        current->setFont(0, f);
        current->setForeground(0, QColor(Qt::red));
        if (!m_building) emit nodeChosen(current->data(0, kTreeKeyRole).toString());
    }
}

bool ClassTree::findNext(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    std::vector<QTreeWidgetItem*> order;
    for (int i = 0; i < topLevelItemCount(); ++i)
        forEachTreeItem(topLevelItem(i), [&](QTreeWidgetItem* it) { order.push_back(it); });
    const auto n = order.size();
    // The search begins behind the current node, or at the first node when there is none. With 5
    // nodes and the last one current, start is 5 and the modulo visits 0, 1, 2, 3 and then 4, so
    // the current node is tried last.
    size_t start = 0;
    for (size_t i = 0; i < n; ++i)
        if (order[i] == currentItem()) start = i + 1;
    for (size_t k = 0; k < n; ++k) {
        QTreeWidgetItem* it = order[(start + k) % n];
        if (it->text(0).contains(t, Qt::CaseInsensitive) ||
            it->data(0, kTreeInitialsRole).toString().startsWith(t, Qt::CaseInsensitive)) {
            setCurrentItem(it);
            scrollToItem(it);
            return true;
        }
    }
    return false;
}

void ClassTree::renameCurrent() {
    if (currentItem() && m_renamable) editItem(currentItem(), 0);
}

QStringList ClassTree::checkedKeys() const {
    QStringList keys;
    for (int i = 0; i < topLevelItemCount(); ++i)
        forEachTreeItem(topLevelItem(i), [&](QTreeWidgetItem* it) {
            // A partly ticked parent is left out, while one whose children are all ticked is
            // listed with its own key.
            if (it->checkState(0) == Qt::Checked) keys << it->data(0, kTreeKeyRole).toString();
        });
    return keys;
}

void ClassTree::setChecked(const QString& key, bool checked) {
    if (QTreeWidgetItem* it = itemOf(key)) it->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void ClassTree::setAllChecked(bool checked) {
    // Only top nodes are set; the tristate flag given by setCheckable carries the state down to
    // their children, so check boxes must be switched on first.
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// ---- PeopleCheckTree ----

PeopleCheckTree::PeopleCheckTree(QWidget* parent) : ClassTree(parent) {}

void PeopleCheckTree::setPeople(const QString& rootCaption,
                                const std::vector<std::pair<QString, QString>>& people) {
    m_people = people;
    // The people name the root's empty key as their parent, and "#root" matches no row, so the
    // root becomes the top node. A person's key is his index, which keeps equal names apart.
    std::vector<Row> rows{{QString(), QStringLiteral("#root"), rootCaption, {}}};
    for (size_t i = 0; i < people.size(); ++i)
        rows.push_back({QString::number(i), QString(), people[i].first, {}});
    setRows(rows);
    setCheckable(true);
    setAllChecked(false);
}

void PeopleCheckTree::checkNames(const QString& storedNames) {
    const QStringList names =
        storedNames.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    // For people A, B, C and the stored text "A,C,", A matches and moves next to 1, B is unticked,
    // and C matches. Stored names must follow the people's order, as an unmatched name holds back
    // those after it.
    int next = 0;
    for (size_t i = 0; i < m_people.size(); ++i) {
        const bool match = next < names.size() && m_people[i].first == names.at(next);
        setChecked(QString::number(i), match);
        if (match) ++next;
    }
}

QString PeopleCheckTree::nameList() const {
    // The root's empty key is skipped because it is no index into m_people. numberList walks the
    // same keys, so the nth name and nth number belong together.
    QString out;
    for (const QString& k : checkedKeys())
        if (!k.isEmpty()) out += m_people[k.toUInt()].first + QLatin1Char(',');
    return out;
}

QString PeopleCheckTree::numberList() const {
    QString out;
    for (const QString& k : checkedKeys())
        if (!k.isEmpty()) out += m_people[k.toUInt()].second + QLatin1Char(',');
    return out;
}

bool PeopleCheckTree::anyChecked() const { return !nameList().isEmpty(); }

#include "moc_Trees.cpp"
