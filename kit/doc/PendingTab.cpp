/*
 * Lists pending documents above the lines of the selected one, all driven by the PendingSetup
 * given to configure. search builds the filtered statement and opens the upper model; moving the
 * cursor there runs listLines, which opens the lower model for the number under the cursor, and
 * then emits documentChanged. reload repeats the last query and returns to the same document, and
 * auditEach hands the listed documents to AuditInTurn. configure has to run before the first
 * search, since the statement and the column names come from it.
 */
#include "kit/doc/PendingTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/GridExport.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/ListReport.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"

PendingTab::PendingTab(QWidget* parent) : QWidget(parent) {
    model = new SqlRowModel(this);
    linesModel = new SqlRowModel(this);
    FormBuilder ui(this);
    ui.margins(4);
    partyEdit = ui.make<QLineEdit>("tghs2");
    partyEdit->setMaxLength(32);
    KeyFilter::Install(partyEdit);
    partyButton = ui.dotsButton("btnSeleGhs2");
    comOrder = ui.make<QComboBox>("comOrder");
    // Two blank entries hold the places: configure sets their texts by index, and search reads
    // index 1 as descending.
    comOrder->addItems({QString(), QString()});
    tkey = ui.make<QLineEdit>("tkey");
    KeyFilter::Install(tkey);
    FormBar search = ui.bar();
    m_partyBox = ui.withButton(partyEdit, partyButton);
    m_partyLabel = search.pair(QStringLiteral(" "), m_partyBox, 1);
    m_orderLabel = search.pair(QStringLiteral(" "), comOrder);
    m_orderLabel->setObjectName(QStringLiteral("lblOrder"));
    m_keyLabel = search.pair(QStringLiteral(" "), tkey, 2);
    m_keyLabel->setObjectName(QStringLiteral("lblKey"));
    btnSearch = search.button("btnSearch2", QString());

    FormBar bar = ui.bar();
    btnCheckAll = bar.button("btnCheckAll", QString());
    btnDeleDoc = bar.button("btnDeleDoc", QString());
    btnModiDate = bar.button("btnModiDate", QString());
    btnView = bar.button("btnView", QString());
    btnPrintAll = bar.button("btnPrintAll", QString());
    btnPrintList = bar.button("btnPrintList", QString());
    btnExport = bar.button("btnExport", QString());

    // The pending documents over the lines of the one under the cursor.
    auto* split = ui.make<QSplitter>("splitPending");
    split->setOrientation(Qt::Vertical);
    ui.add(split, 1);
    grid = ui.make<DataGrid>("cxGrid2");
    grid->setModel(model);
    auto* linesPanel = ui.make<QWidget>("pnlShsp");
    FormBuilder low(linesPanel);
    low.margins(0);
    FormBar lbar = low.bar();
    lblParty = low.make<QLabel>("lblShGhs");
    lbar.add(lblParty, 1);
    btnShAdd = lbar.button("btnShAdd", QString());
    btnShModi = lbar.button("btnShModi", QString());
    btnShDele = lbar.button("btnShDele", QString());
    lines = low.make<DataGrid>("cxGrid3");
    lines->setModel(linesModel);
    // The lines carry more columns than the entry grid (costs, operator): squeezed, they cut the goods
    // names and amounts, so they keep their widths and scroll.
    lines->setSqueezeToFit(false);
    low.add(lines, 1);
    split->addWidget(grid);
    split->addWidget(linesPanel);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    m_explanation = ui.make<QLabel>("lblExplain");
    m_explanation->setWordWrap(true);
    ui.add(m_explanation);

    partyPicker = ui.make<QuickPicker>("pnlGhs2");
    chkAllParty = ui.make<QCheckBox>("chkAllGhs");
    // The cast holds only while QuickPicker lays itself out in a QVBoxLayout; static_cast would
    // not notice another layout.
    static_cast<QVBoxLayout*>(partyPicker->layout())->insertWidget(0, chkAllParty);
    partyPicker->resize(640, 300);
    Guarded::connect(partyPicker, &QuickPicker::picked, this, [this](int row) {
        partyEdit->setText(partyPicker->grid->value(row, m_setup.partyNameColumn).toString());
        // Needs this-> because the local FormBar named search hides the method inside the
        // constructor.
        this->search();
    });
    // Reacts to ticking only. The text put into partyEdit is the one search recognises as no party
    // filter, so the list then shows every party.
    Guarded::connect(chkAllParty, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) return;
        partyEdit->setText(m_setup.partyAllText);
        partyPicker->hide();
        this->search();
    });
    // activated fires on a user's choice only, so filling the entries in configure starts no
    // search.
    Guarded::connect(comOrder, &QComboBox::activated, this, &PendingTab::search);
    Guarded::connect(btnSearch, &QPushButton::clicked, this, &PendingTab::search);
    Guarded::connect(tkey, &QLineEdit::returnPressed, this, &PendingTab::search);
    // The lines are listed before the signal goes out, so a listener already finds them in place.
    Guarded::connect(grid, &DataGrid::currentRowChanged, this, [this] {
        listLines();
        emit documentChanged();
    });
    Guarded::connect(btnPrintList, &QPushButton::clicked, this, &PendingTab::printList);
    Guarded::connect(btnExport, &QPushButton::clicked, this, &PendingTab::exportList);
}

