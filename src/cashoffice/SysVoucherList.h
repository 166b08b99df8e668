#pragma once
// The voucher lists that the cash office screens collect one entry at a
// time (empties vouchers, vouchers picked up from a till).
#include <QList>
#include <QString>

// True when a voucher of the list already carries the number entered (key)
// or the number the database holds for it (voucherNo); the list's numbers
// are compared without their surrounding blanks.
template <class V>
bool cof_VoucherListed(const QList<V>& list, const QString& key, const QString& voucherNo)
{
    for (const V& v : list)
        if (v.voucherNo.trimmed() == key || v.voucherNo.trimmed() == voucherNo)
            return true;
    return false;
}
