#pragma once
// Member levels, discount modes and top-up gift rules: the checks and writes of their dialogs. Each
// write is one transaction whose uniqueness and in-use tests run inside it; a refusal throws
// Comm::Refusal with the message the dialog shows, and nothing is written.
#include <QString>

namespace Members {

inline const QString kBuiltInRow = QStringLiteral("100001");

struct LevelInput {
    QString name;
    double discount = 1;
    double lowest = 1;
    double highest = 1;
    bool wholesale = true;
};
// Adds a level (hlSn empty; returns the new number) or changes one.
QString SaveLevel(const QString& hlSn, const LevelInput& in);
// Why the level cannot be deleted (built in, held by a member), empty when it can.
QString LevelDeletionRefusal(const QString& hlSn);
void DeleteLevel(const QString& hlSn);

enum class ModeKind { Deposit = 0, ConsumptionToCash = 1, TopUpGifts = 2 };
QString ModeKindCaption(ModeKind kind);
struct ModeInput {
    QString name;
    ModeKind kind = ModeKind::Deposit;
    double factor = 1;       // kind 0
    double consumption = 0;  // kind 1
    double cash = 0;         // kind 1
};
// The description stored with the mode, numbers in their shortest decimal text.
QString ModeNote(const ModeInput& in);
// The refusal of the entered values before anything is looked up, empty when they pass.
QString ModeInputRefusal(const ModeInput& in);
bool TopUpGiftModeExists();
// Adds a mode (returns its number) or changes one (its kind stays).
QString AddMode(const ModeInput& in);
void ModifyMode(const QString& hhSn, const ModeInput& in);
QString ModeDeletionRefusal(const QString& hhSn);
void DeleteMode(const QString& hhSn);

struct GiftRuleInput {
    double topUp = 0;
    double gift = 0;
    int mode = 0;  // 0 at once, 1 monthly, 2 monthly with consumption
    double monthly = 0;
};
QString GiftModeCaption(int mode);
QString GiftRuleNote(const GiftRuleInput& in);
// Adds a rule (id 0) or changes the rule with that id. Amounts are compared at the column's scale.
void SaveGiftRule(qint64 id, GiftRuleInput in);
void DeleteGiftRule(qint64 id);

}  // namespace Members
