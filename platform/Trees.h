#pragma once
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <utility>
#include <vector>

// A tree of classes bound to (key, parent, caption) rows: nodes with children and leaves carry
// different marks, the chosen node is shown bold and red, a node is found by its name or the
// initials of its name, can be renamed in place and, when asked, carries a check box.
class ClassTree : public QTreeWidget {
    Q_OBJECT
public:
    struct Row {
        QString key;
        QString parent;  // key of the parent; a row whose parent is not listed is a top node
        QString caption;
        QString initials;  // short code searched by findNext
    };

    explicit ClassTree(QWidget* parent = nullptr);

    // Rebuilds the tree from rows given in display order; all nodes expanded.
    void setRows(const std::vector<Row>& rows);
    void setCheckable(bool on);  // check boxes on every node; a node's box ticks its children
    void setRenamable(bool on);  // F2 or a slow double click edits the caption in place

    QString currentKey() const;
    QString captionOf(const QString& key) const;
    bool selectKey(const QString& key);
    bool isLeaf(const QString& key) const;
    // The next node after the current one (wrapping) whose caption contains `text` or whose
    // initials begin with it, letter case ignored; selects it and returns whether one was found.
    bool findNext(const QString& text);
    // Starts editing the current node's caption.
    void renameCurrent();

    QStringList checkedKeys() const;  // in tree order
    void setChecked(const QString& key, bool checked);
    void setAllChecked(bool checked);

signals:
    void nodeChosen(const QString& key);  // the current node changed
    void nodeRenamed(const QString& key, const QString& caption);

protected:
    QTreeWidgetItem* itemOf(const QString& key) const;
    void changeEvent(QEvent* event) override;

private:
    void markCurrent(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void markKinds();
    // The style's node and leaf marks, read once: the style decodes their pictures on every request
    // and the pickers rebuild their trees at each opening.
    QIcon m_nodeIcon, m_leafIcon;
    bool m_building = false;
    bool m_checkable = false;
    bool m_renamable = false;
};

// A check tree of people under one root: produces the comma-terminated name and number lists that
// warehouses, customers and roles store ("admin,张三,", "100001,100002,").
class PeopleCheckTree : public ClassTree {
    Q_OBJECT
public:
    explicit PeopleCheckTree(QWidget* parent = nullptr);

    // (name, number) pairs in display order under a root with this caption; nothing ticked.
    void setPeople(const QString& rootCaption, const std::vector<std::pair<QString, QString>>& people);
    // Ticks the people of a stored name list: walking the people in order, a person is ticked when
    // his name equals the next stored name not yet matched. Commas and blanks separate the names.
    void checkNames(const QString& storedNames);
    QString nameList() const;
    QString numberList() const;
    bool anyChecked() const;

private:
    std::vector<std::pair<QString, QString>> m_people;
};
