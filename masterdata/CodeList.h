#pragma once
// The small lists suppliers and customers refer to by name (supplier types, customer types,
// zones): one pattern of a grid with an edit panel in the window, written once and configured per list.
#include <QString>
#include <QStringList>

#include "platform/FormBase.h"

class DataGrid;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class SqlRowModel;

struct CodeListSpec {
    QString className;  // "TF_Zone"
    QString tab;        // "所属地区设置"
    QString table, snField, nameField, defaultField;
    QString jmField;      // the pinyin short code, when the list keeps one
    QString nameCaption;  // the grid's caption of the name column
    QString nameLabel;    // the panel's label of the name field
    int nameLength = 32;
    bool keyFilter = true;  // reserved characters dropped from the name as typed
    QString searchLabel;    // a search line over number, name and short code; empty: none
    QString emptyText;      // refusal of an empty name
    QStringList usedBy;     // "table.column" that refer to an entry by name
    QString inUseText;      // refusal of deleting an entry in use
    QString deleteQuestion;
};

class CodeListDialog : public FormBase {
    Q_OBJECT
public:
    explicit CodeListDialog(CodeListSpec listSpec, QWidget* parent = nullptr);
    ~CodeListDialog() override;

    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    // The panel's "确定": saves the entry and hides the panel.
    void btnOKClick();
    // "退出": remembers the entry under the cursor for the calling editor and closes.
    void btnExitClick();

    // Whether the window was left with "退出", and the entry then under the cursor.
    bool leftByExit() const { return m_leftByExit; }
    const QString& chosenName() const { return m_chosen; }
    const QString& mode() const { return m_mode; }

    DataGrid* grid = nullptr;
    QLineEdit* tKey = nullptr;  // the searchable lists only
    QFrame* pnlEdit = nullptr;
    QLineEdit* tname = nullptr;
    QCheckBox* chkDefault = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;

protected:
    void onSaveKey() override;

private:
    void showPanel(const QString& mode);
    void hidePanel();
    void search();
    QString currentText(const QString& field) const;

    CodeListSpec m_spec;
    SqlRowModel* m_model = nullptr;
    QString m_mode;
    QString m_chosen;
    bool m_leftByExit = false;
};
