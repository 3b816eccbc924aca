#include "core/state/CommLog.h"

#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"

namespace Comm {

namespace {
constexpr int kLogNoteWidth = 200;  // jxc_log.log_note
}  // namespace

// ---- Operation log ----

void WriteLog(const QString& sentence) {
    // A sentence longer than the column would make the whole save it belongs to fail.
    QString note = sentence.left(kLogNoteWidth);
    if (note.size() < sentence.size() && note.back().isHighSurrogate()) note.chop(1);
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_log (log_time, a_name, log_note) VALUES (?, ?, ?)"),
                     {Clock::nowText(), adminName, note});
}

}  // namespace Comm
