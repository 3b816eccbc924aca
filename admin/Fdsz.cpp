/*
 * Keeps the branch's number and name, and exports goods, stock, sales and returns to a workbook.
 * TF_Fdsz writes the jxc_fd row, and TF_FdExport refuses to work until that row exists. The export
 * window hands its folder and dates to BranchExport::Write(), which knows nothing of widgets and
 * reports back through a callback and an Outcome. A finished export stamps its day into jxc_fd,
 * and the export window shows that day when it is next activated.
 */
#include "admin/Fdsz.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "kit/Kept.h"
#include "platform/AppPaths.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/OwnerOnly.h"
#include "platform/Prompt.h"
#include "platform/XlsxWriter.h"

TF_Fdsz* F_Fdsz() { return Kept<TF_Fdsz>::get(); }
TF_FdExport* F_FdExport() { return Kept<TF_FdExport>::get(); }

namespace {

// Used for the date edits and for the bounds of the SQL queries. With year, month and day in this
// order and padded with zeros, text compares in the same order as the dates.
const QString kFdDay = QStringLiteral("yyyy-MM-dd");

// The cell function keeps a reference to `rows`, not a copy, so the rows must outlive the table.
// Passing a temporary would leave it dangling. The column headings are the field names of the
// query, so a changed SELECT changes the sheet.
XlsxWriter::Table sheetOf(const QString& name, const DBO::Rows& rows) {
    XlsxWriter::Table t;
    t.sheetName = name;
    for (const QString& f : rows.fields) t.columns.push_back({f, {}, 14, {}});
    t.rowCount = rows.count();
    t.cell = [&rows](int r, int c) { return rows.data[static_cast<size_t>(r)][c]; };
    return t;
}

QPushButton* fdButton(QWidget* parent, QBoxLayout* bar, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, Enter in one of the edits could press a button of the dialog.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
}

}  // namespace

namespace BranchExport {

// The time goes down to the second, so an export at 14:07:09 ends in "_14_07_09.xlsx". Two exports
// into one folder within the same second get the same name.
QString WorkbookName(const QDateTime& at) {
    return QStringLiteral("系统数据库") + at.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) +
           QStringLiteral(".xlsx");
}

// Works in the order read, write to a ".part" file, rename, record the day. A problem with the
// file comes back as ok = false with a reason; `path` is filled in before writing, so it does not
// prove that a file exists.
Outcome Write(const QString& folder, const QDate& from, const QDate& to,
              const std::function<void(int)>& progress) {
    // Calling an empty std::function throws, and `progress` is empty by default, hence the test.
    const auto step = [&](int p) {
        if (progress) progress(p);
    };
    const QString first = from.toString(kFdDay);
    // As text, a day followed by "08:30:00" sorts after the bare day. Without the suffix,
    // documents of the last day that carry a time would fail the <= test.
    const QString last = to.toString(kFdDay) + QStringLiteral(" 23:59:59");  // the end day whole
    // Read everything first: the sheets hold references to these rows until the book is closed.
    const DBO::Rows goods = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_goods ORDER BY id"));
    const DBO::Rows stock =
        DBO::OpenSelectSql(QStringLiteral("SELECT g_sn, kc_sl, kc_cbj FROM jxc_kcsp ORDER BY id"));
    // One row per sold item, with the customer field and the date taken from the document header
    // that shares its gl_djh. The period is tested on the header, and items without a header drop
    // out of the join.
    const DBO::Rows sales = DBO::OpenSelectSql(
        QStringLiteral("SELECT l.gl_djh, l.ls_dj, l.ls_sl, h.a_name, l.ls_zhje, h.ls_xsrq FROM jxc_lsxssp l "
                       "JOIN jxc_lsxsd h ON h.gl_djh = l.gl_djh WHERE h.ls_xsrq >= ? AND h.ls_xsrq <= ? "
                       "ORDER BY h.ls_xsrq, l.id"),
        {first, last});
    // The same shape as the sales query, taken from the return documents and tested on their own
    // date.
    const DBO::Rows returns = DBO::OpenSelectSql(
        QStringLiteral("SELECT l.gl_djh, l.th_dj, l.th_sl, h.a_name, l.th_zhje, h.th_xsrq FROM jxc_xsthsp l "
                       "JOIN jxc_xsthd h ON h.gl_djh = l.gl_djh WHERE h.th_xsrq >= ? AND h.th_xsrq <= ? "
                       "ORDER BY h.th_xsrq, l.id"),
        {first, last});
    const DBO::Rows branch =
        DBO::OpenSelectSql(QStringLiteral("SELECT fd_sn, fd_name FROM jxc_fd ORDER BY id"));

    Outcome out;
    out.path = QDir(folder).filePath(WorkbookName(Comm::Clock::now()));
    const QString part = out.path + QStringLiteral(".part");
    QString error;
    std::vector<XlsxWriter::Table> sheets = {
        sheetOf(QStringLiteral("1"), goods), sheetOf(QStringLiteral("2"), stock),
        sheetOf(QStringLiteral("3"), sales), sheetOf(QStringLiteral("4"), returns),
        sheetOf(QStringLiteral("5"), branch)};
    // The sheets are written as the book closes; the bar follows the sheets' shares.
    const int shares[] = {20, 35, 70, 95, 100};
    for (size_t i = 0; i < sheets.size(); ++i) {
        // Copied before the cell function is replaced. The wrapper has to hold the old function by
        // value, since going through sheets[i].cell would make it call itself.
        auto inner = sheets[i].cell;
        const int rows = sheets[i].rowCount;
        const int columns = static_cast<int>(sheets[i].columns.size());
        const int share = shares[i];
        // Fires when the last cell of a sheet is asked for: with 3 rows and 4 columns that is r =
        // 2, c = 3. A sheet without rows never matches, so its share is passed over and the next
        // report catches up. `step` is held by reference, which works because the book is written
        // before this function returns.
        sheets[i].cell = [inner, rows, columns, share, &step](int r, int c) {
            if (r == rows - 1 && c == columns - 1) step(share);
            return inner(r, c);
        };
    }
    bool written = false;
    {
        // The inner braces end this guard as soon as the book is written, before the rename and
        // the database update.
        const OwnerOnlyFiles ownerOnly;  // the shop's goods, stock and sales
        written = XlsxWriter::WriteBook(part, sheets, &error);
    }
    if (!written) {
        // Removes what was written so far, so that no half-finished workbook is left in the user's
        // folder.
        QFile::remove(part);
        out.reason = error;
        return out;
    }
    // QFile::rename() does not replace an existing file. If the name is already taken, the export
    // fails here and the older workbook stays untouched.
    if (!QFile::rename(part, out.path)) {
        QFile::remove(part);
        out.reason = QStringLiteral("无法写入文件“%1”！").arg(QFileInfo(out.path).fileName());
        return out;
    }
    // Brings the bar to its end even when the last sheet had no rows and so reported nothing.
    step(100);
    // The day of the export is recorded only once the workbook is there.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_fd SET fd_dcrq = ?"), {Comm::Clock::todayText()});
    out.ok = true;
    return out;
}

}  // namespace BranchExport

