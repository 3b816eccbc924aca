/*
 * Plays whole document scenarios against a live window and compares what the program stored with
 * what the case struct expects. Each check drives the window through its handlers or through
 * simulated input, scripts the expected prompts with UiScript, and reads the outcome back with
 * plain SQL. The case supplies table and column names, which are spliced into the SQL because
 * identifiers cannot be bound, while values go as parameters. The checks share the global session
 * state in Comm, above all roleSn, so a role must be set before the window action that depends on
 * it.
 */
#include "tests/support/DocumentChecks.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "kit/doc/AuditDialog.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/FulfilmentWindow.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

void ExpectAuditorCannotEditPending(const PendingRightsCase& c) {
    SCOPED_TRACE(c.kind);
    DocumentWindow* w = c.window;
    // The role is inserted with one rights column filled from the case and then made current
    // before FormActivate, so the window is activated under these rights.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, %1, qtcz) VALUES ('100003', '审核员', ?, '0')")
            .arg(QLatin1String(c.module)),
        {QString::fromLatin1(c.auditOnly)});
    Comm::roleSn = QStringLiteral("100003");
    w->FormActivate();
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    w->btnSearch2Click();
    // The checks below need exactly this one document. ASSERT leaves only this function; the
    // calling test goes on.
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_TRUE(w->btnCheckAll->isEnabled());
    EXPECT_FALSE(w->btnAdd->isEnabled());
    EXPECT_FALSE(w->btnShModi->isEnabled());
    EXPECT_FALSE(w->btnShDele->isEnabled());
    {
        UiScript ui;  // nothing asked, nothing deleted
        // Called directly, past the disabled buttons, so the handlers themselves have to refuse.
        w->deleteDocument();
        w->deletePendingLine();
    }
    const auto rows = [](const char* table) {
        return DBO::QueryValue(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    };
    EXPECT_EQ(rows(c.headerTable), 1);
    EXPECT_EQ(rows(c.lineTable), 1);

    // isVisibleTo asks whether the control would show if the window did, so the answer does not
    // depend on the window being on screen.
    for (QWidget* hidden : c.hidden)
        EXPECT_FALSE(hidden->isVisibleTo(w)) << hidden->objectName().toStdString();
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblJsfs"))->text(), c.settlement);
    EXPECT_EQ(w->pageControl->tabText(w->tabOf(TabRole::Pending)), c.pendingTab);
}

// The audit runs three times: once broken, once for real, once repeated. Comparing the `posted`
// snapshots shows that only the middle run changed anything.
QString ExpectAuditAllOrNothingAndOnce(const char* kind, DocumentWindow* w, const QString& number,
                                       const std::function<QString()>& posted) {
    SCOPED_TRACE(kind);
    const QString before = posted();
    // Renaming keeps the ledger's rows but makes each statement that names the table fail.
    DBO::ExecSqlText(QStringLiteral("ALTER TABLE jxc_goodslist RENAME TO jxc_goodslist_gone"));
    EXPECT_THROW(w->checkDj(number), std::exception);
    // The table comes back before posted() runs again, since that callback may read it.
    DBO::ExecSqlText(QStringLiteral("ALTER TABLE jxc_goodslist_gone RENAME TO jxc_goodslist"));
    EXPECT_EQ(posted().toStdString(), before.toStdString());
    EXPECT_EQ(Comm::Transaction::depth(), 0);

    w->checkDj(number);
    const QString after = posted();
    const auto ledgerRows = [&] {
        return DBO::QueryValue(QStringLiteral("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?"),
                               {number})
            .toInt();
    };
    // Without a count above zero, the comparison after the second audit would also hold for an
    // audit that wrote no ledger rows.
    const int rows = ledgerRows();
    EXPECT_GT(rows, 0);
    w->checkDj(number);
    EXPECT_EQ(posted().toStdString(), after.toStdString());
    EXPECT_EQ(ledgerRows(), rows);
    return after;
}

// Presses the same button three times: without the right, then as administrator answering no, then
// yes. The booked count must go 0, 0, 1.
void ExpectGiveUpNeedsTheCancelRight(const GiveUpCase& c) {
    SCOPED_TRACE(c.kind);
    FulfilmentWindow* w = c.window;
    // Counts the whole table, so it has to be empty when the check starts.
    const auto booked = [&] {
        return DBO::QueryValue(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(c.returnTable)))
            .toInt();
    };
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, %1) VALUES ('100003', '收发员', ?)")
                         .arg(QLatin1String(c.module)),
                     {QString::fromLatin1(c.noCancel)});
    Comm::roleSn = QStringLiteral("100003");
    w->FormActivate();
    w->pageControl->setCurrentWidget(w->sourceTab);
    // Runs once the source tab is current, so the cursor is set on the list that the button acts
    // on.
    if (c.select) c.select();
    Person p(w);
    UiScript ui;
    ui.info(c.refusal);
    p.click(w->sourceTab->actionButton(1));
    EXPECT_EQ(booked(), 0);
    // The role changes without another FormActivate, so the next press must already work under the
    // new rights.
    Comm::roleSn = Comm::kAdminRoleSn;
    ui.esc(c.question);
    p.click(w->sourceTab->actionButton(1));
    EXPECT_EQ(booked(), 0);
    ui.enter(c.question);
    p.click(w->sourceTab->actionButton(1));
    // Also proves that the refusal and both questions really appeared, not just that the count
    // came out right.
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(booked(), 1);
}

