/*
 * Translates Qt key presses into the stored key codes and those codes into display names, reads
 * each till function's code from jxc_gnb, fills combos and clears out ended prices and old holds.
 * The caption text links the key routines: it finds a function's row, and the code found there
 * goes through KeyCodeName to be shown. KeyCode works the other way, from a live key press to a
 * number that can be stored. The terminal slots are defined here too and are reset along with
 * Comm's state.
 */
#include "terminal/PosComm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QKeyEvent>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "core/state/CommState.h"
#include "kit/CommCombos.h"
#include "kit/ListWindow.h"
#include "kit/report/PosReceipt.h"
#include "terminal/PosSlots.h"

namespace Comm {
// Stays above the registration below: objects in one file are initialised in order of definition,
// and the reset assigns to this one.
TerminalSlots terminalSlots;
// The till's slots reset with Comm's groups (a new login, tests).
static const bool terminalSlotsReset = (AddStateReset([] { terminalSlots = {}; }), true);
}  // namespace Comm

namespace PosComm {

// The captions double as the gn_name values in jxc_gnb, so changing a text here cuts the function
// off from its stored key. The position counts as well: the key settings window pairs its boxes
// with these entries by index.
const QStringList& FunctionCaptions() {
    static const QStringList captions = {
        QStringLiteral("付款结账"), QStringLiteral("修改单价"), QStringLiteral("修改数量"),
        QStringLiteral("删除当前"), QStringLiteral("删除全部"), QStringLiteral("选择会员"),
        QStringLiteral("打开钱箱"), QStringLiteral("设为赠品"), QStringLiteral("选择商品"),
        QStringLiteral("选择员工"), QStringLiteral("消费积分"), QStringLiteral("挂单"),
        QStringLiteral("解挂"),     QStringLiteral("修改折扣")};
    return captions;
}

// The three ranges are mapped by offset: F5 gives 112 + 4 = 116, C gives 65 + 2 = 67, and 7 gives
// 55 on the main keyboard but 103 on the keypad. Only digits and the five characters of the switch
// depend on `keypad`; the rest go through the table.
int KeyCode(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return (keypad ? 96 : 48) + (qtKey - Qt::Key_0);
    // The keypad's own keys; off the keypad the same characters sit on other keys.
    switch (qtKey) {
        case Qt::Key_Plus:
            return keypad ? 107 : 187;
        case Qt::Key_Minus:
            return keypad ? 109 : 189;
        case Qt::Key_Slash:
            return keypad ? 111 : 191;
        // Off the keypad this is the shifted 8, so it gets the code of that digit: 48 + 8 = 56.
        case Qt::Key_Asterisk:
            return keypad ? 106 : 56;
        case Qt::Key_Period:
            return keypad ? 110 : 190;
        default:
            break;
    }
    // Codes stand for physical keys, not characters, so both characters of one key share a code:
    // semicolon and colon are both 186. Return and the keypad's Enter are both 13.
    static const QHash<int, int> codes = {
        {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},          {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},         {Qt::Key_Escape, 27},      {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},        {Qt::Key_PageDown, 34},    {Qt::Key_End, 35},
        {Qt::Key_Home, 36},          {Qt::Key_Left, 37},        {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},         {Qt::Key_Down, 40},        {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46},        {Qt::Key_Semicolon, 186},  {Qt::Key_Colon, 186},
        {Qt::Key_Equal, 187},        {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},
        {Qt::Key_Underscore, 189},   {Qt::Key_Greater, 190},    {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192},    {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219},    {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},
        {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
        {Qt::Key_QuoteDbl, 222}};
    return codes.value(qtKey, 0);
}

int KeyCode(const QKeyEvent* event) {
    return KeyCode(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
}

// The inverse of KeyCode for assignable keys: 116 - 111 = 5 gives "F5". A code absent from the
// table yields an empty name, and TF_PosKey::saveValue relies on that to turn the key down, so
// adding an entry here also makes its key assignable.
QString KeyCodeName(int code) {
    if (code >= 112 && code <= 123) return QStringLiteral("F%1").arg(code - 111);
    static const QHash<int, QString> names = {
        {32, QStringLiteral("Space")}, {33, QStringLiteral("Page Up")}, {34, QStringLiteral("Page Down")},
        {35, QStringLiteral("End")},   {36, QStringLiteral("Home")},    {37, QStringLiteral("←")},
        {39, QStringLiteral("→")},     {45, QStringLiteral("Insert")},  {46, QStringLiteral("Delete")},
        {107, QStringLiteral("+")},    {109, QStringLiteral("-")},      {111, QStringLiteral("/")},
        {186, QStringLiteral(";")},    {187, QStringLiteral("=")},      {188, QStringLiteral(",")},
        {189, QStringLiteral("-")},    {191, QStringLiteral("/")},      {192, QStringLiteral("`")},
        {219, QStringLiteral("[")},    {220, QStringLiteral("\\")},     {221, QStringLiteral("]")},
        {222, QStringLiteral("'")}};
    return names.value(code);
}

// Should a caption have several rows, the one with the lowest id counts.
int FunctionKeyCode(const QString& caption) {
    return DBO::QueryInt(QStringLiteral("SELECT gn_jz FROM jxc_gnb WHERE gn_name = ? ORDER BY id LIMIT 1"),
                         {caption});
}

QString FunctionKeyName(const QString& caption) { return KeyCodeName(FunctionKeyCode(caption)); }

// The condition and its bound value come from the same pair of Comm helpers and must be passed
// together, as the condition's placeholder is filled by OperatorListParam.
void FillOperatorWarehouses(QComboBox* box) {
    if (Comm::settings.operatorWarehouseBinding() && Comm::roleSn != Comm::kAdminRoleSn)
        Comm::FillKeyedComboWhere(box, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                                  QStringLiteral("ck_sn"), QStringLiteral("id"),
                                  QStringLiteral("WHERE ") + Comm::OperatorListCondition(), QString(),
                                  {Comm::OperatorListParam(Comm::adminSn)});
    else
        Comm::FillKeyedCombo(box, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                             QStringLiteral("ck_sn"), QStringLiteral("id"), QString());
}

// Table, field and order pass through CheckedIdentifier, while the where clause is joined in as
// written and without bound values. With blankFlag "1", extra item X and rows A and B, the box
// reads blank, X, A, B without a where clause and blank, A, B, X with one.
void FillCxComboWhere(QComboBox* box, const QString& table, const QString& field, const QString& orderBy,
                      const QString& whereClause, const QString& blankFlag, const QString& extraItem) {
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(DBO::CheckedIdentifier(field), DBO::CheckedIdentifier(table));
    const bool filtered = !whereClause.trimmed().isEmpty();
    if (filtered) sql += QStringLiteral(" WHERE ") + whereClause.trimmed();
    if (!orderBy.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + DBO::CheckedIdentifier(orderBy.trimmed());
    // Read before the box is cleared, so a query that throws leaves the old items in place.
    const DBO::Rows rows = DBO::OpenSelectSql(sql);
    box->clear();
    if (blankFlag == QLatin1String("1")) box->addItem(QString());
    if (!filtered && !extraItem.isEmpty()) box->addItem(extraItem);
    for (int r = 0; r < rows.count(); ++r) box->addItem(rows.text(r, field));
    if (filtered && !extraItem.isEmpty()) box->addItem(extraItem);
}

// The end day is compared as text with today's date and must be strictly earlier, so a price
// ending today still holds today. Rows with g_tjqx = 0 or a NULL g_js are not touched.
void ExpireSpecialPrices() {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_tjsp = 0, g_tjqx = 0, g_ks = NULL, g_js = NULL "
                                    "WHERE g_tjsp <> 0 AND g_tjqx <> 0 AND g_js < ?"),
                     {Comm::Clock::todayText()});
}

void PurgeOldHeldSales() {
    // Empty counts as on: only an explicit "0" or "False" keeps earlier days' holds.
    if (!Comm::IsOnForKind(Comm::settings.csPoshooktoday, QString())) return;
    // Taken once, so both deletes use the same day even if midnight passes between them.
    const QString today = Comm::Clock::todayText();
    Comm::Transaction t;
    // Lines go first: they are found through their heads, and deleting the heads earlier would
    // leave the lines behind with nothing to select them by.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_posxssp WHERE gl_djh IN (SELECT gl_djh FROM jxc_posxsd "
                                    "WHERE pos_note = 'gd' AND pos_xsrq < ?)"),
                     {today});
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_posxsd WHERE pos_note = 'gd' AND pos_xsrq < ?"),
                     {today});
    t.commit();
}

// Only page 0 is set; a list with further pages keeps their dates.
void TodayPeriod(ListWindow& list) {
    list.pageFrom(0)->setDate(Comm::Clock::today());
    list.pageTo(0)->setDate(Comm::Clock::today());
}

void PrintPosReceipt(Report& report, const QString& number, int copies) {
    // A till return ("XT") has no sale head: it prints from its own terminal head and return lines.
    if (number.startsWith(QLatin1String("XT")))
        PosReceipt::PrintTillReturn(report, number, copies);
    else
        PosReceipt::Print(report, number, copies);
}

}  // namespace PosComm
