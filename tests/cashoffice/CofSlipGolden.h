#pragma once
// The cash office's expected slips, under tests/cashoffice/slips/ (see
// SlipGolden.h for the rule).
#include "SlipGolden.h"

namespace cofslip {

inline QString slipFile(const QString& name)
{
    return QStringLiteral("tests/cashoffice/slips/") + name + QStringLiteral(".bin");
}

inline void expectGolden(const QString& name, const QByteArray& actual)
{
    tst_ExpectSlipGolden(slipFile(name), actual);
}

} // namespace cofslip
