#pragma once
// The employees of a branch (EMPMaster): the employee list and editor read
// their fields into a TEmployeeEntry and ask these routines for the list,
// the search, the checks and the statement; the list's birthday button
// sends the day's message through the SMS rules of "POSEMP".
#include <QString>

// The list: the branch's employees of one status ("A", "R"), or of both for
// "L", by name, narrowed by a criterion when one is given.
QString emp_ListSQL(const QString& statusFilter, const QString& criterion);

// The criterion of a search by the search box's caption ("Employee No.",
// "Name", "Cellphone"): the number exactly, the name or cellphone by its
// beginning. Empty for a blank text or an unknown caption.
QString emp_SearchCriterion(const QString& caption, const QString& text);

struct TEmployeeEntry {
    int function = 1;     // 1 add, 2 change, 3 delete
    int recID = 0;
    QString emplNo, emplName, birthDate, idNo, gender, status, dateEmployed, dateResigned, telephone, cellPhone;
};

struct TEmployeeCheck {
    QString refusal;      // shown on the status bar as an error
    QString focus;        // "EmplNo", "EmplName", "Status", "IDNo", "BirthDate", "DateEmployed", "DateResigned"
};
// Add and change: number, name and status given, the dates as yyyy/mm/dd
// when given. A row that goes is not checked.
TEmployeeCheck emp_Validate(const TEmployeeEntry& entry);

// The one statement of the save.
QString emp_Statement(const TEmployeeEntry& entry);
// Runs it in one unit of work that first checks, under a lock held until
// the save ends, for an I.D. number used by another employee of the branch
// and, for add, an employee number already in the branch: two workstations
// saving one number cannot both pass. False with refused set when a
// duplicate was found (nothing stored); false with refused empty when the
// save failed (reported).
bool emp_Save(const TEmployeeEntry& entry, TEmployeeCheck& refused);

struct TEmployeeBirthday {
    QString emplNo, emplName, birthDate, idNo, telephone, cellPhone;
};
// The employee of the session's branch when the business date is his
// birthday (month and day); false when it is not. A failed read raises.
bool emp_ReadBirthday(const QString& emplNo, TEmployeeBirthday* out);

enum class TBirthdaySend { Sent, NotSent, NotLogged };
// Sends the birthday message by the "POSEMP" rules and, when every message
// went, logs it in EMPTxans in a batch of its own. NotSent leaves the SMS
// service's reason in error and records nothing; NotLogged means the log
// batch failed (reported by the data module).
TBirthdaySend emp_SendBirthdaySMS(const TEmployeeBirthday& employee, QString* error);
