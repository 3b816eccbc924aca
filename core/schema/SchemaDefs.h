#pragma once
// The schema as data: one definition per table, columns in creation order, default rows in insert order.
// The creation routines and the DDL generator read these definitions; nothing else defines tables.

#include <vector>

namespace DComm {

enum class ColType {
    Counter,   // id: auto-number primary key
    Varchar,   // varchar(width)
    NVarchar,  // nvarchar(width): stored exactly like varchar
    Numeric,   // numeric(28,6): amounts, prices, quantities, factors
    Int,       // int / integer
    Bit,       // flag 0/1
    Text,      // long text
};

struct ColumnDef {
    const char* name;
    ColType type;
    int width = 0;         // characters, for Varchar/NVarchar only
    bool notNull = false;  // only a couple of columns are declared not null
};

// One value of a default row. `value` is the text form, converted by the column's type when the
// row is written; nullptr writes NULL. A value may hold the run-time tokens
// "${today}" (Comm::Clock today as yyyy-MM-dd), "${makerShortName}", "${makerFullName}",
// "${makerCompanyName}", "${makerPhone}", which are replaced before the insert.
struct DefaultValue {
    const char* column;
    const char* value;
};

using DefaultRow = std::vector<DefaultValue>;

struct TableDef {
    const char* name;
    bool keptByClearBusinessData;  // the tables ClearBusinessData leaves alone
    std::vector<ColumnDef> columns;
    std::vector<DefaultRow> rows;
};

// All tables, in the order RebuildAllTables creates them.
const std::vector<TableDef>& SchemaTables();

}  // namespace DComm
