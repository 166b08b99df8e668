// The dispatch note: the slip's expected bytes (tests/printing/slips/,
// UPDATE_GOLDEN=1 rewrites them), what the slip shows and leaves out, and the
// dispatch note road's slip and report forms.
#include "DocPrintTestSupport.h"
#include "EscPos.h"
#include "SlipGolden.h"
#include "slips/SysPrtSlip_Dispatch1.h"

using namespace qor;

namespace {

// Puts dispatches straight into the test database, prints them and examines the bytes that the
// capturing printer received. The expected-file test goes through sdpc_PrintControl with a DEBDSP
// form; the others call ss_Disp1_PrintDispatchNote directly, after printDispatch has set the two
// WHERE globals it reads by. The header and its lines are tied by branch, account and dispatch
// number, so dispatch and line must be given matching values for a slip to show both.
class DispatchNote : public DocPrintFixture {
protected:
    // The base set-up runs first, so that nothing it sets can replace the values given here. The
    // warehouse name has 30 characters, well over the 16 that the slip prints.
    void SetUp() override
    {
        DocPrintFixture::SetUp();
        xBRShortName = "Corvane Rondebosch";
        env.company->exec("INSERT INTO SysWH (CO, Branch, WH, WHName) VALUES"
                          " ('01','B00','W1','Main Warehouse Bellville South')");
    }

    // A dispatch of account D1001 in the shared debtor branch; values
    // replace the header's defaults.
    void dispatch(const QString& no, const QMap<QString, QVariant>& extra = {}, const QString& co = "01")
    {
        QMap<QString, QVariant> v{{"Branch", "B01"},        {"Account", "D1001"},     {"DispatchNo", no},
                                  {"Name", "Mbeki Builders"}, {"DocNo", "5000001"},   {"TxTp", "DEBDSP"},
                                  {"DispDate", "2026/03/14"}, {"DTOTime", "10:02:55"}, {"WH", "W1"},
                                  {"Address1", ""},          {"Address2", ""},         {"Address3", ""},
                                  {"Address4", ""},          {"Notes", ""}};
        // A key that has a default is replaced and a new key adds a column. The company is not in
        // the map; it has its own parameter.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        QStringList cols{"CO"}, vals{sql_Quote(co)};
        // Name and value are added in the same step, which keeps the two lists paired. Numbers are
        // sent as quoted text too and left to the database to convert.
        for (auto it = v.begin(); it != v.end(); ++it) {
            cols << it.key();
            vals << sql_Quote(it.value().toString());
        }
        env.company->exec("INSERT INTO DEBDispHdr (" + cols.join(", ") + ") VALUES (" + vals.join(", ") + ")");
    }
    // The branch and account are fixed at B01 and D1001, so a dispatch made for another account
    // gets no lines from here.
    void line(const QString& no, const QString& stock, const QString& link, const QString& description,
              double quantity)
    {
        row("DEBDispDet", {{"Branch", "B01"}, {"Account", "D1001"}, {"DispatchNo", no}, {"StockCode", stock},
                           {"LinkCode", link}, {"Description1", description}, {"Quantity", quantity}});
    }