TF_Fdsz::TF_Fdsz(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Fdsz"));
    setWindowTitle(QStringLiteral("分店名设置"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    tsn = new QLineEdit(this);
    tsn->setObjectName(QStringLiteral("tsn"));
    tsn->setMaxLength(8);
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(64);
    KeyFilter::Install(tsn);
    KeyFilter::Install(tname);
    grid->addWidget(new QLabel(QStringLiteral("分店编号："), this), 0, 0);
    grid->addWidget(tsn, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("分店名称："), this), 1, 0);
    grid->addWidget(tname, 1, 1);
    outer->addLayout(grid);
    auto* note = new QLabel(QStringLiteral("提示：分店编号不能与其他分店编号重复"), this);
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    outer->addWidget(note);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    btnOK2 = fdButton(this, bar, "btnOK2", "确定(F5)");
    auto* exit = fdButton(this, bar, "btnExit", "退出(Esc)");
    outer->addLayout(bar);
    resize(340, 150);
    Guarded::connect(btnOK2, &QPushButton::clicked, this, [this] { btnOK2Click(); });
    Guarded::connect(exit, &QPushButton::clicked, this, [this] { reject(); });
}

// Takes the same way as the button, so the checks for empty fields apply to the key as well.
void TF_Fdsz::onSaveKey() { btnOK2Click(); }

void TF_Fdsz::FormActivate() {
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT fd_sn, fd_name FROM jxc_fd ORDER BY id LIMIT 1"));
    // Without a branch row both fields start empty, and the first save then inserts the row.
    tsn->setText(r.isEmpty() ? QString() : r.text(0, QStringLiteral("fd_sn")));
    tname->setText(r.isEmpty() ? QString() : r.text(0, QStringLiteral("fd_name")));
}

void TF_Fdsz::btnOK2Click() {
    const QString sn = Comm::SanitizeInput(tsn->text().trimmed());
    const QString name = Comm::SanitizeInput(tname->text().trimmed());
    if (tsn->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("分店编号不能为空，请重新输入！"));
        return;
    }
    if (tname->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("分店名称不能为空，请重新输入！"));
        return;
    }
    {
        // The test for a row and the write that depends on it share one transaction. The block
        // closes before the message box opens, so the transaction is not held while the user
        // reads. An update leaves fd_dcrq alone and thus keeps the last export day; a new row
        // starts with that field empty.
        Comm::Transaction tx;
        if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_fd")))
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_fd SET fd_sn = ?, fd_name = ?"), {sn, name});
        else
            DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_fd (fd_sn, fd_name, fd_dcrq) VALUES (?, ?, '')"),
                             {sn, name});
        tx.commit();
    }
    Prompt::Info(QStringLiteral("保存成功！"));
    accept();
}

