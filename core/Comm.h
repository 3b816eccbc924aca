#pragma once
// The shared routines of both programs: clock, numbers, errors, transactions, login state and
// settings, rights and log, numbering, member points, the stock card, postings, money ledgers and the
// small routines.
#include "core/CommClock.h"
#include "core/CommErrors.h"
#include "core/CommLedgers.h"
#include "core/CommMembers.h"
#include "core/CommNumbering.h"
#include "core/CommNumbers.h"
#include "core/CommPay.h"
#include "core/CommPosting.h"
#include "core/CommPurchasePost.h"
#include "core/CommReceiptPost.h"
#include "core/CommRights.h"
#include "core/CommRoutines.h"
#include "core/CommSms.h"
#include "core/CommState.h"
#include "core/CommStock.h"
#include "core/CommTransaction.h"
