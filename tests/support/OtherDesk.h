#pragma once
// Another workstation on the same database, for the tests of two programs at once (the database part of
// the test kit).
#include <QStringList>
#include <functional>

// Another workstation holds the write lock with `statements` done while `mine` starts, and commits
// while `mine` waits for the lock. False when the other side could not do its part.
bool MeanwhileOnAnotherConnection(const QStringList& statements, const std::function<void()>& mine);

// Another workstation holds the write lock with `statements` done until `mine` has returned, then
// commits: for readers that must not wait for a writer, whatever the machine's speed. A `mine` that
// did wait would fail on the lock wait instead of hanging. False when the other side could not do its
// part.
bool WhileAnotherConnectionHolds(const QStringList& statements, const std::function<void()>& mine);