void PendingTab::configure(PendingSetup s) {
    m_setup = std::move(s);
    // Reads from m_setup from here on, because s has been moved from.
    const PendingSetup& t = m_setup;
    const bool partyFilter = !t.partyColumns.isEmpty();
    m_partyLabel->setText(t.partyCaption);
    m_partyLabel->setVisible(partyFilter);
    m_partyBox->setVisible(partyFilter);
    if (!partyFilter) partyEdit->clear();
    chkAllParty->setText(t.partyAllCheck);
    m_orderLabel->setText(t.dateOrder);
    comOrder->setItemText(0, t.orderUp);
    comOrder->setItemText(1, t.orderDown);
    m_keyLabel->setText(t.searchKey);
    btnSearch->setText(t.search);
    btnCheckAll->setText(t.auditAll);
    btnDeleDoc->setText(t.deleteDocument);
    btnModiDate->setText(t.changeDate);
    btnView->setText(t.view);
    btnPrintAll->setText(t.printAll);
    btnPrintList->setText(t.printList);
    btnExport->setText(t.exportList);
    btnShAdd->setText(t.addLine);
    btnShModi->setText(t.modifyLine);
    btnShDele->setText(t.deleteLine);
    m_explanation->setText(t.explanation);
    // Rows of the former setup go before the columns change. With the model closed, number() is
    // empty until the next search.
    model->close();
    linesModel->close();
    grid->setColumns(DocGridColumns(t.columns));
    lines->setColumns(DocGridColumns(t.lineColumns));
}

void PendingTab::search() {
    const PendingSetup& s = m_setup;
    const QString partyText = partyEdit->text().trimmed();
    const QString key = tkey->text().trimmed();
    // The statement is filtered and ordered from outside, so a union or a second warehouse needs
    // nothing more than naming its columns.
    QString sql = QStringLiteral("SELECT * FROM (%1) p WHERE 1 = 1").arg(s.statement);
    // Values are collected in the order their placeholders enter the statement, so a filter must
    // add its text and its values together. The WHERE 1 = 1 lets each filter start with AND,
    // whichever of them apply.
    DBO::Params params;
    // Operators other than administrators see only rows whose ck_asn passes the operator
    // condition, so the configured statement must supply that column when the binding is on.
    if (Comm::settings.operatorWarehouseBinding() && !Comm::IsAdministrator()) {
        sql += QStringLiteral(" AND ") + Comm::OperatorListCondition(QStringLiteral("p.ck_asn"));
        params << Comm::OperatorListParam(Comm::adminSn);
    }
    // Adds one AND condition that holds when the text is found in at least one of the columns. The
    // party text and the free text each add their own, so a row has to meet both.
    auto anyContains = [&](const QStringList& columns, const QString& text) {
        QStringList qualified;
        // Column names become part of the SQL text and cannot be bound as values, hence the
        // identifier check.
        for (const QString& c : columns) qualified << QStringLiteral("p.") + DBO::CheckedIdentifier(c);
        sql +=
            QStringLiteral(" AND ") + DBO::Dialect::ContainsAnyCI(qualified, Comm::SearchForms(text), params);
    };
    // partyAllText and partyCurrentText are captions standing in the edit, not party names;
    // searching for them literally would filter the list wrongly.
    if (!s.partyColumns.isEmpty() && !partyText.isEmpty() && partyText != s.partyAllText &&
        partyText != s.partyCurrentText)
        anyContains(s.partyColumns, partyText);
    if (!key.isEmpty()) anyContains(s.keyColumns, key);
    const QString d = DBO::CheckedIdentifier(s.dateColumn);
    const QString n = DBO::CheckedIdentifier(s.numberColumn);
    // The id settles the order of rows with equal date and number, so the statement must supply an
    // id column too.
    sql += comOrder->currentIndex() == 1
               ? QStringLiteral(" ORDER BY p.%1 DESC, p.%2 DESC, p.id DESC").arg(d, n)
               : QStringLiteral(" ORDER BY p.%1, p.%2, p.id").arg(d, n);
    model->setQuery(sql, params);
    model->open();
    if (grid->rowCount() > 0) grid->setCurrentRow(0);
    // Called directly as well as from the cursor signal, so that a search without results also
    // closes the old lines and clears their label.
    listLines();
    emit documentChanged();
}

