#pragma once
// The cashiers of a branch (POSCashiers): the people a till is opened for.
// The cashier list and editor read their fields into a TCashierEntry and
// ask these routines for the checks and the statement.
#include <QString>

// The list: the branch's cashiers of one status ("A", "H", "R"), or of
// every status for "L", by name.
QString cs_ListSQL(const QString& statusFilter);

struct TCashierEntry {
    int function = 1;     // 1 add, 2 update, 3 delete
    int recID = 0;
    QString emplNo, name, idNumber, status, userGroup;
};

struct TCashierCheck {
    QString refusal;      // shown on the status bar as an error
    QString focus;        // "EmplNo", "Name", "IDNumber", "Status", "UserGroup"
};
// Add and update: the fields in order. Delete: refused while the cashier
// is on a till that holds a cash-up number; the entry checks do not apply
// to a row that goes.
TCashierCheck cs_Validate(const TCashierEntry& entry);

// The one statement of the save.
QString cs_Statement(const TCashierEntry& entry);
// Runs it in one unit of work that first checks for a duplicate I.D.
// number (when one is given) and, for add, a duplicate cashier number,
// under a lock held until the save ends: two workstations saving one number
// cannot both pass. False with refused set when a duplicate was found
// (nothing stored); false with refused empty when the save failed
// (reported).
bool cs_Save(const TCashierEntry& entry, TCashierCheck& refused);
