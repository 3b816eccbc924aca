/*
 * Builds the command descriptions of a list window: the two factories fill a ListAction, and the
 * chainable setters then narrow when or on which page it applies.
 */
#include "kit/ListSpec.h"

ListAction ListAction::of(Kind kind, const QString& name, const QString& button, const QString& menu,
                          bool needsRows) {
    ListAction a;
    a.kind = kind;
    a.name = name;
    a.button = button;
    a.menu = menu;
    a.needsRows = needsRows;
    return a;
}

ListAction ListAction::custom(const QString& name, const QString& button, const QString& menu,
                              std::function<void()> run, bool needsRows) {
    ListAction a = of(Kind::Custom, name, button, menu, needsRows);
    a.run = std::move(run);
    return a;
}

// Returns the same object, so a chain on a temporary must be copied before the statement ends.
ListAction& ListAction::onlyWhen(std::function<bool()> rule) {
    allowed = std::move(rule);
    return *this;
}

ListAction& ListAction::onPage(int index) {
    page = index;
    return *this;
}
