#include "core/posting/MoveDocument.h"

#include <stdexcept>

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommNumbering.h"

namespace Comm {

QString DocLineTableOf(const QString& kind) {
    static const char* const tables[][2] = {
        {"XT", "jxc_xsthsp"}, {"CF", "jxc_cfsp"},   {"KB", "jxc_kbsp"},   {"BS", "jxc_bssp"},
        {"BY", "jxc_bysp"},   {"DB", "jxc_dbsp"},   {"PD", "jxc_kcpdsp"}, {"CJ", "jxc_jhsp"},
        {"CT", "jxc_thsp"},   {"XS", "jxc_lsxssp"},
    };
    for (const auto& t : tables)
        if (kind == QLatin1String(t[0])) return QLatin1String(t[1]);
    return {};
}

QString DocNumberColumnOf(const QString& kind) {
    return kind == QLatin1String("CJ") ? QStringLiteral("j_sn") : QStringLiteral("gl_djh");
}

namespace {

// The status column of a header table the date change serves; empty for any other table.
QString statusColumnOf(const QString& headerTable) {
    static const char* const columns[][2] = {
        {"jxc_xsthd", "th_status"}, {"jxc_cfd", "cf_status"}, {"jxc_kbd", "kb_status"},
        {"jxc_bsd", "bs_status"},   {"jxc_byd", "by_status"}, {"jxc_kcdbd", "db_status"},
        {"jxc_kcpd", "pd_status"},  {"jxc_jhd", "j_status"},  {"jxc_thd", "th_status"},
        {"jxc_lsxsd", "ls_status"},
    };
    for (const auto& c : columns)
        if (headerTable == QLatin1String(c[0])) return QLatin1String(c[1]);
    return {};
}

// Where a return of this kind marks the source it returns whole: the source's header, its flag and the
// column naming the return.
struct WholeReturnMark {
    const char *kind, *table, *flag, *link;
};
constexpr WholeReturnMark kWholeReturnMarks[] = {
    {"XT", "jxc_lsxsd", "ls_th", "ls_fdmc"},
    {"CT", "jxc_jhd", "j_th", "j_dhdid"},
};

}  // namespace

QString MoveDocument(const QString& headerTable, const QString& dateColumn, const QString& oldNumber,
                     const QString& newNumber, const QString& newDate, const DBO::FieldValues& moreFields) {
    const QString header = DBO::CheckedIdentifier(headerTable);
    const QString date = DBO::CheckedIdentifier(dateColumn);
    const QString kind = newNumber.left(2);
    const QString lines = DocLineTableOf(kind);
    if (lines.isEmpty()) throw std::invalid_argument("MoveDocument: a number of a kind it does not serve");
    const QString numberColumn = DocNumberColumnOf(kind);

    QString number = newNumber;
    Transaction tx;
    // Read inside the transaction: another workstation may have audited the document since its list
    // was read, and an audited document keeps its date and number (its ledger rows carry them).
    const QString status = statusColumnOf(headerTable);
    if (!status.isEmpty() &&
        DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = 1")
                           .arg(header, DBO::CheckedIdentifier(DocNumberColumnOf(kind)), status),
                       {oldNumber}))
        throw Refusal(QStringLiteral("单据") + oldNumber + QStringLiteral("已审核，不能更改日期！"));
    // The document's own lines do not make its own number taken.
    if (number != oldNumber && DocNoTaken(lines, numberColumn, number))
        number = NextDocNoForDate(lines, numberColumn, kind, newDate);
    QString set = numberColumn + QStringLiteral(" = ?, ") + date + QStringLiteral(" = ?");
    DBO::Params params{number, newDate};
    for (const auto& [column, value] : moreFields) {
        set += QStringLiteral(", ") + DBO::CheckedIdentifier(column) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    params.push_back(oldNumber);
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(header, set, numberColumn), params);
    // Every operator's lines follow the document.
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(lines, numberColumn),
                     {number, oldNumber});
    // So does the mark of a source it returns whole: deleting the return must find it to release it.
    for (const WholeReturnMark& m : kWholeReturnMarks)
        if (kind == QLatin1String(m.kind) && number != oldNumber)
            DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ? AND %3 = 1")
                                 .arg(QLatin1String(m.table), QLatin1String(m.link), QLatin1String(m.flag)),
                             {number, oldNumber});
    tx.commit();
    return number;
}

}  // namespace Comm
