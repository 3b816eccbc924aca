#pragma once
// The filter dialogs of the statistics windows ("查询", "查找"): a party field whose list narrows as
// one types, and a few combos. They only collect: "确定(F5)" leaves "1" in argFlag, the picked party's
// number in its slot, and the window reads the combos after the dialog closed.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/DataGrid.h"
#include "platform/FormBase.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QuickPicker;

struct StatsFilterSetup {
    QString className, title;
    QString partyLabel, partyField;  // "客户名称：", "tKh"
    QString partyPanel;              // object name of the picker
    QString partySql;                // the rows to pick from
    std::vector<GridColumn> partyColumns;
    QStringList partySearch;  // the typed text is looked for in these
    QString snField, nameField;
    QString* slot = nullptr;  // gets the picked party's number
    struct Combo {
        QString name, label;
        std::function<void(QComboBox*)> fill;  // at every activation, first item chosen
    };
    std::vector<Combo> combos;  // placed after the party field, in order
    bool partyFirst = true;     // the party field above the combos, else below
};

class StatsFilterDialog : public FormBase {
    Q_OBJECT
public:
    explicit StatsFilterDialog(StatsFilterSetup setup, QWidget* parent = nullptr);

    // The slot and the party field emptied, the combos filled with their first item chosen, the
    // focus in the party field.
    void FormActivate() override;
    void btnOKClick();
    QComboBox* combo(const QString& name) const;

    QLineEdit* party = nullptr;
    QuickPicker* partyPanel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    StatsFilterSetup m_setup;
    std::vector<QComboBox*> m_combos;
};

// Fixed texts, the first chosen.
std::function<void(QComboBox*)> FixedItems(const QStringList& items);

// The lower panel of a statistics window with two grids: 245 pixels up to a window of 650, else half
// of what the window has beyond 260, less 30.
int StatsLowerPanelHeight(int windowHeight);
