/*
 * Takes goods lines still outstanding on source documents into a fulfilment document, in part or
 * whole. The picker's configuration lists open source lines, identified by id2, and collects picks
 * in the basket table jxc_tempspxf. There ghs_sn holds the id2 and t_zp the source number, which
 * is how repeats are recognised. The line dialog edits one quantity and delivery date in the
 * basket, on the working document or on a pending one, as its mode string says. Both parts get
 * table and column names from the target FulfilmentWindow, and the dialog needs setSource before
 * it is activated.
 */
#include "kit/doc/FulfilmentPicker.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/CommFormats.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/FulfilmentWindow.h"
#include "kit/doc/GoodsPanel.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

const QString kRepeated = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");

// Whether the source line is in the basket or on the document already.
bool pickedAlready(GoodsPicker& p, const QString& id2, const QString& sourceNo) {
    // The basket is matched by line and source number, in the columns addGoods fills. The document
    // is matched by id2 alone, and without a FulfilmentWindow only the basket counts.
    if (PickCopy::ScopeHasRows(p.scope, QStringLiteral("t.ghs_sn = ? AND t.t_zp = ?"), {id2, sourceNo}))
        return true;
    FulfilmentWindow* w = FulfilmentOf(p);
    return w && DBO::RowExists(
                    QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ? AND id2 = ?").arg(w->core().lines),
                    {p.documentNumber(), id2});
}

}  // namespace

// Gives null when the picker's target is some other kind of window, so each caller has to test the
// result before using it.
FulfilmentWindow* FulfilmentOf(const GoodsPicker& p) { return dynamic_cast<FulfilmentWindow*>(p.target()); }

