/*
 * Gives document printing a world it can run in without hardware: a fixed clock, a printer that
 * captures raw jobs, and a report hook that notes report names instead of running them. SetUp
 * points the global hooks and session values at the fixture's own members, and TearDown points
 * them back. Between the two a test seeds parameters, forms and sales, names a document through
 * the sdpc globals or a screen, and starts the print. What came out is then read from the captured
 * jobs, the report list, the dialogs and the tables.
 */
#pragma once
// A company database with one branch's documents, print forms and stock, and
// the session, printer and clock the document print dispatcher works under.
#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysDocPrintControl.h"
#include "SysDocPrintData.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysPrtSlipForms.h"
#include "SysReport.h"
#include "SysReportForms.h"
#include "SysCodePage.h"
#include "SysSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "TestParams.h"
#include "platform/Platform.h"
#include "platform/RawPrinter.h"

#include <QDateTime>
#include <QMap>
#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Pinned to the business date that SetUp sets, 23 seconds after the 10:15:42 that cashSale stamps
// on its document, so printed times can be predicted.
class TDocPrintClock : public plat::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 14), QTime(10, 16, 5)); }
};

class DocPrintFixture : public ::testing::Test {
protected:
    TestEnv env;
    // shSTK is B00 while the branch and shDEB are B01, so code that takes one for the other shows
    // up in the results.
    TestSession session{[] {
        TestSessionValues v;
        v.branch = "B01";
        v.shSTK = "B00";
        v.shDEB = "B01";
        return v;
    }()};
    TDocPrintClock clock;
    plat::CaptureRawPrinter capture;
    QStringList reports;   // "MOD/REPNAME" of every report run

    void SetUp() override
    {
        using namespace qor;
        plat::SetClock(&clock);
        plat::SetRawPrinter(&capture);
        env.common->pinBusinessDate("2026/03/14");
        // Taken from the live connection, not made up, so it is the id of the backend whose
        // session holds this test's work tables.
        xSPID = QString::number(env.qData.Corvane.BackendPid());
        xSuite = "CORVANE";
        xDefAccount = "CASH";
        xDefaultPrinter = "SLIPS";
        xAnsiCodePage = "cp1252";
        xCOName = "Corvane Family Market";
        xAP = 202603;
        xRevmaxActive = "N";
        xSlipImageCode = "IMAGESMALL";
        xPrtRePrintMark = 0;
        xParameters.clear();
        // The name is noted before onReport runs, so the callback already finds its own report in
        // the list. It is called while the print is still under way, which is the moment to look
        // at work tables that are dropped afterwards.
        sdpc_RunReport = [this](const QString& mod, const QString& rep) {
            reports << mod + "/" + rep;
            if (onReport)
                onReport();
        };
        env.common->exec("INSERT INTO vcSysTxTp (Suite, TxTp, TxTpDesc) VALUES ('CORVANE','POSCSH','Cash Sale'),"
                         " ('CORVANE','POSASL','Account Sale')");
        env.company->exec("INSERT INTO POSTillMaster (CO, Branch, TillNo, Name) VALUES ('01','B01','03','Thandi M')");
        env.company->exec("INSERT INTO SYSTxTp (TxTp, TxTpDesc) VALUES ('POSCSH', 'Cash Sale'),"
                          " ('POSASL', 'Account Sale')");
    }
    void TearDown() override
    {
        using namespace qor;
        // The clock, the printer and the report hook's captured this all die with the fixture, so
        // the globals must let go of them here, before a later test can reach them.
        plat::SetClock(nullptr);
        plat::SetRawPrinter(nullptr);
        sdpc_RunReport = [](const QString& mod, const QString& rep) { sr_RunReport(mod, rep); };
        xParameters.clear();
        xPrtRePrintMark = 0;
        xPrtMessageText.clear();
        sdpcPickSlipOnInvoice.clear();
        sr_ClearReportParams();
    }

    std::function<void()> onReport;

    void param(const QString& code, int no, const QString& value) { tst_SetParam(code, no, value); }

    // A form definition and its default row for a transaction type (blank
    // branch: every branch).
    void form(const QString& txTp, const QString& formCode, int copies, const QString& reportName = {},
              const QString& branch = {}, const QString& printer = {})
    {
        // A form code is defined just once. A second call with the same code adds a default row
        // for another type or branch, and its reportName and printer are then ignored.
        if (env.company->count("SELECT count(*) FROM SYSForms WHERE FormCode = " + sql_Quote(formCode)) == 0)
            env.company->exec("INSERT INTO SYSForms (FormCode, FormName, ReportName, DefaultPrinter) VALUES (" +
                              sql_Quote(formCode) + ", 'Form', " + sql_Quote(reportName) + ", " +
                              sql_Quote(printer) + ")");
        env.company->exec("INSERT INTO SYSDefForms (CO, Branch, TxTp, FormCode, PrtCopies) VALUES ('01', " +
                          sql_Quote(branch) + ", " + sql_Quote(txTp) + ", " + sql_Quote(formCode) + ", " +
                          QString::number(copies) + ")");
    }

