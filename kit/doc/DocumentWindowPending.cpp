// The document window's pending tab: search, audits, deletes, prints and its menus.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/CommCancel.h"
#include "core/CommLog.h"
#include "core/CommRights.h"
#include "core/CommSanitize.h"
#include "core/CommSession.h"
#include "core/CommSettings.h"
#include "core/CommTransaction.h"
#include "kit/ListWindow.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

void DocumentWindow::reloadPending(const QString& lineId) {
    const QString number = pendingNumber();
    m_pending->open();
    cxGrid2->locate(m_kind.numberColumn, number);
    setShspList();
    if (!lineId.isEmpty()) cxGrid3->locate(QStringLiteral("id"), lineId);
}

// ---------------------------------------------------------------------------------------------
// Pending tab

QString DocumentWindow::pendingStatement() const {
    if (!m_kind.pendingStatement.isEmpty()) return m_kind.pendingStatement;
    const bool party = m_kind.party != PartyKind::None;
    const QString owed = m_kind.owedExpr.isEmpty() ? QStringLiteral("0") : m_kind.owedExpr;
    return QStringLiteral(
               "SELECT a.*, %1 AS wfje, %2c.ck_name, c.ck_asn, d.u_name FROM %3 a %4"
               "LEFT JOIN jxc_ckxx c ON c.ck_sn = a.%5 LEFT JOIN jxc_user d ON d.u_sn = a.u_sn "
               "WHERE a.%6 = 0")
        .arg(owed,
             party ? QStringLiteral("b.%1, b.%2, ")
                         .arg(DBO::CheckedIdentifier(m_kind.partyNameColumn),
                              DBO::CheckedIdentifier(m_kind.partyJmColumn))
                   : QString(),
             DBO::CheckedIdentifier(m_kind.headerTable),
             party ? QStringLiteral("LEFT JOIN %1 b ON b.%2 = a.%3 ")
                         .arg(DBO::CheckedIdentifier(m_kind.partyTable),
                              DBO::CheckedIdentifier(m_kind.partySnColumn),
                              DBO::CheckedIdentifier(m_kind.partyHeaderColumn))
                   : QString(),
             DBO::CheckedIdentifier(m_kind.warehouseColumn), DBO::CheckedIdentifier(m_kind.statusColumn));
}

void DocumentWindow::btnSearch2Click() {
    const QString partyText = partyEdit2->text().trimmed();
    const QString key = tkey->text().trimmed();
    const QString n = DBO::CheckedIdentifier(m_kind.numberColumn);
    // The kind's statement is filtered and ordered from outside, so a union or a second warehouse
    // needs nothing more than naming its columns as the default statement does.
    QString sql = QStringLiteral("SELECT * FROM (%1) p WHERE 1 = 1").arg(pendingStatement());
    DBO::Params params;
    if (Comm::settings.operatorWarehouseBinding() && !Comm::IsAdministrator()) {
        sql += QStringLiteral(" AND ") + Comm::OperatorListCondition(QStringLiteral("p.ck_asn"));
        params << Comm::OperatorListParam(Comm::adminSn);
    }
    auto anyContains = [&](const QStringList& columns, const QString& text) {
        QStringList qualified;
        for (const QString& c : columns) qualified << QStringLiteral("p.") + DBO::CheckedIdentifier(c);
        sql +=
            QStringLiteral(" AND ") + DBO::Dialect::ContainsAnyCI(qualified, Comm::SearchForms(text), params);
    };
    if (m_kind.party != PartyKind::None && m_kind.pendingByParty && !partyText.isEmpty() &&
        partyText != m_kind.partyAllText && partyText != m_kind.partyCurrentText)
        anyContains({m_kind.partyNameColumn, m_kind.partyJmColumn, m_kind.partyHeaderColumn}, partyText);
    if (!key.isEmpty())
        anyContains(m_kind.pendingKeyColumns.isEmpty()
                        ? QStringList{m_kind.numberColumn, QStringLiteral("ck_name"), m_kind.warehouseColumn,
                                      m_kind.noteColumn}
                        : m_kind.pendingKeyColumns,
                    key);
    const QString d = DBO::CheckedIdentifier(m_kind.dateColumn);
    sql += comOrder->currentIndex() == 1
               ? QStringLiteral(" ORDER BY p.%1 DESC, p.%2 DESC, p.id DESC").arg(d, n)
               : QStringLiteral(" ORDER BY p.%1, p.%2, p.id").arg(d, n);
    m_pending->setQuery(sql, params);
    m_pending->open();
    if (cxGrid2->rowCount() > 0) cxGrid2->setCurrentRow(0);
    pendingRowChanged();
}

