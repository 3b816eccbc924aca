#include "admin/ViewLog.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/CommClock.h"
#include "core/CommLog.h"
#include "core/CommRights.h"
#include "core/CommTransaction.h"
#include "kit/Kept.h"
#include "kit/PeriodMenu.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

namespace {

const QString kLogDateFormat = QStringLiteral("yyyy-MM-dd");

const QString kLogSql = QStringLiteral(
    "SELECT id, log_time, a_name, log_note FROM jxc_log WHERE log_time >= ? AND log_time <= ? ORDER BY id "
    "DESC");

ListSpec viewLogSpec(TF_ViewLog* self) {
    ListSpec s;
    s.className = QStringLiteral("TF_ViewLog");
    s.title = QStringLiteral("查看日志");
    // No statement of its own: the list reads the log only once its period is set (the whole log
    // can be large).
    s.searchLabel = QStringLiteral("输入日志记录的相关内容进行查询：");
    s.searchName = QStringLiteral("tname");
    s.searchFields = {QStringLiteral("log_note"), QStringLiteral("a_name")};
    s.size = QSize(760, 500);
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
    tdate11 = new QDateEdit(this);
    tdate11->setObjectName(QStringLiteral("tdate11"));
    tdate12 = new QDateEdit(this);
    tdate12->setObjectName(QStringLiteral("tdate12"));
    period = new PeriodButton(tdate11, tdate12, this);
    topArea()->addWidget(new QLabel(QStringLiteral("日志记录的时间段："), this));
    topArea()->addWidget(tdate11);
    topArea()->addWidget(new QLabel(QStringLiteral("至"), this));
    topArea()->addWidget(tdate12);
    topArea()->addWidget(period);
    topArea()->addStretch();
    searchEdit()->setPlaceholderText(QStringLiteral("回车键开始查询"));
    Guarded::connect(period, &PeriodButton::chosen, this, &TF_ViewLog::btnSearch1Click);
}

void TF_ViewLog::activated() {
    if (auto* dele = findChild<QPushButton*>(QStringLiteral("btn_Dele")))
        dele->setVisible(Comm::HasRight(QStringLiteral("qtcz"), 15));
    const Period::Range r = Period::Of(Period::Preset::ThisMonth, Comm::Clock::today());
    tdate11->setDate(r.from);
    tdate12->setDate(r.to);
    btnSearch1Click();
}

void TF_ViewLog::quickSearch() { btnSearch1Click(); }

void TF_ViewLog::btnSearch1Click() {
    openStatement(kLogSql, {tdate11->date().toString(kLogDateFormat),
                            tdate12->date().toString(kLogDateFormat) + QStringLiteral(" 23:59:59")});
}

void TF_ViewLog::btn_DeleClick() {
    if (!Comm::HasRight(QStringLiteral("qtcz"), 15)) {
        Prompt::Info(Comm::NoRightShortText(QStringLiteral("清除日志")));
        return;
    }
    if (grid()->rowCount() == 0) return;
    if (!Prompt::Ask(QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？"))) return;
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_log"));
    // The one line that survives says who emptied the log and when.
    Comm::WriteLog(QStringLiteral("清空日志"));
    t.commit();
    btnSearch1Click();
}

TF_ViewLog* F_ViewLog() { return Kept<TF_ViewLog>::get(); }

#include "moc_ViewLog.cpp"
