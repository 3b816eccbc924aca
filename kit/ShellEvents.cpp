/*
 * Holds the one ShellEvents object, created on the first instance call.
 */
#include "kit/ShellEvents.h"

ShellEvents& ShellEvents::instance() {
    static ShellEvents events;
    return events;
}

#include "moc_ShellEvents.cpp"
