#pragma once
// What the tests of vouchers sold on account share: the batch fixture (types,
// number sequences, debtor D1001 with a credit limit of 5000) plus the
// voucher stock item, the sale's number sequence, the branch parameters the
// sale reads, the voucher message and the form-post gateway behind it.
#include "SmsTestSupport.h"
#include "VoucherBatchTestSupport.h"

class VoucherSaleFixture : public VoucherBatchFixture {
protected:
    smstest::TrustTestAuthority trust;
    fakegw::FakeFormPostSmsGateway gateway{QStringLiteral("corvane01"), QStringLiteral("F0rm-Pass")};

    void SetUp() override
    {
        VoucherBatchFixture::SetUp();
        env.company->exec("INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, Number) VALUES"
                          " ('01','B01','POS','POSASL', 300)");
        env.company->exec("INSERT INTO STKMaster (CO, Branch, StockCode, LinkCode, Description1, DeptCode, SubDept,"
                          " Units, StockType, BarCode) VALUES ('01','B01','VOUCHER','VCH-L','Gift voucher','VCH','01',"
                          " 1,'S','6001234000017')");
        env.company->exec("INSERT INTO SYSCodeMaster (CO, CodeType, Code, Description, UserFld1) VALUES"
                          " ('01','POSVCT','B','Tarvik Staff','7')");
        env.company->exec("UPDATE DEBMaster SET Salesrep = 'R7', Contact = 'Sipho Mkhize, Mkhize Hardware',"
                          " BusAddress1 = '12 Long Street', TermFromValue = 30 WHERE Account = 'D1001'");
        env.company->exec("INSERT INTO SysTxanSMS (CO, Branch, TxTp, MsgType, TxtHeader, TxtTrailer) VALUES"
                          " ('01','B01','POSVNO','C','Hi @AccName#, voucher @DocNo#',' of R@Amount# ends @TranDate#')");
        param("POS", 11, "VOUCHER");
        param("BRANCH", 1, "WH1");
        param("BRANCH", 6, "A");
        param("SYS", 102, "Y");
        param("SYS", 104, gateway.url());
        param("SYS", 105, "corvane01");
        param("SYS", 106, "F0rm-Pass");
        param("SYS", 99, "CORVANE");
        qor::xBranchCategory = "B";
        qor::xAP = 202603;
        qor::xStatusText[1].clear();   // what an earlier screen left in the status bar
    }
    void TearDown() override
    {
        qor::xBranchCategory.clear();
        qor::xAP = 0;
        VoucherBatchFixture::TearDown();
    }

    // An open pre-authorisation of D1001 on the business date; answers its RecID.
    int preAuth(double openToBuy, const QString& status = "O")
    {
        env.company->exec("UPDATE DEBMaster SET PreAuthInd = 'Y' WHERE Account = 'D1001'");
        return count(QString("INSERT INTO DEBPreAuth (CO, Branch, Account, TranDate, OpenToBuy, Status) VALUES"
                             " ('01','B01','D1001','2026/03/14',%1,%2) RETURNING RecID")
                         .arg(openToBuy)
                         .arg(sql_Quote(status)));
    }
    int rows(const QString& table, const QString& where = "true") const
    {
        return count("SELECT count(*) FROM " + table + " WHERE " + where);
    }
};
