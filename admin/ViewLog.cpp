/*
 * Lists the operation log, newest entries first, for a chosen period and search text, and lets an
 * operator with the needed right empty it. viewLogSpec() describes the list to ListWindow, which
 * supplies the period, search and grid controls used here. Clearing deletes the table's rows, logs
 * that act and repeats the search.
 */
#include "admin/ViewLog.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommTransaction.h"
#include "core/state/CommLog.h"
#include "core/state/CommRights.h"
#include "kit/Kept.h"
#include "platform/Prompt.h"

namespace {

// Both ends of the period are included; the first placeholder is its start and the second its end.
const QString kLogSql = QStringLiteral(
    "SELECT id, log_time, a_name, log_note FROM jxc_log WHERE log_time >= ? AND log_time <= ? ORDER BY id "
    "DESC");

// Runs while the base class is still waiting for its argument, so self may be captured here but
// not used yet.
ListSpec viewLogSpec(TF_ViewLog* self) {
    ListSpec s;
    s.className = QStringLiteral("TF_ViewLog");
    s.title = QStringLiteral("查看日志");
    // The period is part of the statement: the whole log is never read (it can be large).
    s.searchLabel = QStringLiteral("输入日志记录的相关内容进行查询：");
    s.searchName = QStringLiteral("tname");
    s.searchFields = {QStringLiteral("log_note"), QStringLiteral("a_name")};
    s.size = QSize(760, 500);
    s.sql = kLogSql;
    s.periodLabel = QStringLiteral("日志记录的时间段：");
    s.periodFromName = QStringLiteral("tdate11");
    s.periodToName = QStringLiteral("tdate12");
    s.columns = {
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("log_time"), QStringLiteral("日志日期"), 140)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("a_name"), QStringLiteral("操作员"), 90),
        GridColumn::text(QStringLiteral("log_note"), QStringLiteral("日志内容"), 460),
    };
    s.actions = {
        ListAction::custom(QStringLiteral("btn_Dele"), QStringLiteral("清空"), {},
                           [self] { self->btn_DeleClick(); }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return s;
}

}  // namespace

TF_ViewLog::TF_ViewLog(QWidget* parent) : ListWindow(viewLogSpec(this), parent) {
    tdate11 = periodFrom();
    tdate12 = periodTo();
    period = periodButton();
    searchEdit()->setPlaceholderText(QStringLiteral("回车键开始查询"));
}

// The name looked up here must match the one given to the action in viewLogSpec().
void TF_ViewLog::activated() {
    if (auto* dele = findChild<QPushButton*>(QStringLiteral("btn_Dele")))
        dele->setVisible(Comm::HasRight(QStringLiteral("qtcz"), 15));
}

void TF_ViewLog::btnSearch1Click() { quickSearch(); }

void TF_ViewLog::btn_DeleClick() {
    if (!Comm::HasRight(QStringLiteral("qtcz"), 15)) {
        Prompt::Info(Comm::NoRightShortText(QStringLiteral("清除日志")));
        return;
    }
    // The grid only decides whether there is anything to do; the deletion ignores period and
    // search text and covers the whole table.
    if (grid()->rowCount() == 0) return;
    if (!Prompt::Ask(QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？"))) return;
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_log"));
    // The one line that survives says who emptied the log and when.
    Comm::WriteLog(QStringLiteral("清空日志"));
    t.commit();
    // Searches after the commit, so the grid shows the emptied log.
    btnSearch1Click();
}

TF_ViewLog* F_ViewLog() { return Kept<TF_ViewLog>::get(); }

#include "moc_ViewLog.cpp"
