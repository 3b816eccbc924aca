#pragma once
// The goods class tree every window shows (goods list, goods editors, import wizard, class dialog,
// price window, goods pickers): all of jxc_goodsclass in key order, with the class maintenance of its
// pop-up menu configured per window (captions; no menu at all where a window only picks a class).
#include <QString>

#include "platform/Trees.h"

class QAction;
class QMenu;

class GoodsClassTree : public ClassTree {
    Q_OBJECT
public:
    // Pop-up captions of one window; an empty caption leaves the item out, all empty: no menu.
    struct Menu {
        QString add;
        QString rename;
        QString remove;
        QString move;
    };
    static Menu listMenu();    // the goods list window's captions (with the move)
    static Menu editorMenu();  // the goods editors' captions

    explicit GoodsClassTree(QWidget* parent = nullptr);
    void setMenu(const Menu& menu);
    // Only the classes below the root (the pickers' trees); the root's children stand at the top.
    void setBelowRootOnly(bool on) { m_belowRootOnly = on; }

    // Re-reads every class; keeps the current class when it still exists, else selects the root.
    void reload();
    // The same without announcing the class again (a window whose rows follow the class keeps them).
    void reloadQuietly();
    void selectRoot();
    // Selects the first class, in tree order, without sub-classes, without announcing it.
    void selectFirstLeafQuietly();

    int currentClassKey() const;  // 0 without a current node
    QString currentCode() const;  // gc_sn of the current class; empty for the root
    QString currentName() const;
    QString currentCid() const;

    // Adds "新类别" under the current class and starts renaming it.
    void addClass();
    // Deletes the current class after the goods check and the question.
    void deleteClass();
    // Selects the first class (not the root) whose short code or name begins with `text`; false
    // when there is none.
    bool findClass(const QString& text);

    // The pop-up as it would show now: rename, delete and move disabled on the root.
    QMenu* buildMenu();

signals:
    void classChosen(int gcKey);
    void classRenamed(int gcKey);
    void classDeleted();
    void moveRequested(int gcKey);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString field(const QString& column) const;
    Menu m_menu;
    QMenu* m_popup = nullptr;
    bool m_quiet = false;
    bool m_belowRootOnly = false;
};
