#include "platform/FormBuilder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FormBuilder::FormBuilder(QWidget* form) : m_form(form) {
    auto* main = new QVBoxLayout(form);
    m_content = new QVBoxLayout;
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    main->addLayout(m_content, 1);
    main->addLayout(m_buttons);
}

QGridLayout* FormBuilder::grid() {
    if (!m_grid) {
        m_grid = new QGridLayout;
        m_content->addLayout(m_grid);
        m_row = 0;
    }
    return m_grid;
}

QPushButton* FormBuilder::button(const char* name, const QString& caption) {
    auto* b = make<QPushButton>(name);
    b->setText(caption);
    b->setAutoDefault(false);
    m_buttons->addWidget(b);
    return b;
}

QLabel* FormBuilder::row(const QString& caption, QWidget* field, QWidget* second) {
    auto* label = new QLabel(caption, m_form);
    label->setBuddy(field);
    QGridLayout* g = grid();
    g->addWidget(label, m_row, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(field, m_row, 1, 1, second ? 1 : 2);
    if (second) g->addWidget(second, m_row, 2);
    ++m_row;
    return label;
}

QWidget* FormBuilder::add(QWidget* widget, int stretch) {
    m_content->addWidget(widget, stretch);
    m_grid = nullptr;
    return widget;
}

void FormBuilder::add(QLayout* layout, int stretch) {
    m_content->addLayout(layout, stretch);
    m_grid = nullptr;
}

void FormBuilder::fixedSize() { m_form->layout()->setSizeConstraint(QLayout::SetFixedSize); }
