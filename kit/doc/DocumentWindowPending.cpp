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
#include "kit/doc/DocumentWindowParts.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "platform/FormBuilder.h"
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

void DocumentWindow::btnSearch2Click() {
    const QString partyText = partyEdit2->text().trimmed();
    const QString key = tkey->text().trimmed();
    const QString n = DBO::CheckedIdentifier(m_kind.numberColumn);
    QString sql =
        QStringLiteral(
            "SELECT a.*, %1 AS wfje, b.%2, c.ck_name, d.u_name FROM %3 a "
            "LEFT JOIN %4 b ON b.%5 = a.%5 LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn "
            "LEFT JOIN jxc_user d ON d.u_sn = a.u_sn WHERE a.%6 = 0")
            .arg(m_kind.owedExpr, DBO::CheckedIdentifier(m_kind.partyNameColumn),
                 DBO::CheckedIdentifier(m_kind.headerTable), DBO::CheckedIdentifier(m_kind.partyTable),
                 DBO::CheckedIdentifier(m_kind.partySnColumn), DBO::CheckedIdentifier(m_kind.statusColumn));
    DBO::Params params;
    if (Comm::settings.operatorWarehouseBinding() && !Comm::IsAdministrator()) {
        sql += QStringLiteral(" AND ") + Comm::OperatorListCondition(QStringLiteral("c.ck_asn"));
        params << Comm::OperatorListParam(Comm::adminSn);
    }
    auto anyContains = [&](const QStringList& columns, const QString& text) {
        sql +=
            QStringLiteral(" AND ") + DBO::Dialect::ContainsAnyCI(columns, Comm::SearchForms(text), params);
    };
    if (!partyText.isEmpty() && partyText != m_kind.partyAllText && partyText != m_kind.partyCurrentText)
        anyContains(
            {QStringLiteral("b.") + m_kind.partyNameColumn, QStringLiteral("b.") + m_kind.partyJmColumn,
             QStringLiteral("b.") + m_kind.partySnColumn},
            partyText);
    if (!key.isEmpty())
        anyContains({QStringLiteral("a.") + n, QStringLiteral("c.ck_name"), QStringLiteral("c.ck_sn"),
                     QStringLiteral("a.") + m_kind.noteColumn},
                    key);
    const QString d = DBO::CheckedIdentifier(m_kind.dateColumn);
    sql += comOrder->currentIndex() == 1
               ? QStringLiteral(" ORDER BY a.%1 DESC, a.%2 DESC, a.id DESC").arg(d, n)
               : QStringLiteral(" ORDER BY a.%1, a.%2, a.id").arg(d, n);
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
    lblShParty->setText(m_pending->text(cxGrid2->currentRow(), m_kind.partyNameColumn));
    m_pendingLines->setQuery(
        QStringLiteral(
            "SELECT a.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz, "
            "a.%1dj * a.%1dzl AS dj FROM %2 a LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn "
            "WHERE a.%3 = ? ORDER BY a.id")
            .arg(m_kind.linePrefix, DBO::CheckedIdentifier(m_kind.lineTable),
                 DBO::CheckedIdentifier(m_kind.numberColumn)),
        {number});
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
    if (!Prompt::Ask(QStringLiteral(
            "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
        return;
    std::vector<std::pair<QString, QString>> docs;
    for (int r = 0; r < m_pending->rowCount(); ++r)
        docs.emplace_back(m_pending->text(r, m_kind.numberColumn), m_pending->text(r, m_kind.dateColumn));
    for (const auto& [number, date] : docs) {
        const QString answer = checkDocumentDate(number, date);
        if (answer != QLatin1String("ok")) {
            Prompt::Info(answer);
            continue;
        }
        checkDj(number);  // each document its own transaction
    }
    btnSearch2Click();
}

void DocumentWindow::deleteDocument() {
    const QString number = pendingNumber();
    if (number.isEmpty() || !btnDeleDoc->isEnabled()) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除“待审核”单据吗！"))) return;
    const QString contract = DBO::QueryValue(
        QStringLiteral("SELECT ht_sn FROM %1 WHERE %2 = ? AND %3 = 0 ORDER BY id")
            .arg(DBO::CheckedIdentifier(m_kind.headerTable), DBO::CheckedIdentifier(m_kind.numberColumn),
                 DBO::CheckedIdentifier(m_kind.statusColumn)),
        {number});
    {
        Comm::Transaction tx;
        for (const QString& table : {m_kind.headerTable, m_kind.lineTable})
            DBO::ExecSqlText(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(DBO::CheckedIdentifier(table), DBO::CheckedIdentifier(m_kind.numberColumn)),
                {number});
        Comm::WriteLog(m_kind.logDelete + number);
        if (!contract.trimmed().isEmpty()) Comm::DeleteContractAttachment(contract);
        tx.commit();
    }
    btnSearch2Click();
}

void DocumentWindow::deletePendingLine() {
    const QString number = pendingNumber();
    const int row = cxGrid3->currentRow();
    if (number.isEmpty() || row < 0 || !btnShDele->isEnabled()) return;
    if (!Prompt::Ask(DocParts::kAskDeleteLine)) return;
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
    if (!Prompt::Ask(
            QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？")))
        return;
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
    FormBuilder::menuItem(m_pendingMenu, QStringLiteral("单据审核(&W)"), this, [this] {
        auditCurrent();
    })->setEnabled(any && btnCheckAll->isEnabled());
    FormBuilder::menuItem(m_pendingMenu, QStringLiteral("查看单据(&X)"), this, [this] {
        viewDocument();
    })->setEnabled(any);
    FormBuilder::menuItem(m_pendingMenu, QStringLiteral("删除单据(&Y)"), this, [this] {
        deleteDocument();
    })->setEnabled(any && btnDeleDoc->isEnabled());
    if (m_kind.dateChange)
        FormBuilder::menuItem(m_pendingMenu, QStringLiteral("更改日期(&Z)"), this, [this] {
            btnModiDate->click();
        })->setEnabled(any && Comm::canChangeDocDate);
    FormBuilder::menuItem(m_pendingMenu, QStringLiteral("导出Excel表(&E)"), this,
                          [this] { exportPendingList(); });
    return m_pendingMenu;
}

QMenu* DocumentWindow::pendingLinesMenu() {
    if (!m_pendingLinesMenu) m_pendingLinesMenu = new QMenu(this);
    m_pendingLinesMenu->clear();
    if (m_kind.goodsPicker)
        FormBuilder::menuItem(m_pendingLinesMenu, QStringLiteral("增加商品(&X)"), this, [this] {
            btnShAdd->click();
        })->setEnabled(btnShAdd->isEnabled());
    if (m_kind.lineEditor)
        FormBuilder::menuItem(m_pendingLinesMenu, QStringLiteral("修改商品(&Y)"), this, [this] {
            btnShModi->click();
        })->setEnabled(btnShModi->isEnabled());
    FormBuilder::menuItem(m_pendingLinesMenu, QStringLiteral("删除商品 (&Z)"), this, [this] {
        deletePendingLine();
    })->setEnabled(btnShDele->isEnabled());
    return m_pendingLinesMenu;
}
