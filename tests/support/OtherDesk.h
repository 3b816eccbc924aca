#pragma once
// Another workstation on the same database, for the tests of two programs at once (the database part of
// the test kit).
#include <QStringList>
#include <functional>

// Another workstation holds the write lock with `statements` done while `mine` starts, and commits
// while `mine` waits for the lock. False when the other side could not do its part.
bool MeanwhileOnAnotherConnection(const QStringList& statements, const std::function<void()>& mine);