    // An empty result means that nothing was printed. More than one job is reported with EXPECT,
    // because ASSERT cannot be used in a method that returns a value.
    QByteArray printDispatch(const QString& no)
    {
        ssDisp1HdrWhere = " WHERE CO = '01' AND Branch = 'B01' AND Account = 'D1001' AND DispatchNo = " +
                          sql_Quote(no);
        ssDisp1DetWhere = ssDisp1HdrWhere;
        capture.Jobs.clear();
        ss_Disp1_PrintDispatchNote();
        EXPECT_LE(capture.Jobs.size(), 1);
        return capture.Jobs.isEmpty() ? QByteArray() : capture.Jobs[0].Data;
    }
    QStringList auditRows() { return column("SELECT Comment AS v FROM SYSPrintAudit ORDER BY RecID", "v"); }
};

TEST_F(DispatchNote, SlipMatchesItsExpectedBytes)
{
    // Through the road: a DEBDSP slip form. A long name is cut to 40, the
    // warehouse name to 16; 2.6 keeps its decimal; a line of 0 is left out; only
    // Address3 of the delivery address is filled.
    dispatch("DSP0042", {{"Name", "Mbeki Builders and Plumbing Supplies (Pty) Ltd"},
                         {"Address3", "14 Voortrekker Road, Parow"},
                         {"Notes", "Deliver through the back gate"}});
    line("DSP0042", "2040", "2040-L", "Garden Hose 30m Heavy Duty Reinforced Green Coil", 2.6);
    line("DSP0042", "1001", "", "White Bread 700g", 0);
    // The link code is a single space here and empty on the line before, so the expected file also
    // covers a code that is only blank.
    line("DSP0042", "3300", " ", "Cement 50kg", 12);
    form("DEBDSP", "SLIPDSP", 1);
    setDocument("DEBDSP", "DSP0042", "D1001");
    capture.Jobs.clear();
    EXPECT_TRUE(sdpc_PrintControl());
    EXPECT_EQ(errors(), 0) << lastError().toStdString();
    ASSERT_EQ(capture.Jobs.size(), 1);
    EXPECT_EQ(capture.Jobs[0].Printer, "SLIPS");
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(auditRows(), QStringList{"[SysDocPrintControl] - Re-Print Dispatch Note"});
    tst_ExpectSlipGolden("tests/printing/slips/dispatch_note.bin", capture.Jobs[0].Data);
}

TEST_F(DispatchNote, WhatTheSlipShows)
{
    struct TCase {
        const char* name;
        QMap<QString, QVariant> header;
        QList<double> quantities;
        QStringList present, absent;
    };
    const QString countOf0 = QString::fromLatin1("Lines Dispatched : " + xPrtReverseBoldOn + " 0 " + xPrtNormal);
    // The last case counts lines, not goods: four lines give 4, although the quantities add up to
    // 16.25. Its absent texts are what 2.6, 0.4 and 1.25 would become if rounded to whole numbers:
    // 3, 0 and 1.
    const TCase cases[] = {
        {"every line 0: heading, a count of 0 and the footer", {}, {0, 0}, {"DISPATCH NOTE", "Signature:"},
         {"DISPATCH NOW", "Item Code"}},
        {"Address1 opens the delivery address block",
         {{"Address1", "Unit 3"}, {"Address4", "7500"}},
         {1},
         {"Delivery Address:\r\nUnit 3\r\n7500\r\n"},
         {}},
        {"no notes, no notes block", {}, {1}, {"Dispatched By:"}, {"NOTES: "}},
        {"quantities keep their decimals: never more than was invoiced",
         {},
         {2.6, 0.4, 12, 1.25},
         {"\x01  2.6  \x1D", "\x01  0.4  \x1D", "\x01  12  \x1D", "\x01  1.25  \x1D",
          "Lines Dispatched : " + QString::fromLatin1(xPrtReverseBoldOn) + " 4 "},
         {"  3  ", "  0  ", "  1  "}},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A number of its own for each case, D1 to D4, keeps the lines of earlier cases off the
        // slip, as the tables are not emptied in between.
        const QString no = "D" + QString::number(++n);
        dispatch(no, c.header);
        for (double q : c.quantities)
            line(no, "1001", "", "White Bread 700g", q);
        // Latin-1 gives one character for each byte, so the control bytes can be searched for like
        // text.
        const QString out = QString::fromLatin1(printDispatch(no));
        ASSERT_FALSE(out.isEmpty());
        for (const QString& p : c.present)
            EXPECT_TRUE(out.contains(p)) << p.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(out.contains(a)) << a.toStdString();
        if (c.quantities == QList<double>{0, 0}) {
            EXPECT_TRUE(out.contains(countOf0));
        }
        // Every case, even one without printed lines, must end in these same eight bytes.
        EXPECT_TRUE(out.endsWith(QString::fromLatin1("\x1B\x50\x01\x1B\x6D \r\n", 8)));
    }
}

TEST_F(DispatchNote, OnlyTheRoadsDispatchPrints)
{
    // The same number under another company or account is not this dispatch.
    dispatch("D9", {}, "02");
    dispatch("D9", {{"Account", "D2002"}});
    // There is a line under D1001 but no header for that account in company 01. Nothing may be
    // printed, and this is not an error.
    line("D9", "1001", "", "White Bread 700g", 1);
    EXPECT_TRUE(printDispatch("D9").isEmpty());
    EXPECT_EQ(errors(), 0);

    // A failed read is shown and prints nothing.
    env.company->exec("ALTER TABLE DEBDispDet RENAME TO DEBDispDetGone");
    // Only the header table is written here, so this works while the detail table is renamed. The
    // header is found and the read of the lines is what fails.
    dispatch("D10");
    EXPECT_TRUE(printDispatch("D10").isEmpty());
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "999999");
    EXPECT_TRUE(lastError().contains("SQL Error on Table: DEBDispDet :-")) << lastError().toStdString();
    env.company->exec("ALTER TABLE DEBDispDetGone RENAME TO DEBDispDet");
}

} // namespace
