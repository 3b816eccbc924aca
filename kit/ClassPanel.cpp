/*
 * Lets the user pick a goods class from a tree that floats over the window. A press on the field
 * reaches eventFilter, which calls drop; the confirm button or a double click then runs take,
 * which writes the name, hides the panel and emits taken.
 */
#include "kit/ClassPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/GoodsClassTree.h"
#include "platform/GuardedConnect.h"

ClassPanel::ClassPanel(QWidget* window, QLineEdit* field, const QString& suffix)
    : QFrame(window), m_window(window), m_field(field) {
    setObjectName(QStringLiteral("RzPanel_GClass") + suffix);
    setFrameShape(QFrame::StyledPanel);
    // The panel lies over sibling widgets, which would show through an unfilled background.
    setAutoFillBackground(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    m_tree = new GoodsClassTree(this);
    m_tree->setObjectName(QStringLiteral("DBTreeView") + suffix);
    box->addWidget(m_tree, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOk2") + suffix);
    ok->setAutoDefault(false);
    auto* exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("btnExit2") + suffix);
    exit->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    box->addLayout(buttons);
    resize(240, 300);
    hide();
    m_field->setReadOnly(true);
    m_field->installEventFilter(this);
    Guarded::connect(ok, &QPushButton::clicked, this, &ClassPanel::take);
    Guarded::connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &ClassPanel::take);
    Guarded::connect(exit, &QPushButton::clicked, this, &QWidget::hide);
}

// Does not emit taken, so a caller that filters by the field must refresh by itself.
void ClassPanel::reset() {
    m_tree->reload();
    m_tree->selectRoot();
    m_field->clear();
    hide();
}

void ClassPanel::drop() {
    // mapTo needs m_window to be an ancestor of the field. With the field's bottom at 150 in a
    // window 400 high, the panel becomes 400 - 150 - 4 = 246 high; the limits are 120 and 300.
    const QPoint at = m_field->mapTo(m_window, QPoint(0, m_field->height()));
    // A small dialog keeps the whole panel inside itself.
    resize(width(), std::clamp(m_window->height() - at.y() - 4, 120, 300));
    move(at);
    show();
    raise();
    m_tree->setFocus();
}

void ClassPanel::take() {
    m_field->setText(m_tree->currentName());
    hide();
    emit taken();
}

// The press is not swallowed here, so the field still gets it after the panel has dropped.
bool ClassPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::MouseButtonPress) drop();
    return QFrame::eventFilter(watched, event);
}

#include "moc_ClassPanel.cpp"
