/*
 * Builds the state a voucher test starts from and puts the process-wide parts of it back
 * afterwards. SetUp points the platform's clock and printer at members of the fixture, loads the
 * session globals, empties parameters and access rules before granting rights, and fills the
 * trigger hooks. Test bodies then add vouchers, rights and parameters through the helpers and read
 * results back through queries, the error count and the captured print jobs. A derived fixture
 * that overrides SetUp or TearDown must call the one here too, or globals keep what an earlier
 * test left.
 */
#pragma once
// What the voucher screen tests share: a company of two branches with
// vouchers of several types and statuses, a pinned business date and clock,
// a captured slip printer, the rights of the user, and the offline-till
// trigger hooks filled as the program fills them.
#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCodePage.h"
#include "SysFuncGlobal.h"
#include "SysOTLTriggers.h"
#include "SysSession.h"
#include "SysVouchers.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "TestParams.h"
#include "platform/Platform.h"
#include "platform/RawPrinter.h"

#include <QDateTime>
#include <QMap>
#include <QVariant>
#include <gtest/gtest.h>

#include <ostream>

// Has to sit in the global namespace, where QString lives, because googletest finds it by
// argument-dependent lookup; failures then show readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vchtest {

// Time stands still: two calls give the same instant, on the day that SetUp also pins as the
// business date.
class FixedClock : public plat::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 14), QTime(10, 16, 5)); }
};

inline void fillTriggerHooks()
{
    // Captured by value in both hooks, which outlive this function. Company and branch are read
    // when a hook runs, so a test that changes the session after SetUp gets the new ones. The
    // fields are filled after otltrig_Initialise and before the trigger call.
    const auto prepare = [](const QString& voucherNo) {
        otltrig_Initialise();
        qor::otlCO = qor::xCO;
        qor::otlBranch = qor::xBranch;
        qor::otlSubAccount = QStringLiteral("POSVCA");
        qor::otlDocNo = voucherNo;
    };
    vch_TriggerHooks().Add = [prepare](const QString& no) {
        prepare(no);
        return otltrig_Add_Triggers();
    };
    vch_TriggerHooks().Create = [prepare](const QString& no) {
        prepare(no);
        return otltrig_Create_Triggers();
    };
}

} // namespace vchtest

class VoucherFixture : public ::testing::Test {
protected:
    TestEnv env;
    TestSession session{[] {
        TestSessionValues v;
        v.branch = "B01";
        v.shDEB = "B01";
        return v;
    }()};
    vchtest::FixedClock clock;
    plat::CaptureRawPrinter capture;

    void SetUp() override
    {
        using namespace qor;
        plat::SetClock(&clock);
        plat::SetRawPrinter(&capture);
        env.common->pinBusinessDate("2026/03/14");
        xDefaultPrinter = "SLIPS";
        xAnsiCodePage = "cp1252";
        xDefTillNo = "03";
        xCCYSymbol = "R";
        xBRName = "Corvane Rondebosch";
        xBRBusAddress1 = "Shop 4, Main Road Centre";
        xBRBusAddress2 = "Rondebosch";
        xBRBusAddress3.clear();
        xBRBusAddress4 = "7700";
        xBRTel = "021 555 0101";
        xBRFax.clear();
        xBREmail = "rondebosch@example.test";
        xCORegNo = "2001/012345/07";
        xCOVatNo = "4000111222";
        xParameters.clear();
        xAccessRules.clear();
        for (int right : {16, 17, 18, 19, 30, 31})
            grant(right, "Y");
        vchtest::fillTriggerHooks();
        env.company->exec("INSERT INTO POSTillMaster (CO, Branch, TillNo, Name) VALUES ('01','B01','03','Thandi M')");
    }
    void TearDown() override
    {
        using namespace qor;
        // The platform was given pointers to members of this fixture, so they are withdrawn before
        // those members are destroyed.
        plat::SetClock(nullptr);
        plat::SetRawPrinter(nullptr);
        xParameters.clear();
        xAccessRules.clear();
        vch_TriggerHooks() = {};
        vch_DispatchHook() = vch_DispatchVoucher;
    }

    // Changes a POS rule that is already there or appends a new one, so a right gets no second
    // entry: grant(16, "N") after SetUp turns the granted Y into N.
    void grant(int right, const QString& value)
    {
        for (TAccessRule& r : qor::xAccessRules)
            if (r.ModCode == "POS" && r.AccessNo == right) {
                r.AccessValue = value;
                return;
            }
        qor::xAccessRules.append({"POS", right, value, ""});
    }
    void param(const QString& code, int no, const QString& value) { tst_SetParam(code, no, value); }
    // An offline till in the branch and parameter 134 "Y".
    void offlineTills()
    {
        param("BRANCH", 134, "Y");
        env.company->exec("INSERT INTO POSTillMaster (CO, Branch, TillNo, Name, OffLineTill)"
                          " VALUES ('01','B01','09','Offline', 'Y')");
    }

    // A voucher row; answers its RecID.
    int voucher(const QString& no, const QString& type, const QString& status,
                const QMap<QString, QVariant>& extra = {}, const QString& branch = "B01")
    {
        // Defaults that extra may replace by column name or add to. CO is supplied separately
        // below, so passing it in extra would name the column twice.
        QMap<QString, QVariant> v{{"VoucherBranch", branch}, {"VoucherNo", no},           {"VoucherType", type},
                                  {"Status", status},        {"DateCreated", "2026/03/01"}, {"VoucherExpDate", "2026/03/31"},
                                  {"Amount", 150.0},         {"VAT", 19.57},             {"VoucherTxTp", "POSVNO"},
                                  {"TillNo", "03"},          {"Account", "CASH"},        {"Name", "Lindiwe Dube"},
                                  {"Description", "Gift"},   {"BaseBranch", "B00"},      {"BaseVoucherNo", "BV1"},
                                  {"BaseVoucherAmnt", 75.0}, {"TargetBranch", "B02"},    {"TargetVoucherNo", "TV1"},
                                  {"TargetVoucherAmnt", 80.0}, {"Cashed", "N"},          {"PickupTill", ""}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        QStringList cols{"CO"}, vals{"'01'"};
        for (auto it = v.begin(); it != v.end(); ++it) {
            cols << it.key();
            // Text is quoted and numbers go in bare: Gift becomes 'Gift', 150.0 becomes 150.
            // Columns and values come from the same pass over the map, so they stay paired.
            vals << (it.value().typeId() == QMetaType::QString ? sql_Quote(it.value().toString())
                                                                : it.value().toString());
        }
        return env.company->count("INSERT INTO POSVouchers (" + cols.join(", ") + ") VALUES (" + vals.join(", ") +
                                  ") RETURNING RecID");
    }
    // Reads the first field of the first row. No row gives an empty string, which a caller cannot
    // tell from an empty field.
    QString value(const QString& sql)
    {
        TQuery q("qryTest", &env.qData.Corvane);
        q.SQL = QStringList{sql};
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
    int count(const QString& sql) const { return env.company->count(sql); }
    // Counts from the start of the test, so a single step is measured by the difference from an
    // earlier reading.
    int errors() const { return env.dialogs.count("ERROR"); }
    QString status1() const { return qor::xStatusText[1]; }
};
