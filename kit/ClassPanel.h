#pragma once
// The goods class panel of a filter: a read-only class field that, clicked, drops a panel with the
// class tree and "确定"/"退出" below itself over its window. "确定" or a double click writes the class's
// name into the field and announces it; "退出" hides the panel without a change.
#include <QFrame>

class GoodsClassTree;
class QLineEdit;
class QPushButton;

class ClassPanel : public QFrame {
    Q_OBJECT
public:
    // The panel floats over `window`; `suffix` ends its parts' names (RzPanel_GClass, DBTreeView,
    // btnOk2, btnExit2), so several panels of one window keep names of their own.
    ClassPanel(QWidget* window, QLineEdit* field, const QString& suffix = {});

    // Every class read again, the root chosen, the field emptied, the panel hidden.
    void reset();
    // Below the field, on top, with the focus in the tree.
    void drop();
    GoodsClassTree* tree() const { return m_tree; }

signals:
    // The field shows the current class of the tree.
    void taken();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take();
    QWidget* m_window = nullptr;
    QLineEdit* m_field = nullptr;
    GoodsClassTree* m_tree = nullptr;
};
