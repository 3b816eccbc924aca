#pragma once
// The "高级查询" dialogs of the document queries (purchases, sales): a partner text with its picker, the
// document dates, a warehouse, an operator and a goods class. They only collect: "查询(F5)" leaves "1"
// in argContext, a chosen class leaves its gc_sn in argGoodsSn, and the query reads the rest through
// criteria() after the dialog closed.
#include <QDate>
#include <QStringList>
#include <functional>
#include <vector>

#include "kit/WindowName.h"
#include "platform/DataGrid.h"
#include "platform/FormBase.h"

class ClassPanel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class SqlRowModel;

// What a partner picker lists and searches, and the editor its "修改(F9)" opens (argExtra: the number).
struct PartyPickSetup {
    QString className;
    QString searchLabel;  // "查找供货商(F2)："
    QString gridName = QStringLiteral("cxGrid1");
    QString sql;  // the active partners, by id
    std::vector<GridColumn> columns;
    QStringList searchFields;  // any of them contains the typed text
    QString nameField;         // what the filter's partner text gets
    QString snField;
    WindowName editor;
};

// A borderless partner list shown modally under its filter dialog: typing narrows it, "确定(F5)" or a
// double click writes the current partner's name into the filter's partner text.
class PartyPickDialog : public FormBase {
    Q_OBJECT
public:
    explicit PartyPickDialog(PartyPickSetup setup, QWidget* parent = nullptr);

    void FormActivate() override;
    // The field the chosen name goes to.
    void setTarget(QLineEdit* field) { m_target = field; }
    void tkeyChange();
    void btnOKClick();
    void btnModiClick();
    SqlRowModel* model() const { return m_model; }

    QLineEdit* tkey = nullptr;
    DataGrid* grid = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnModi = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PartyPickSetup m_setup;
    SqlRowModel* m_model = nullptr;
    QLineEdit* m_target = nullptr;
};

// The criteria the filter dialog hands its query.
struct DocQueryCriteria {
    QDate from;
    QDate to;
    QString party;         // trimmed
    QString warehouseKey;  // "-1": every warehouse
    QString operatorName;  // empty for "所有操作员"
};

struct QueryFilterSetup {
    QString className;
    QString partyLabel;  // "供  货  商："
    QString partyName;   // object name of the partner text ("tghs")
    std::function<PartyPickDialog*()> picker;
};

class QueryFilterDialog : public FormBase {
    Q_OBJECT
public:
    explicit QueryFilterDialog(QueryFilterSetup setup, QWidget* parent = nullptr);

    // Dates from the first of last month to today, the warehouses the operator works in, every
    // operator, the class tree at its root, both texts empty, argContext empty.
    void FormActivate() override;
    // "查询(F5)": argContext "1", closed.
    void btnOKClick();
    // The picker, its corner 80 pixels left of and 45 below this dialog's client origin.
    void btnGhsClick();
    DocQueryCriteria criteria() const;

    QLineEdit* partyEdit = nullptr;
    QPushButton* btnGhs = nullptr;
    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    QComboBox* comCk = nullptr;
    QComboBox* comAdmin = nullptr;
    QLineEdit* tsplb = nullptr;
    ClassPanel* classPanel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QueryFilterSetup m_setup;
};