    // A row of one of the document tables from column values; company '01'.
    void row(const QString& table, const QMap<QString, QVariant>& values)
    {
        QStringList cols{"CO"}, vals{"'01'"};
        for (auto it = values.begin(); it != values.end(); ++it) {
            cols << it.key();
            // Strings alone are quoted and escaped; numbers go into the SQL as their plain text. A
            // date must therefore be passed as a string, as in "2026/03/14".
            vals << (it.value().typeId() == QMetaType::QString ? sql_Quote(it.value().toString())
                                                                : it.value().toString());
        }
        env.company->exec("INSERT INTO " + table + " (" + cols.join(", ") + ") VALUES (" + vals.join(", ") + ")");
    }

    // A cash sale of two lines in branch B01.
    // A sale as the till writes it: VAT-inclusive prices at 15%, each line
    // with its prices, VAT and totals, the header with their sums.
    void cashSale(const QString& docNo = "3012345", const QString& txTp = "POSCSH", const QString& account = "CASH")
    {
        // The header agrees with the two lines below: 33.98 + 42.52 = 76.50 inclusive, 4.43 + 5.55
        // = 9.98 VAT, 29.55 + 36.97 = 66.52 exclusive, and 100 tendered leaves 23.50 change.
        row("DOCHeader", {{"Branch", "B01"}, {"SourceBranch", "B01"}, {"TxTp", txTp}, {"DocNo", docNo},
                          {"Account", account}, {"Name", "Cash Customer"}, {"TranDate", "2026/03/14"},
                          {"TranTime", "10:15:42"}, {"TillNo", "03"}, {"VATIndicator", "I"}, {"TotalIncl", 76.5},
                          {"TotalVAT", 9.98}, {"TotalExcl", 66.52}, {"Tendered", 100}, {"TenderChange", 23.5},
                          {"Cash", 76.5}});
        // Two at 16.99 make 33.98; the VAT inside it is 33.98 x 15 / 115 = 4.43, which leaves
        // 29.55.
        row("DOCDetails", {{"Branch", "B01"}, {"TxTp", txTp}, {"DocNo", docNo}, {"LineNo", 1},
                           {"StockCode", "1001"}, {"LinkCode", ""}, {"StockType", "S"},
                           {"Description1", "White Bread 700g"}, {"Quantity", 2}, {"Units", 1}, {"Price", 16.99},
                           {"PriceIncl", 16.99}, {"PriceExcl", 14.77}, {"BasePrice", 16.99}, {"VATCode", "1"},
                           {"VATRate", 15.0}, {"VATIndicator", "I"}, {"LineTotal", 33.98}, {"LineTotalExcl", 29.55},
                           {"LineVAT", 4.43}, {"LineTotalIncl", 33.98}});
        row("DOCDetails", {{"Branch", "B01"}, {"TxTp", txTp}, {"DocNo", docNo}, {"LineNo", 2},
                           {"StockCode", "1002"}, {"LinkCode", ""}, {"StockType", "S"},
                           {"Description1", "Milk 2L"}, {"Quantity", 1}, {"Units", 1}, {"Price", 42.52},
                           {"PriceIncl", 42.52}, {"PriceExcl", 36.97}, {"BasePrice", 42.52}, {"VATCode", "1"},
                           {"VATRate", 15.0}, {"VATIndicator", "I"}, {"LineTotal", 42.52}, {"LineTotalExcl", 36.97},
                           {"LineVAT", 5.55}, {"LineTotalIncl", 42.52}});
    }

    void setDocument(const QString& txTp, const QString& docNo, const QString& account = "CASH")
    {
        // The reset comes first, since it would wipe the values set after it.
        sdpc_ResetParams();
        sdpcSourceBranch = "B01";
        sdpcTxTp = txTp;
        sdpcDocNo = docNo;
        sdpcAccount = account;
        sdpcRePrint = "N";
        sdpcPrintPrices = "Y";
        sdpcSortOrder.clear();
    }

    // Runs a read on the company connection, which alone sees the session's
    // work tables.
    QStringList column(const QString& sql, const QString& name)
    {
        TQuery q("qryTest", &env.qData.Corvane);
        q.SQL = QStringList{sql};
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName(name).AsString();
        return out;
    }
    bool workTableExists(const QString& base)
    {
        // to_regclass gives NULL for a missing table where a plain select would fail, so a dropped
        // work table reads as "f" and not as an error.
        return column("SELECT to_regclass('pg_temp." + sg_TempTableName(base).toLower() + "') IS NOT NULL AS e",
                      "e") == QStringList{"t"};
    }
    int errors() const { return env.dialogs.count("ERROR"); }
    // This is the last dialog of whatever kind, so its text explains a failure only when errors()
    // has counted one.
    QString lastError() const { return env.dialogs.shown.isEmpty() ? QString() : env.dialogs.last().field("xMessage"); }
};