GoodsPickerConfig FulfilmentPickerConfig(const FulfilmentPickerSetup& s) {
    using F = DocColumn::Format;
    GoodsPickerConfig c;
    c.className = s.className;
    c.caption = s.caption;
    c.unit = s.unit;
    c.basketWidth = 461;
    c.defaultQuantity = false;
    c.repeatQuestion = false;
    c.basketNewestFirst = false;
    c.basketWhere.clear();
    // These two fields pair a list row with its basket row. Because the key is the source line and
    // not the goods number, the same goods ordered on two documents are two separate picks.
    c.pickField = QStringLiteral("id2");
    c.basketPickField = QStringLiteral("ghs_sn");
    c.searchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                      QStringLiteral("gg_name"), QStringLiteral("g_sptm")};
    c.goodsColumns = {
        {"g_sn", "商品编号", F::Text, 95, ShownWhen::Always, false, GridColumn::Footer::Count},
        {"g_name", "商品名称", F::Text, 140},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 75},
        {"sold", s.soldCaption, F::Qty, 70},
        {"done", s.doneCaption, F::Qty, 70},
        {"source_no", "单据号", F::Text, 125},
    };
    c.listFooter = QStringLiteral("合计：");
    c.classFooter = QStringLiteral("合计");
    c.basketColumns = {
        {"g_name", "商品名称", F::Text, 120, ShownWhen::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 40},
        {"gg_name", "规格型号", F::Text, 70},
        {"ts_sl", "数量", F::Qty, 60, ShownWhen::Always, false, GridColumn::Footer::Sum},
        {"t_zp", "单据号", F::Text, 120},
    };
    c.guidance = {QStringLiteral("请输入商品编号或名称查询商品,双击列表可以选择商品"),
                  QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选")};
    c.addHint = s.addHint;
    // Copied into locals, as are the callbacks further down, because the lambdas outlive this call
    // while the setup is only a reference.
    const bool byParty = s.byParty;
    const QString partyColumn = s.partyColumn;
    // Outstanding lines of audited source documents of the warehouse (and party), by document and goods.
    c.list = [byParty, partyColumn](GoodsPicker& p, const std::optional<QString>& classCode) {
        PickerList l;
        FulfilmentWindow* w = FulfilmentOf(p);
        // Without a fulfilment window the list goes back with no SQL and no parameters.
        if (!w) return l;
        const Comm::FulfilmentKind& k = w->core();
        l.sortsEveryRow = true;
        // Parameters are bound by position, so each append must keep step with the question marks
        // in the condition: warehouse first, then party, then class. With no party but a class
        // chosen, the list is warehouse, class.
        l.params << p.pickCkSn;
        // The documents still open are few among all, however many the statistics guess.
        QString where =
            DBO::Dialect::Rare(QStringLiteral("h.%1 = 0").arg(k.complete)) +
            QStringLiteral(" AND h.%1 = 1 AND h.ck_sn = ? AND a.g_jy = 0 AND a.g_sn <> '00000000' AND ")
                .arg(k.sourceStatus) +
            Comm::OutstandingCondition(k);
        if (byParty) {
            where += QStringLiteral(" AND h.%1 = ?").arg(partyColumn);
            l.params << p.pickGhsSn;
        }
        if (classCode) {
            where += QStringLiteral(" AND a.gc_sn = ?");
            l.params << *classCode;
        }
        // Sorting works on the grid's field names, which are translated to qualified columns here.
        // For source_no, sold and done the real column differs with the kind, so the alias alone
        // would not tell.
        for (const char* f : {"g_sn", "g_name", "dw_name", "gg_name"})
            l.orderOf.insert(QLatin1String(f), QStringLiteral("a.") + QLatin1String(f));
        l.orderOf.insert(QStringLiteral("source_no"), QStringLiteral("l.") + k.sourceLineKey);
        l.orderOf.insert(QStringLiteral("sold"), QStringLiteral("l.") + k.sold);
        l.orderOf.insert(QStringLiteral("done"), QStringLiteral("l.") + k.done);
        // The rest is what was sold less what is done and given up: 10 sold, 3 done and 2 given up
        // leave 5. COALESCE turns missing figures into 0; otherwise one null would make the whole
        // rest null.
        l.sql = QStringLiteral(
                    "SELECT l.id, l.id2, l.%1 AS source_no, a.g_sn, a.g_name, a.g_jm, a.g_sptm, "
                    "a.dw_name, a.gg_name, a.color_name, l.%2 AS sold, COALESCE(l.%3, 0) AS done, "
                    "l.%2 - COALESCE(l.%3, 0) - COALESCE(l.%4, 0) AS rest FROM %5 l "
                    "JOIN %6 h ON h.%7 = l.%1 JOIN jxc_goods a ON a.g_sn = l.g_sn WHERE %8 "
                    "order by l.%1, a.g_sn, l.id")
                    .arg(k.sourceLineKey, k.sold, k.done, k.givenUp, k.sourceLines, k.sourceHeader,
                         k.sourceKey, where);
        return l;
    };
    // A single pick: the same source line twice is refused.
    c.singlePickCheck = [](GoodsPicker& p, int row) {
        SqlRowModel* m = p.activeModel();
        if (!pickedAlready(p, m->text(row, QStringLiteral("id2")), m->text(row, QStringLiteral("source_no"))))
            return true;
        Prompt::Info(kRepeated);
        return false;
    };
    // A direct add takes what is still outstanding; a repeat is told once a run and skipped.
    auto directAddAllowed = s.directAddAllowed;
    c.addGoods = [directAddAllowed](GoodsPicker& p, int row) {
        SqlRowModel* m = p.activeModel();
        const QString id2 = m->text(row, QStringLiteral("id2"));
        const QString sourceNo = m->text(row, QStringLiteral("source_no"));
        if (pickedAlready(p, id2, sourceNo)) {
            // repeatAnswer is the memory of the run: empty means the user has not been told yet,
            // and "1" silences the message for further repeats.
            if (p.repeatAnswer.isEmpty()) Prompt::Info(kRepeated);
            p.repeatAnswer = QStringLiteral("1");
            return;
        }
        const double rest = m->value(row, QStringLiteral("rest")).toDouble();
        // The kind may veto a line on its goods and quantity. Without such a callback the line is
        // added as it is.
        if (directAddAllowed && !directAddAllowed(p, m->text(row, QStringLiteral("g_sn")), rest)) return;
        // The operator's name is stored with the basket row and today serves as the delivery date,
        // which the line dialog can change later.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, ts_sl, a_name, ghs_sn, t_zp, t_jhrq) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {m->text(row, QStringLiteral("g_sn")), rest, Comm::adminName, id2, sourceNo,
             Comm::Clock::todayText()});
    };
    auto edit = s.editLine;
    c.editLine = [edit](QWidget* parent, const QString& mode, const QString& id2, qint64 basketRow) {
        // The cast is unchecked, so this callback may only be called with the picker itself as
        // parent.
        auto* p = static_cast<GoodsPicker*>(parent);
        FulfilmentWindow* w = FulfilmentOf(*p);
        return w && edit && edit(*w, mode, id2, basketRow);
    };
    c.wholeCaption = s.wholeCaption;
    // Taking over a whole source document is offered only while the working document has no lines.
    c.wholeShown = [](GoodsPicker& p) {
        FulfilmentWindow* w = FulfilmentOf(p);
        return w && w->workingLineCount() == 0;
    };
    // The kind's stock test first; refused or declined, the picker closes without a line.
    c.wholeDocument = [](GoodsPicker& p, int row) {
        FulfilmentWindow* w = FulfilmentOf(p);
        if (!w) return;
        // Any row of the source document will do, since only its number is read.
        const QString sourceNo = p.activeModel()->text(row, QStringLiteral("source_no"));
        if (w->setup().wholeAllowed && !w->setup().wholeAllowed(*w, sourceNo)) return;
        w->takeWholeSource(sourceNo);
    };
    return c;
}

