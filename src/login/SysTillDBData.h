#pragma once
// The shape of the local till database, kept as data: the tables and table
// families with their columns, the column steps, the index list and the
// code columns of the width pass. Types are written in the system's own type
// names ("nvarchar", "float", "int", "ntext", "image", ...) with the size
// apart ("10", "max" or empty) and the clause the creation statement puts
// behind the type ("DEFAULT 0 NOT NULL", "NULL", ...). The schema toolkit
// (SysDBGen) translates them for the database.
#include <iterator>
#include <span>

namespace tilldb {

struct TColumnDef {
    const char* name;
    const char* type;
    const char* size;     // "" when the type takes none
    const char* clause;   // "" for a nullable column without default
};

// A table created by its own step. Group names the kind of table:
// "control", "users", "debtors", "stock", "pricing", "tills", "loyalty",
// "import" (the older stand-alone lists of the import tables),
// "docwork", "goodsreceived", "purchasing".
struct TTableDef {
    const char* name;
    const char* group;
    const char* identity;   // "RecID", or "RECID" where the table spells it so
    const TColumnDef* columns;
    int columnCount;
};

// Tables that share one column list and differ only by name.
struct TFamilyDef {
    const char* name;
    const char* const* members;
    int memberCount;
    const TColumnDef* columns;
    int columnCount;
};

enum TColumnOpKind : char { opAdd = 'A', opAlter = 'L', opDrop = 'D' };

// One operation of a column step. Table is set where the step writes the
// table under another spelling than its first table; the database treats
// both as one table.
struct TColumnOp {
    TColumnOpKind kind;
    const char* table;
    const char* column;
    const char* type;
    const char* size;
    const char* deflt;
};

// A column step applies all its operations to each of its tables in turn.
struct TColumnStep {
    int number;
    const char* const* tables;
    int tableCount;
    const TColumnOp* ops;
    int opCount;
};

struct TIndexDef {
    const char* table;
    const char* name;
    const char* columns;   // as "[CO], [Branch], [Account]"
};

struct TCodeColumn {
    const char* table;
    const char* column;
};

// Family steps in the order the upgrade runs them.
std::span<const TFamilyDef> Families();
// The single tables in the order the upgrade creates them.
std::span<const TTableDef> Tables();
// The column steps in the order of their numbers.
std::span<const TColumnStep> ColumnSteps();
std::span<const TIndexDef> Indexes();
std::span<const TCodeColumn> CompanyCodeColumns();
std::span<const TCodeColumn> BranchCodeColumns();

} // namespace tilldb
