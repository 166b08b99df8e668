#pragma once
#include <QString>

class TSalesBatchReader;

// An exported document's header: the same name as the voucher batch's, so
// that one program holds two different classes of one name.
struct TBatchHeader {
    QString DocNo, Account;
    double TotalExcl = 0;
};