// ---------------------------------------------------------------------------------------------
// The line dialog

FulfilmentLineDialog::FulfilmentLineDialog(FulfilmentLineSetup setup, QWidget* parent)
    : FormBase(parent), m_setup(std::move(setup)) {
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    auto* column = new QVBoxLayout(this);
    panel = new GoodsPanel(this, QString());
    column->addWidget(panel);
    auto* figures = new QGridLayout;
    column->addLayout(figures);
    const auto caption = [this](const QString& text) { return GoodsPanel::caption(text, this); };
    tsl = new NumberEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    // Zero can still be entered; btnOKClick is what turns it down.
    tsl->setNegativeAllowed(false);
    tsl->setMinimumWidth(130);
    lblJhsl = new QLabel(this);
    lblJhsl->setObjectName(QStringLiteral("lblJhsl"));
    lblRksl = new QLabel(this);
    lblRksl->setObjectName(QStringLiteral("lblRksl"));
    lblJsn = new QLabel(this);
    lblJsn->setObjectName(QStringLiteral("lblJsn"));
    tjhrq = new QDateEdit(this);
    tjhrq->setObjectName(QStringLiteral("tjhrq"));
    tjhrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tjhrq->setCalendarPopup(true);
    figures->addWidget(caption(m_setup.quantityCaption), 0, 0);
    figures->addWidget(tsl, 0, 1);
    figures->addWidget(caption(m_setup.soldCaption), 0, 2);
    figures->addWidget(lblJhsl, 0, 3);
    figures->addWidget(caption(QStringLiteral("交货日期：")), 1, 0);
    figures->addWidget(tjhrq, 1, 1);
    figures->addWidget(caption(m_setup.doneCaption), 1, 2);
    figures->addWidget(lblRksl, 1, 3);
    figures->addWidget(caption(m_setup.numberCaption), 2, 0);
    figures->addWidget(lblJsn, 2, 1, 1, 3);
    figures->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Neither button is an auto-default one, so pressing Enter in the quantity field does not
    // trigger it.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    cancel->setObjectName(QStringLiteral("btnExit"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    keepFocusOnEnter(tsl);
    Guarded::connect(ok, &QPushButton::clicked, this, &FulfilmentLineDialog::btnOKClick);
    Guarded::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

bool FulfilmentLineDialog::showFor(FulfilmentWindow& window, const QString& mode, const QString& id2,
                                   qint64 basketRow) {
    // Has to come before the modal run, because FormActivate reads these members to fill the form.
    // The shared mode and goods arguments are set by a guard that lives until this method returns.
    setSource(&window, mode, id2, basketRow);
    Comm::ArgGuard args{{Comm::argMode, mode}, {Comm::argGoodsSn, id2}};
    return Modal::Show(*this) == QDialog::Accepted;
}

void FulfilmentLineDialog::setSource(FulfilmentWindow* window, const QString& mode, const QString& id2,
                                     qint64 basketRow) {
    // The window is borrowed, not owned, and must outlive the dialog's use. The basket row matters
    // only in the "_modi" mode.
    m_window = window;
    m_mode = mode;
    m_id2 = id2;
    m_basketRow = basketRow;
}

void FulfilmentLineDialog::FormActivate() {
    FulfilmentWindow* w = m_window;
    if (!w) return;
    const Comm::FulfilmentKind& k = w->core();
    const QString unit = m_setup.unit;
    const QString ck = w->pickWarehouse();
    // Finds the source line by id2, provided its goods have g_jy 0. When none is found, the goods
    // and number stay blank and the figures 0, so btnOKClick turns down any positive quantity.
    const DBO::Rows src = DBO::OpenSelectSql(
        QStringLiteral("SELECT l.g_sn, l.%1 AS source_no, l.%2 AS sold, COALESCE(l.%3, 0) AS done, "
                       "COALESCE(l.%4, 0) AS given_up FROM %5 l JOIN jxc_goods g ON g.g_sn = l.g_sn "
                       "WHERE l.id2 = ? AND g.g_jy = 0 ORDER BY l.id LIMIT 1")
            .arg(k.sourceLineKey, k.sold, k.done, k.givenUp, k.sourceLines),
        {m_id2});
    m_goodsSn = src.isEmpty() ? QString() : src.text(0, "g_sn");
    m_sourceNo = src.isEmpty() ? QString() : src.text(0, "source_no");
    m_sold = src.isEmpty() ? 0 : src.num(0, "sold");
    m_done = src.isEmpty() ? 0 : src.num(0, "done");
    panel->show(m_goodsSn, ck);
    // Nothing in this class compares the quantity with this stock figure; a further test belongs
    // to the setup's extraCheck, which receives the dialog.
    m_stock = Comm::StockQty(ck, m_goodsSn).toDouble();
    lblJhsl->setText(Comm::NumText(m_sold));
    lblRksl->setText(Comm::NumText(m_done));
    lblJsn->setText(m_sourceNo);
    // Proposes the same rest as the picker's list, for example 10 - 3 - 2 = 5. It stands only
    // until a line already stored is found below.
    double quantity = src.isEmpty() ? 0 : m_sold - m_done - src.num(0, "given_up");
    QString date = Comm::Clock::todayText();
    // Cleared on each activation, since a line id left from an earlier opening would send the
    // update to the wrong line.
    m_lineId = 0;
    DBO::Rows row;
    // The mode names where an existing line is sought: "_modi" in the basket, the bare unit on the
    // working document, "_modish" on the pending one. For "_add" no lookup is made, so the
    // proposed rest and today's date remain.
    if (m_mode == unit + QStringLiteral("_modi")) {
        row = DBO::OpenSelectSql(QStringLiteral("SELECT ts_sl AS sl, t_jhrq FROM jxc_tempspxf WHERE id = ?"),
                                 {m_basketRow});
    } else if (m_mode == unit || m_mode == unit + QStringLiteral("_modish")) {
        const QString number = m_mode == unit ? w->currentDocNo : w->pendingNumber();
        // Both lookups name the quantity sl, so the code after them can read either result. Here
        // k.p is put in front of sl to form the real column name.
        row = DBO::OpenSelectSql(
            QStringLiteral("SELECT id, %1sl AS sl, t_jhrq FROM %2 WHERE gl_djh = ? AND id2 = ? "
                           "ORDER BY id LIMIT 1")
                .arg(k.p, k.lines),
            {number, m_id2});
        if (!row.isEmpty()) m_lineId = row.value(0, "id").toLongLong();
    }
    if (!row.isEmpty()) {
        quantity = row.num(0, "sl");
        // An empty stored date keeps today, and a longer value is cut to the ten characters that
        // the format reads.
        if (!row.text(0, "t_jhrq").isEmpty()) date = row.text(0, "t_jhrq").left(10);
    }
    Comm::ApplyQtyFormat(tsl);
    tsl->setValue(quantity);
    tjhrq->setDate(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")));
    tsl->setFocus();
    tsl->selectAll();
}

void FulfilmentLineDialog::btnOKClick() {
    FulfilmentWindow* w = m_window;
    if (!w) return;
    tsl->takeTyped();
    const double q = tsl->value();
    // What is already done counts towards the limit: with 10 sold and 3 done, 7 is accepted and 8
    // refused. Each refusal returns before accept(), so the dialog stays open with the entry.
    if (m_sold < q + m_done) return Prompt::Info(m_setup.tooMuch);
    if (q <= 0) return Prompt::Info(m_setup.noQuantity);
    if (m_setup.extraCheck) {
        const QString refused = m_setup.extraCheck(*this, q);
        // The text only signals a refusal and is not shown here, so the check has to inform the
        // user itself.
        if (!refused.isEmpty()) return;
    }
    const Comm::FulfilmentKind& k = w->core();
    const QString unit = m_setup.unit;
    const QString date = tjhrq->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The branches mirror the modes FormActivate distinguishes. The two that change document lines
    // also need the line id found there; 0 means no line was found.
    if (m_mode == unit + QStringLiteral("_add")) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, ts_sl, a_name, ghs_sn, t_zp, t_jhrq) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {m_goodsSn, q, Comm::adminName, m_id2, m_sourceNo, date});
    } else if (m_mode == unit + QStringLiteral("_modi")) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_tempspxf SET ts_sl = ?, t_jhrq = ? WHERE id = ?"),
                         {q, date, m_basketRow});
    } else if (m_mode == unit && m_lineId != 0) {
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2sl = ?, t_jhrq = ? WHERE id = ?").arg(k.lines, k.p),
                         {q, date, m_lineId});
        // The view is loaded again to show the new quantity, and only then can the cursor be set
        // on the edited line by its id.
        w->openGridViewData(w->currentDocNo);
        w->cxGrid1->locate(QStringLiteral("id"), QString::number(m_lineId));
    } else if (m_mode == unit + QStringLiteral("_modish") && m_lineId != 0) {
        {
            // The pending line becomes the editing operator's; the document's total follows.
            Comm::Transaction tx;
            DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET a_name = ?, %2sl = ?, t_jhrq = ? WHERE id = ?")
                                 .arg(k.lines, k.p),
                             {Comm::adminName, q, date, m_lineId});
            // Called after the line's update and before the commit, so that line and total are
            // committed together.
            w->updateCheckShdjYfje();
            tx.commit();
        }
        // Waits until the transaction's block has ended, so the pending tab is read again from
        // committed data, with the edited line's id passed along.
        w->reloadPending(QString::number(m_lineId));
    }
    // Makes showFor return true, which tells its caller that the entry was confirmed.
    accept();
}

#include "moc_FulfilmentPicker.cpp"
