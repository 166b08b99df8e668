#pragma once
#include <QString>

// A voucher batch's header.
struct TBatchHeader {
    int BatchNo = 0;
    QString Status;
};