// Four stages run on one window, and each starts from the state the previous one left: refused
// save, save on closing, deletion, discard on closing. They cannot be reordered.
void ExpectWholeReturnMarksAndReleasesItsSource(const WholeReturnCase& c) {
    SCOPED_TRACE(c.kind);
    DocumentWindow* w = c.window;
    // There is no WHERE clause, so the source table must hold a single row.
    const auto source = [&](const char* column) {
        return DBO::QueryValue(QStringLiteral("SELECT %1 FROM %2")
                                   .arg(QLatin1String(column), QLatin1String(c.sourceTable)))
            .toStdString();
    };
    const auto rows = [](const char* table) {
        return DBO::QueryValue(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    };
    const auto mark = [&](const char* marked, const QString& link) {
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = %3, %4 = ?")
                             .arg(QLatin1String(c.sourceTable), QLatin1String(c.markColumn),
                                  QLatin1String(marked), QLatin1String(c.linkColumn)),
                         {link});
    };

    // A second window returned the same source meanwhile: this save is refused and writes nothing.
    mark("1", c.first.left(2) + QStringLiteral("24030599999"));
    {
        UiScript ui;
        ui.ask(true, c.pending);
        // The refusal comes after the user has agreed to save, so the mark is tested at the save
        // and not only when the source is loaded.
        ui.info(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
        w->btnOK->click();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(rows(c.headerTable), 0);
    // Takes the other window's mark away again, so the lines still on the entry tab can be saved
    // in the next stage.
    mark("0", QString());

    // Closed with "yes", the save marks the source; argReturnOf goes with the close.
    w->FormActivate();
    {
        UiScript ui;
        ui.askYesNoCancel(Prompt::Answer::Yes, QStringLiteral("当前单据还未保存，是否保存？"));
        ui.ask(true, c.pending);
        EXPECT_TRUE(w->FormClose());
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_TRUE(Comm::argReturnOf.isEmpty());
    // With a due of 12.5 the header must hold -12.5.
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT th_yfje FROM %1").arg(QLatin1String(c.headerTable)))
                  .toDouble(),
              -c.due);
    EXPECT_EQ(source(c.markColumn), "1");
    EXPECT_EQ(source(c.linkColumn), c.first.toStdString());
    // The only stage in which the return exists and its source is marked.
    if (c.whileMarked) c.whileMarked();

    // Deleting the pending return makes the source returnable again.
    w->FormActivate();
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    w->btnSearch2Click();
    {
        UiScript ui;
        ui.ask(true, QStringLiteral("您确定要删除“待审核”单据吗！"));
        w->deleteDocument();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(rows(c.headerTable), 0);
    EXPECT_EQ(source(c.markColumn), "0");
    EXPECT_EQ(source(c.linkColumn), "");
    // Highest id first, so the value read is the newest log entry.
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT log_note FROM jxc_log ORDER BY id DESC")).toStdString(),
              (c.logDelete + c.first).toStdString());

    // "no" on close drops the copied lines and marks nothing.
    w->FormActivate();
    // The entry tab needs unsaved lines again, or closing would have nothing to ask about.
    c.reload();
    {
        UiScript ui;
        ui.askYesNoCancel(Prompt::Answer::No, QStringLiteral("当前单据还未保存，是否保存？"));
        EXPECT_TRUE(w->FormClose());
    }
    EXPECT_TRUE(Comm::argReturnOf.isEmpty());
    EXPECT_EQ(rows(c.lineTable), 0);
    EXPECT_EQ(source(c.markColumn), "0");
}

// Compares the dialog's figures before typing, then confirms by keyboard and reads the header row
// back.
void ExpectReturnAuditStoresTypedFiguresNegated(const ReturnAuditCase& c) {
    SCOPED_TRACE(c.kind);
    DocAuditDialog& d = *c.dialog;
    d.FormActivate();
    EXPECT_EQ(d.sh_yfje->text().toStdString(), QString::number(c.due, 'f', 2).toStdString());
    EXPECT_DOUBLE_EQ(d.tsfje->value(), c.paid);
    {
        Person person(&d);
        person.type(QStringLiteral("tsfje"), QString::fromLatin1(c.typedPaid));
        person.tab();
        person.type(QStringLiteral("tnote"), QString::fromUtf8(c.typedNote));
        person.press(Qt::Key_F5);
    }
    const DBO::Rows a =
        DBO::OpenSelectSql(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(c.headerTable)));
    ASSERT_EQ(a.count(), 1);
    EXPECT_EQ(a.integer(0, QStringLiteral("th_status")), 1);
    // A typed "5.50" must be stored as -5.5, while the amount due keeps its saved value.
    EXPECT_EQ(a.num(0, QStringLiteral("th_sfje")), -QString::fromLatin1(c.typedPaid).toDouble());
    EXPECT_EQ(a.num(0, QStringLiteral("th_yfje")), -c.due);
    EXPECT_EQ(a.text(0, QStringLiteral("th_note")).toStdString(), c.typedNote);
    EXPECT_EQ(a.text(0, QStringLiteral("th_checker")).toStdString(), Comm::adminName.toStdString());
}
