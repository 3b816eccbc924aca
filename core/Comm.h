#pragma once
// The shared routines of both programs: clock, numbers, errors, transactions, and (in the files it
// includes) login state, settings, rights, log, numbering.
#include "core/CommClock.h"
#include "core/CommErrors.h"
#include "core/CommNumbers.h"
#include "core/CommTransaction.h"
