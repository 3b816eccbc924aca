#include "core/state/CommRoutines.h"

#include <QNetworkInterface>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/PYComm.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommState.h"

namespace Comm {

QString WeekdayName() {
    // QDate counts Monday as 1 and Sunday as 7.
    static const char* const names[] = {"星期一 ", "星期二 ", "星期三 ", "星期四 ",
                                        "星期五 ", "星期六 ", "星期日 "};
    return QString::fromUtf8(names[Clock::today().dayOfWeek() - 1]);
}

void ClearTempLines() {
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_tempspxf WHERE a_name = ?"), {adminName});
}

void AddZoneIfMissing(const QString& zoneName) {
    if (zoneName.isEmpty()) return;
    // One write transaction: the serial drawn is still the highest when the row goes in.
    Transaction tx;
    if (DBO::QueryValue(QStringLiteral("SELECT 1 FROM jxc_zone WHERE z_name = ? LIMIT 1"), {zoneName})
            .isEmpty()) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_zone (z_sn, z_name, z_jm, z_default) VALUES (?, ?, ?, ?)"),
            {NextSerial(QStringLiteral("jxc_zone"), QStringLiteral("z_sn")), zoneName,
             PYComm::PinyinInitialsAnsi(zoneName), 0});
    }
    tx.commit();
}

int PosOfNth(const QString& sub, const QString& text, int n) {
    if (sub.isEmpty()) return 0;
    int total = 0;
    int from = 0;  // 0-based start of the rest of the text
    for (; n > 0; --n) {
        const int at = text.indexOf(sub, from);
        if (at < 0) break;
        total = at + 1;
        from = at + 1;  // the next search starts one character after this hit
    }
    return total;
}

void ApplyDefaultUnit(const QString& goodsSn) {
    Transaction tx;
    bool applied = false;
    // jxc_goodsdw is optional: no schema routine creates it. A failed read falls back to the base unit
    // without a word.
    const std::optional<DBO::Rows> unit = DBO::TrySelectRows(
        QStringLiteral(
            "SELECT dw_name, g_zhxs FROM jxc_goodsdw WHERE g_sn = ? AND g_zhxs > 0 ORDER BY id LIMIT 1"),
        {goodsSn});
    if (unit && !unit->isEmpty()) {
        const QVariant factor = unit->value(0, QStringLiteral("g_zhxs"));
        const bool empty = factor.isNull() || factor.toString().isEmpty();
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_goods SET g_zhxs = ?, dw_name2 = ? WHERE g_sn = ?"),
            {empty ? 1.0 : factor.toDouble(), unit->text(0, QStringLiteral("dw_name")), goodsSn});
        applied = true;
    }
    if (!applied)
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET dw_name2 = dw_name, g_zhxs = 1 WHERE g_sn = ?"),
                         {goodsSn});
    tx.commit();
}

QString LocalIpAddress() {
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) return entry.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString RenameListEntry(const QString& list, const QString& oldName, const QString& newName,
                        Qt::CaseSensitivity cs) {
    QStringList entries = list.split(QLatin1Char(','));
    // The list ends with a comma, so the last piece is the empty tail.
    for (int i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].compare(oldName, cs) == 0) entries[i] = newName;
    return entries.join(QLatin1Char(','));
}

}  // namespace Comm
