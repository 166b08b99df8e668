#pragma once
// Manufacturer links of stock items (no widgets): one STKMstManufItems row
// read, the manufacturer check, the checks before a save and the save, and
// the statements of the manufacturer and OEM number pick lists. New rows are
// kept under the stock branch (xSHSTK) and the item's link code, where the
// enquiry and the item search read them.
#include <QString>

class TQuery;

struct TManufItem {
    QString ManufCode, OEMNumber, OEMBrand, EANNumber;
};

// The row by RecID; false when there is none. Raises EQorError on a failed read.
bool mfi_ReadRow(int recId, TManufItem& out);
// The manufacturer's name; false when the code is not a manufacturer of the
// company. Raises EQorError on a failed read.
bool mfi_ManufName(const QString& code, QString& name);

// The first failing check of an add or change, with the edit to focus
// ("edManufCode", "edOEMNumber", "edOEMBrand", "edEANNumber"); empty when
// all pass.
QString mfi_Validate(const TManufItem& item, QString* focus);

// The statement of a mode (1 add, 2 change, 3 delete).
QString mfi_Statement(int function, int recId, const QString& stockCode, const QString& linkCode,
                      const TManufItem& item);
// Runs it as one batch; false when the batch failed (reported by the data
// module).
bool mfi_Save(int function, int recId, const QString& stockCode, const QString& linkCode, const TManufItem& item);

// The delete question.
QString mfi_DeleteQuestion(const QString& oemNumber);

// The manufacturer list: Mode 0 every manufacturer, 1 codes that start
// with Text, 2 names that hold Text; by code.
void mfi_ManufacturersQuery(TQuery& q, int mode, const QString& text);
// The OEM numbers of the stock branch, those holding Text when it is not
// blank.
void mfi_OEMNumbersQuery(TQuery& q, const QString& text);