QString DocumentWindow::pendingNumber() const {
    const int row = cxGrid2->currentRow();
    return row < 0 || !m_pending->isOpen() || row >= m_pending->rowCount()
               ? QString()
               : m_pending->text(row, m_kind.numberColumn);
}

void DocumentWindow::pendingRowChanged() { setShspList(); }

void DocumentWindow::setShspList() {
    const QString number = pendingNumber();
    const bool any = !number.isEmpty();
    btnShAdd->setEnabled(any && Comm::HasRight(m_kind.rightsModule, m_kind.rightAddPending));
    btnShModi->setEnabled(any);
    btnShDele->setEnabled(any && btnDeleDoc->isEnabled());
    if (!any) {
        m_pendingLines->close();
        lblShParty->clear();
        return;
    }
    lblShParty->setText(m_kind.party == PartyKind::None
                            ? QString()
                            : m_pending->text(cxGrid2->currentRow(), m_kind.partyNameColumn));
    m_pendingLines->setQuery(lineStatement(false), {number});
    m_pendingLines->open();
}

void DocumentWindow::auditCurrent() {
    const QString number = pendingNumber();
    if (number.isEmpty() || !btnCheckAll->isEnabled()) return;
    const QString answer =
        checkDocumentDate(number, m_pending->text(cxGrid2->currentRow(), m_kind.dateColumn));
    if (answer != QLatin1String("ok")) return Prompt::Info(answer);
    if (m_kind.auditDialog)
        m_kind.auditDialog(*this);
    else
        checkDj(number);
    btnSearch2Click();
}

void DocumentWindow::auditAll() {
    if (!btnCheckAll->isEnabled() || cxGrid2->rowCount() == 0) return;
    if (!Prompt::Ask(m_kind.texts.askAuditAll)) return;
    std::vector<std::pair<QString, QString>> docs;
    for (int r = 0; r < m_pending->rowCount(); ++r)
        docs.emplace_back(m_pending->text(r, m_kind.numberColumn), m_pending->text(r, m_kind.dateColumn));
    // The list shows what became of every document, however the run ended.
    struct Refresh {
        DocumentWindow* w;
        ~Refresh() {
            try {
                w->btnSearch2Click();
            } catch (const std::exception& e) {
                Guarded::report(e);
            }
        }
    } refresh{this};
    for (const auto& [number, date] : docs) {
        const QString answer = checkDocumentDate(number, date);
        if (answer != QLatin1String("ok")) {
            Prompt::Info(answer);
            continue;
        }
        try {
            checkDj(number);  // each document its own transaction
        } catch (const std::exception& e) {
            // A refused or failed audit leaves that document pending; the others go on.
            Guarded::report(e);
        }
    }
}

void DocumentWindow::deleteDocument() {
    const QString number = pendingNumber();
    if (number.isEmpty() || !btnDeleDoc->isEnabled()) return;
    if (!Prompt::Ask(m_kind.texts.askDeleteDocument)) return;
    const QString header = DBO::CheckedIdentifier(m_kind.headerTable);
    const QString n = DBO::CheckedIdentifier(m_kind.numberColumn);
    const QString status = DBO::CheckedIdentifier(m_kind.statusColumn);
    bool twin = false;
    {
        Comm::Transaction tx;
        const DBO::Rows rows = DBO::OpenSelectSql(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = 0 ORDER BY id").arg(header, n, status),
            {number});
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = 0").arg(header, n, status),
                         {number});
        // An audited header of the same number owns the lines: deleting them would take goods out of a
        // posted document behind its back.
        twin = DBO::RowExists(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = 1").arg(header, n, status), {number});
        if (!twin)
            DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                 .arg(DBO::CheckedIdentifier(m_kind.lineTable), n),
                             {number});
        documentDeleted(number, rows);
        tx.commit();
    }
    if (twin) Prompt::Info(m_kind.texts.auditedTwin);
    btnSearch2Click();
}

void DocumentWindow::documentDeleted(const QString& number, const DBO::Rows& header) {
    if (!m_kind.logDelete.isEmpty()) Comm::WriteLog(m_kind.logDelete + number);
    if (m_kind.contractColumn.isEmpty() || header.isEmpty() || !header.hasField(m_kind.contractColumn))
        return;
    const QString contract = header.text(0, m_kind.contractColumn).trimmed();
    if (!contract.isEmpty()) Comm::DeleteContractAttachment(contract);
}