QString PendingTab::number() const {
    const int row = grid->currentRow();
    // The row is checked against the model before it is read; a closed model or a row past its end
    // counts as no document.
    return row < 0 || !model->isOpen() || row >= model->rowCount() ? QString()
                                                                   : model->text(row, m_setup.numberColumn);
}

void PendingTab::listLines() {
    const QString n = number();
    if (n.isEmpty()) {
        linesModel->close();
        lblParty->clear();
        return;
    }
    // The label column wins if one is set; otherwise the number caption with the number is shown,
    // and with neither the label stays empty.
    lblParty->setText(!m_setup.labelColumn.isEmpty()
                          ? m_setup.labelCaption + model->text(grid->currentRow(), m_setup.labelColumn)
                      : m_setup.numberCaption.isEmpty() ? QString()
                                                        : m_setup.numberCaption + n);
    linesModel->setQuery(m_setup.linesStatement, {n});
    linesModel->open();
}

void PendingTab::reload(const QString& lineId) {
    // The number is taken before the model reopens, because afterwards the cursor may stand
    // elsewhere.
    const QString n = number();
    // No setQuery here: the filters of the last search still apply, even if the search line has
    // been edited since.
    model->open();
    grid->locate(m_setup.numberColumn, n);
    listLines();
    // Has to follow listLines, which loads the rows being searched.
    if (!lineId.isEmpty()) lines->locate(QStringLiteral("id"), lineId);
}

int AuditInTurn(const std::vector<std::pair<QString, QString>>& docs,
                const std::function<QString(const QString&, const QString&)>& check,
                const std::function<bool(const QString&)>& audit,
                const std::function<bool(const QString&)>& skip) {
    int audited = 0;
    for (const auto& [n, date] : docs) {
        // check and skip may both be empty functions. They run outside the try, so an exception
        // from either ends the whole run, unlike one from audit.
        const QString refused = check ? check(n, date) : QString();
        if (!refused.isEmpty()) {
            Prompt::Info(refused);
            continue;
        }
        if (skip && skip(n)) continue;
        try {
            // Only true counts: of three documents, one refused, one audited and one answered with
            // false, the result is 1.
            if (audit(n)) ++audited;  // each document its own transaction
        } catch (const std::exception& e) {
            // A refused or failed audit leaves that document pending; the others go on.
            Guarded::report(e);
        }
    }
    return audited;
}

void PendingTab::auditEach(const std::function<QString(const QString&, const QString&)>& check,
                           const std::function<void(const QString&)>& audit,
                           const std::function<bool(const QString&)>& skip) {
    // Numbers and dates are copied first, so the run does not depend on the model staying
    // unchanged while audit works.
    std::vector<std::pair<QString, QString>> docs;
    for (int r = 0; r < model->rowCount(); ++r)
        docs.emplace_back(model->text(r, m_setup.numberColumn), model->text(r, m_setup.dateColumn));
    // The list shows what became of every document, however the run ended.
    struct Refresh {
        PendingTab* tab;
        ~Refresh() {
            // An exception leaving a destructor would terminate the program, so a failed search is
            // reported here instead.
            try {
                tab->search();
            } catch (const std::exception& e) {
                Guarded::report(e);
            }
        }
    } refresh{this};
    AuditInTurn(
        docs, check,
        [&audit](const QString& n) {
            audit(n);
            // This audit returns nothing, so each call that does not throw counts as audited; the
            // resulting count is not used.
            return true;
        },
        skip);
}

void PendingTab::printList() {
    // An empty list opens no preview.
    if (grid->rowCount() == 0) return;
    ListReport::Preview(ListReport::FromGrid(*grid, m_setup.listReportTitle));
}

void PendingTab::exportList() { ExportGridToXlsx(*grid); }

#include "moc_PendingTab.cpp"
