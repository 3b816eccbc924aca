#pragma once
// Default records the windows and the postings pick, and the existence probe. Plain reads, so both
// programs' windows and the core routines share them.
#include <QString>

#include "core/database/DBO.h"

namespace Comm {

// Default records: empty text when there is none.
QString DefaultStaffSn();
QString DefaultStaffName();
QString DefaultSupplierSn();
QString DefaultSupplierName();
QString DefaultMemberSn();
QString DefaultMemberName();
QString DefaultWholesaleMemberSn();
QString DefaultWholesaleMemberName();
QString DefaultWarehouseSn();
QString DefaultWarehouseName();

// Whether the first row of the table restricted by whereClause has a non-empty value in field.
bool RecordExists(const QString& table, const QString& field, const QString& whereClause,
                  const DBO::Params& params = {});

}  // namespace Comm
