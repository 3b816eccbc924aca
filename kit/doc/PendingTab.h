#pragma once
// The pending documents of a kind as a tab of their own: search (party, date order, free text), the
// documents over the lines of the one under the cursor, audit one and all, delete, export and the
// list print. A statement configures it, so windows that are not document windows (split and bundle,
// the finance registers) list their pending rows with it too; the owner wires the buttons to its
// own steps.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "core/database/DBO.h"
#include "kit/doc/DocColumns.h"

class DataGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QuickPicker;
class SqlRowModel;

// Audits the documents (number, date) one by one in the order given, each by `audit` in its own
// transaction: `check` (non-empty text refuses one with that message), then `skip` (true passes it
// over without a word: the caller reports it its own way), then `audit` (false: the database held it
// audited already); a refusal or a failed audit is shown and the next one goes on.
// Returns how many it audited.
int AuditInTurn(const std::vector<std::pair<QString, QString>>& docs,
                const std::function<QString(const QString& number, const QString& date)>& check,
                const std::function<bool(const QString& number)>& audit,
                const std::function<bool(const QString& number)>& skip = {});

struct PendingSetup {
    // The pending rows before the search's filters and order. Its columns are named directly by the
    // fields below (alias them in the statement as needed); "ck_asn" carries the operator binding.
    QString statement;
    QString numberColumn, dateColumn;
    QString partyNameColumn;  // the party picker's name column
    // Shown above the lines: the caption, then the current row's column (empty: the number caption).
    QString labelCaption, labelColumn;
    QString numberCaption;     // without a label column: shown above the lines with the document's number
    QStringList partyColumns;  // the party text looks in these; empty: no party filter
    QStringList keyColumns;    // the free text looks in these
    QString linesStatement;    // the lines of one document, its number as the one bound value
    std::vector<DocColumn> columns, lineColumns;
    QString partyCaption, partyAllText, partyCurrentText, partyAllCheck;
    QString explanation, listReportTitle;
    // Captions of the search line and the buttons.
    QString dateOrder, orderUp, orderDown, searchKey, search;
    QString auditAll, deleteDocument, changeDate, view, printAll, printList, exportList;
    QString addLine, modifyLine, deleteLine;
};

class PendingTab : public QWidget {
    Q_OBJECT
public:
    explicit PendingTab(QWidget* parent = nullptr);

    // Applies a (new) setup: texts, grid columns; the lists close until the next search.
    void configure(PendingSetup setup);
    const PendingSetup& setup() const { return m_setup; }

    // The search of the search line; the first document's lines are listed.
    void search();
    // The document under the cursor; empty when the list has none.
    QString number() const;
    // The lines of the document under the cursor (closed with no document).
    void listLines();
    // The list read again on the same document and, when given, the same line.
    void reload(const QString& lineId = {});
    // Every listed document in list order: `check` (non-empty text refuses it with that message),
    // then `audit`; a refusal or a failed audit is shown and the next one goes on; the list is read
    // again at the end however the run ended.
    void auditEach(const std::function<QString(const QString& number, const QString& date)>& check,
                   const std::function<void(const QString& number)>& audit,
                   const std::function<bool(const QString& number)>& skip = {});
    void exportList();
    void printList();

    QLineEdit* partyEdit = nullptr;
    QPushButton* partyButton = nullptr;
    QCheckBox* chkAllParty = nullptr;
    QuickPicker* partyPicker = nullptr;
    QComboBox* comOrder = nullptr;
    QLineEdit* tkey = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnCheckAll = nullptr;
    QPushButton* btnDeleDoc = nullptr;
    QPushButton* btnModiDate = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnPrintAll = nullptr;
    QPushButton* btnPrintList = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnShAdd = nullptr;
    QPushButton* btnShModi = nullptr;
    QPushButton* btnShDele = nullptr;
    DataGrid* grid = nullptr;
    DataGrid* lines = nullptr;
    QLabel* lblParty = nullptr;
    SqlRowModel* model = nullptr;
    SqlRowModel* linesModel = nullptr;

signals:
    // Another document came under the cursor (or none); its lines are listed already.
    void documentChanged();

private:
    PendingSetup m_setup;
    QLabel* m_partyLabel = nullptr;
    QWidget* m_partyBox = nullptr;
    QLabel* m_orderLabel = nullptr;
    QLabel* m_keyLabel = nullptr;
    QLabel* m_explanation = nullptr;
};
