#pragma once
// Expected slip files (Golden.h) whose difference shows as the ESC/POS
// listing of both. For test programs that link corvane_escpos.
#include "EscPos.h"
#include "Golden.h"

inline std::string tst_SlipDiff(const QByteArray& expected, const QByteArray& actual)
{
    return tst_LinesDiff(escpos::Dump(expected), escpos::Dump(actual));
}

inline void tst_ExpectSlipGolden(const QString& relativePath, const QByteArray& actual)
{
    tst_ExpectGolden(relativePath, actual, tst_SlipDiff);
}