TF_FdExport::TF_FdExport(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_FdExport"));
    setWindowTitle(QStringLiteral("数据导出"));
    auto* outer = new QVBoxLayout(this);
    auto* dates = new QHBoxLayout;
    tdate1 = new QDateEdit(this);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(this);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(kFdDay);
        d->setCalendarPopup(true);
    }
    dates->addWidget(new QLabel(QStringLiteral("导出时间："), this));
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(tdate2);
    dates->addStretch();
    outer->addLayout(dates);
    Ldcrq = new QLabel(this);
    Ldcrq->setObjectName(QStringLiteral("Ldcrq"));
    outer->addWidget(Ldcrq);
    auto* pathRow = new QHBoxLayout;
    tpath = new QLineEdit(this);
    tpath->setObjectName(QStringLiteral("tpath"));
    pathRow->addWidget(new QLabel(QStringLiteral("导出路径："), this));
    pathRow->addWidget(tpath, 1);
    btnBrowse = fdButton(this, pathRow, "btnBrowse", "浏览");
    outer->addLayout(pathRow);
    auto* progressRow = new QHBoxLayout;
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setRange(0, 100);
    progressRow->addWidget(new QLabel(QStringLiteral("导出进度："), this));
    progressRow->addWidget(progress, 1);
    outer->addLayout(progressRow);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    btnOK2 = fdButton(this, bar, "btnOK2", "确定(F5)");
    auto* exit = fdButton(this, bar, "btnExit", "退出(Esc)");
    outer->addLayout(bar);
    resize(520, 200);
    Guarded::connect(btnOK2, &QPushButton::clicked, this, [this] { btnOK2Click(); });
    Guarded::connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    // Cancelling the folder choice returns an empty text, which must not wipe the path already
    // entered.
    Guarded::connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString dir = Prompt::Folder(QStringLiteral("选择导出路径"), tpath->text().trimmed());
        if (!dir.isEmpty()) tpath->setText(dir);
    });
}

// The key does not pass through the button, so its disabled state has to be tested here. Otherwise
// the key would start an export although no branch is set up.
void TF_FdExport::onSaveKey() {
    if (btnOK2->isEnabled()) btnOK2Click();
}

void TF_FdExport::FormActivate() {
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT fd_sn, fd_name, fd_dcrq FROM jxc_fd ORDER BY id LIMIT 1"));
    progress->setValue(0);
    if (r.isEmpty()) {
        // Without a branch the window stays open but can only be left. The label, title, dates and
        // path are not filled in.
        btnOK2->setEnabled(false);
        btnBrowse->setEnabled(false);
        Prompt::Info(QStringLiteral("分店信息不存在，不能导出！"));
        return;
    }
    // Undoes the disabling of an earlier activation, so the window works again once the branch has
    // been entered.
    btnOK2->setEnabled(true);
    btnBrowse->setEnabled(true);
    Ldcrq->setText(QStringLiteral("最后一次导出时间为：") + r.text(0, QStringLiteral("fd_dcrq")));
    setWindowTitle(QStringLiteral("数据导出(分店编号:") + r.text(0, QStringLiteral("fd_sn")) +
                   QStringLiteral("分店名称:") + r.text(0, QStringLiteral("fd_name")) + QStringLiteral(")"));
    // Both ends start at today, which makes the default period a single day.
    tdate1->setDate(Comm::Clock::today());
    tdate2->setDate(Comm::Clock::today());
    tpath->setText(AppPaths::home());
}

void TF_FdExport::btnOK2Click() {
    const QString folder = tpath->text().trimmed();
    if (folder.isEmpty()) {
        Prompt::Info(QStringLiteral("导出路径不能为空，请重新输入！"));
        return;
    }
    progress->setValue(0);
    const BranchExport::Outcome o =
        BranchExport::Write(folder, tdate1->date(), tdate2->date(), [this](int p) {
            progress->setValue(p);
            // The export keeps the event loop from running, so the bar is painted at once instead
            // of waiting for the next event.
            progress->repaint();
        });
    // After a failure the window stays open with its entries, so another folder can be tried.
    // Success closes it.
    if (!o.ok) {
        progress->setValue(0);
        Prompt::Info(QStringLiteral("导出失败：") + o.reason);
        return;
    }
    Prompt::Info(QStringLiteral("备份完成！"));
    accept();
}

#include "moc_Fdsz.cpp"
