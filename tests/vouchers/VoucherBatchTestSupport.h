/*
 * Prepares a company in which voucher batches can be created, and writes rows straight into the
 * header and line tables without going through the screens. A derived fixture calls SetUp first,
 * then seeds a header and its lines under the same batch number and keeps the returned RecIDs to
 * open editors or read rows back. Nothing here ties the two tables together: a line may have no
 * header, and a header's count and total are whatever the test passes.
 */
#pragma once
// What the SMS voucher batch tests share: the voucher fixture with the
// voucher types, the batch and voucher number sequences, a debtor, the
// expiry parameters, and helpers that seed batch headers and lines.
#include "VoucherTestSupport.h"

class VoucherBatchFixture : public VoucherFixture {
protected:
    void SetUp() override
    {
        VoucherFixture::SetUp();
        // Stokvel carries 45 in UserFld1, its own days to expiry. Gift and Charity leave it blank
        // and so depend on CO parameters 14 and 15.
        env.company->exec("INSERT INTO SYSCodeMaster (CO, CodeType, Code, Description, UserFld1) VALUES"
                          " ('01','POSVCT','G','Gift',''), ('01','POSVCT','T','Charity',''),"
                          " ('01','POSVCT','S','Stokvel','45')");
        // These are the last numbers used, so the first batch becomes 701 and the first voucher
        // carries 4711.
        env.company->exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, Number) VALUES"
                          " ('01','B01','POS','POSVBN', 700), ('01','B01','POS','POSVNO', 4710)");
        env.company->exec("INSERT INTO DEBMaster (CO, Branch, Account, Name, CreditLimit)"
                          " VALUES ('01','B01','D1001','Mkhize Hardware', 5000)");
        param("CO", 14, "30");
        param("CO", 15, "90");
    }

    // A batch header; answers its RecID.
    int header(int batchNo, const QString& status, const QString& type = "G", double value = 100, int count = 0,
               const QString& expiry = "2026/04/13")
    {
        // count runs the insert and reads the RecID that RETURNING gives back as its single value.
        return env.company->count(
            QString("INSERT INTO POSVouchBulkHdr (CO, Branch, BatchNo, Account, Name, TranDate, VoucherType,"
                    " VoucherCount, VoucherValue, VoucherExpDate, Description, Reference, SMSVouchers, PrintVouchers,"
                    " Status, SMSAddText) VALUES ('01','B01',%1,'D1001','Mkhize Hardware','2026/03/10',%2,%3,%4,%5,"
                    "'Staff gifts','REF1','Y','N',%6,' Enjoy!') RETURNING RecID")
                .arg(batchNo)
                .arg(sql_Quote(type))
                .arg(count)
                .arg(value)
                .arg(sql_Quote(expiry), sql_Quote(status)));
    }
    // A batch line; answers its RecID.
    int line(int batchNo, const QString& voucherNo, const QString& cellNo, double value, const QString& name = "",
             const QString& smsText = "", const QString& branch = "B01")
    {
        // The key is the 13-digit number split 4-5-4, so 5555555540012 becomes 5555-55554-0012. A
        // shorter number would leave the last parts short or empty.
        const QString key = voucherNo.mid(0, 4) + "-" + voucherNo.mid(4, 5) + "-" + voucherNo.mid(9, 4);
        return env.company->count(
            QString("INSERT INTO POSVouchBulkDetl (CO, Branch, BatchNo, VoucherNo, VoucherKey, VoucherValue, Status,"
                    " VouchName, CellNo, VouchAddr, SMSDelivered, SMSText) VALUES ('01',%1,%2,%3,%4,%5,'U',%6,%7,"
                    "'','',%8) RETURNING RecID")
                .arg(sql_Quote(branch))
                .arg(batchNo)
                .arg(sql_Quote(voucherNo), sql_Quote(key))
                .arg(value)
                .arg(sql_Quote(name), sql_Quote(cellNo), sql_Quote(smsText)));
    }
    int lines(int batchNo) const
    {
        return count("SELECT count(*) FROM POSVouchBulkDetl WHERE BatchNo = " + QString::number(batchNo));
    }
};