void DocumentWindow::deletePendingLine() {
    const QString number = pendingNumber();
    const int row = cxGrid3->currentRow();
    if (number.isEmpty() || row < 0 || !btnShDele->isEnabled()) return;
    if (!Prompt::Ask(m_kind.texts.askDeleteLine)) return;
    const QString table = DBO::CheckedIdentifier(m_kind.lineTable);
    const QString n = DBO::CheckedIdentifier(m_kind.numberColumn);
    {
        Comm::Transaction tx;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table),
                         {m_pendingLines->text(row, QStringLiteral("id")).toLongLong()});
        if (DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, n), {number})) {
            updateCheckShdjYfje();
        } else {
            DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = 0")
                                 .arg(DBO::CheckedIdentifier(m_kind.headerTable), n,
                                      DBO::CheckedIdentifier(m_kind.statusColumn)),
                             {number});
            Comm::WriteLog(m_kind.logDeleteLast + number);
        }
        tx.commit();
    }
    btnSearch2Click();
    cxGrid2->locate(m_kind.numberColumn, number);
}

void DocumentWindow::viewDocument() {
    const QString number = pendingNumber();
    if (number.isEmpty()) return;
    if (setPrinPara(number, QStringLiteral("2"))) m_report->preview(this);
    m_report->closeLines();
}

void DocumentWindow::printContinuously() {
    if (cxGrid2->rowCount() == 0) return;
    if (!Prompt::Ask(m_kind.texts.askPrintAll)) return;
    QStringList numbers;
    for (int r = 0; r < m_pending->rowCount(); ++r) numbers << m_pending->text(r, m_kind.numberColumn);
    continuousPrint = QStringLiteral("1");
    struct Clear {
        QString& flag;
        ~Clear() { flag = QStringLiteral("0"); }
    } clear{continuousPrint};
    for (const QString& number : numbers) {
        if (!setPrinPara(number, QStringLiteral("2"))) return;
        m_report->print(1, false, this);
        m_report->closeLines();
    }
}

void DocumentWindow::printPendingList() {
    if (cxGrid2->rowCount() == 0) return;
    ListReport::Preview(ListReport::FromGrid(*cxGrid2, m_kind.listReportTitle));
}

void DocumentWindow::exportPendingList() { ExportGridToXlsx(*cxGrid2); }

QMenu* DocumentWindow::pendingMenu() {
    if (!m_pendingMenu) m_pendingMenu = new QMenu(this);
    m_pendingMenu->clear();
    const bool any = !pendingNumber().isEmpty();
    const DocTexts& t = m_kind.texts;
    FormBuilder::menuItem(m_pendingMenu, t.menuAudit, this, [this] {
        auditCurrent();
    })->setEnabled(any && btnCheckAll->isEnabled());
    FormBuilder::menuItem(m_pendingMenu, t.menuView, this, [this] { viewDocument(); })->setEnabled(any);
    FormBuilder::menuItem(m_pendingMenu, t.menuDeleteDocument, this, [this] {
        deleteDocument();
    })->setEnabled(any && btnDeleDoc->isEnabled());
    if (m_kind.dateChange)
        FormBuilder::menuItem(m_pendingMenu, t.menuChangeDate, this, [this] {
            btnModiDate->click();
        })->setEnabled(any && Comm::canChangeDocDate);
    FormBuilder::menuItem(m_pendingMenu, t.menuExport, this, [this] { exportPendingList(); });
    return m_pendingMenu;
}

QMenu* DocumentWindow::pendingLinesMenu() {
    if (!m_pendingLinesMenu) m_pendingLinesMenu = new QMenu(this);
    m_pendingLinesMenu->clear();
    const DocTexts& t = m_kind.texts;
    if (m_kind.goodsPicker)
        FormBuilder::menuItem(m_pendingLinesMenu, t.menuPendingAdd, this, [this] {
            btnShAdd->click();
        })->setEnabled(btnShAdd->isEnabled());
    if (m_kind.lineEditor)
        FormBuilder::menuItem(m_pendingLinesMenu, t.menuPendingModify, this, [this] {
            btnShModi->click();
        })->setEnabled(btnShModi->isEnabled());
    FormBuilder::menuItem(m_pendingLinesMenu, t.menuPendingDelete, this, [this] {
        deletePendingLine();
    })->setEnabled(btnShDele->isEnabled());
    return m_pendingLinesMenu;
}
