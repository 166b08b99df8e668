// Print form resolution: precedence of the user's and the default forms,
// printers, trailer messages, replaced types and the failures.
#include "DocPrintTestSupport.h"

#include <functional>

using namespace qor;

namespace {

// Each helper fills one of the four tables that sr_GetFormDetails draws on: default forms, user
// forms, form definitions and messages. They are public because the case functions reach them
// through a PrintForms reference, which C++ does not allow for protected members from within a
// derived test class.
class PrintForms : public DocPrintFixture {
public:
    // An empty branch makes a row that serves every branch without a row of its own.
    void defRow(const QString& branch, const QString& txTp, const QString& formCode, int copies,
                const QString& msgMod = {}, const QString& msgCode = {})
    {
        row("SYSDefForms", {{"Branch", branch}, {"TxTp", txTp}, {"FormCode", formCode}, {"PrtCopies", copies},
                            {"PrtMsgModCode", msgMod}, {"PrtMsgCode", msgCode}});
    }
    // The user is fixed to DEMO, so the cases vary only the form, copies, printer and message.
    void userRow(const QString& txTp, const QString& formCode, int copies, const QString& printer = {},
                 const QString& msgMod = {}, const QString& msgCode = {})
    {
        row("SysUserForms", {{"UserCode", "DEMO"}, {"TxTp", txTp}, {"FormCode", formCode}, {"PrtCopies", copies},
                             {"PrinterName", printer}, {"PrtMsgModCode", msgMod}, {"PrtMsgCode", msgCode}});
    }
    void definition(const QString& formCode, const QString& report = {}, const QString& printer = {},
                    const QString& msgMod = {}, const QString& msgCode = {})
    {
        // The message's module goes into MsgModCode and its code into MsgMod, whatever the column
        // names suggest. The "TIL/F1" case depends on that order.
        env.company->exec("INSERT INTO SYSForms (FormCode, ReportName, DefaultPrinter, DirectPrint, MsgModCode,"
                          " MsgMod) VALUES (" +
                          QStringList{sql_Quote(formCode), sql_Quote(report), sql_Quote(printer), "'Y'",
                                      sql_Quote(msgMod), sql_Quote(msgCode)}
                              .join(", ") +
                          ")");
    }
    void message(const QString& branch, const QString& mod, const QString& code, const QString& text)
    {
        row("SYSMessage", {{"Branch", branch}, {"ModCode", mod}, {"MsgCode", code}, {"MsgText", text}});
    }
};

TEST_F(PrintForms, PrecedencePrintersMessagesAndFailures)
{
    struct Case {
        const char* what;
        const char* txTp;
        // Puts the rows of the case in place once the tables have been emptied, so each case
        // states all the data it depends on.
        std::function<void(PrintForms&)> arrange;
        bool found;
        // Has two uses, depending on found. For a failure the columns after it are not looked at.
        const char* form;       // found: the form code; else the reason in xErrMessage
        int copies;
        const char* printer;
        const char* msgCodes;   // module/code
        const char* msgText;
    };
    const Case cases[] = {
        {"no default and no user row", "POSCSH", [](PrintForms&) {}, false,
         "NO Print Form Code was Found for : POSCSH", 0, "", "", ""},
        {"default rows of other branches only", "POSCSH",
         [](PrintForms& t) {
             t.defRow("B02", "POSCSH", "SLIP2", 1);
             t.defRow("B03", "POSCSH", "SLIP3", 1);
         },
         false, "NO Print Form Code was Found for : POSCSH", 0, "", "", ""},
        {"the branch row wins over the blank-branch row sorted before it", "POSCSH",
         [](PrintForms& t) {
             // Form and copies differ between the two rows, and both forms are defined. Taking the
             // wrong row would therefore show as SLIPALL with 1 copy, not as a failed look-up.
             t.defRow("", "POSCSH", "SLIPALL", 1);
             t.defRow("B01", "POSCSH", "SLIP1", 2);
             t.definition("SLIP1");
             t.definition("SLIPALL");
         },
         true, "SLIP1", 2, "", "/", ""},
        {"the blank-branch row serves every branch", "POSCSH",
         [](PrintForms& t) {
             t.defRow("", "POSCSH", "SLIPALL", 3);
             t.defRow("B02", "POSCSH", "SLIP2", 1);
             t.definition("SLIPALL");
         },
         true, "SLIPALL", 3, "", "/", ""},
        {"a user row with an empty form code hides the default", "POSCSH",
         [](PrintForms& t) {
             // The default is complete and would work, so the failure shows that the mere presence
             // of a user row rules it out.
             t.defRow("", "POSCSH", "SLIP1", 1);
             t.userRow("POSCSH", "", 1);
             t.definition("SLIP1");
         },
         false, "NO Print Form Code was Found for : POSCSH", 0, "", "", ""},
        {"the user's printer before the definition's", "POSCSH",
         [](PrintForms& t) {
             t.userRow("POSCSH", "SLIP1", 1, "USERPRN");
             t.definition("SLIP1", "", "FORMPRN");
         },
         true, "SLIP1", 1, "USERPRN", "/", ""},
        {"a blank user printer takes the definition's", "POSCSH",
         [](PrintForms& t) {
             // Two blanks count as no printer, so a plain test for an empty string would not be
             // enough.
             t.userRow("POSCSH", "SLIP1", 1, "  ");
             t.definition("SLIP1", "", "FORMPRN");
         },
         true, "SLIP1", 1, "FORMPRN", "/", ""},
        {"no printer anywhere keeps the session's", "POSCSH",
         [](PrintForms& t) {
             // Success with an empty printer name is the expected result: the look-up does not
             // choose a printer itself.
             t.userRow("POSCSH", "SLIP1", 1);
             t.definition("SLIP1");
         },
         true, "SLIP1", 1, "", "/", ""},
        {"the user's message codes, not the definition's", "POSCSH",
         [](PrintForms& t) {
             // Both messages exist in the branch, so the text shows which pair of codes was
             // followed.
             t.userRow("POSCSH", "SLIP1", 1, "", "POS", "U1");
             t.definition("SLIP1", "", "", "TIL", "F1");
             t.message("B01", "POS", "U1", "Thank you");
             t.message("B01", "TIL", "F1", "From the form");
         },
         true, "SLIP1", 1, "", "POS/U1", "Thank you"},
        {"the definition's message codes fill in", "POSCSH",
         [](PrintForms& t) {
             // The default row carries no message codes, which is what lets those of the
             // definition in.
             t.defRow("", "POSCSH", "SLIP1", 1);
             t.definition("SLIP1", "", "", "TIL", "F1");
             t.message("B01", "TIL", "F1", "From the form");
         },
         true, "SLIP1", 1, "", "TIL/F1", "From the form"},
        {"a message of another branch only: empty text", "POSCSH",
         [](PrintForms& t) {
             // The codes are kept although no text is found for them in this branch, and the
             // look-up still succeeds.
             t.defRow("", "POSCSH", "SLIP1", 1, "POS", "M1");
             t.definition("SLIP1");
             t.message("B02", "POS", "M1", "Elsewhere");
         },
         true, "SLIP1", 1, "", "POS/M1", ""},
        {"DEBPMC finds the form of DEBPMT", "DEBPMC",
         [](PrintForms& t) {
             // The default is stored under DEBPMT alone, so the form can be found only if the type
             // is replaced before the look-up.
             t.defRow("", "DEBPMT", "PAYREP", 1);
             t.definition("PAYREP", "PAYREP");
         },
         true, "PAYREP", 1, "", "/", ""},
        {"POSVSA finds the form of POSASL", "POSVSA",
         [](PrintForms& t) {
             t.defRow("", "POSASL", "INVA4", 1);
             t.definition("INVA4", "INVA4");
         },
         true, "INVA4", 1, "", "/", ""},
        {"the failure names the type as given", "DEBPMC", [](PrintForms&) {}, false,
         "NO Print Form Code was Found for : DEBPMC", 0, "", "", ""},
        {"a copy count of 0 stays 0", "POSCSH",
         [](PrintForms& t) {
             // The count must not be raised to 1 on the way, nor may the look-up treat it as
             // missing.
             t.defRow("", "POSCSH", "SLIP1", 0);
             t.definition("SLIP1");
         },
         true, "SLIP1", 0, "", "/", ""},
        {"a form code without its definition", "POSCSH", [](PrintForms& t) { t.defRow("", "POSCSH", "GONE", 1); },
         false, "SYSFORM Data DOES NOT EXIST for Form: GONE", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse the same type and form codes, so a row left by one could make the next
        // find a form it should not.
        env.company->exec("DELETE FROM SYSDefForms; DELETE FROM SysUserForms; DELETE FROM SYSForms;"
                          " DELETE FROM SYSMessage");
        c.arrange(*this);
        // The details are kept in variables that outlive a call. They are cleared first and the
        // type is set afterwards, so that the clearing cannot remove it.
        sr_ClearFormDetails();
        srPrtFormTxTp.clear();
        srPrtTxTp = c.txTp;
        const bool found = sr_GetFormDetails();
        // An ASSERT, as the checks below mean nothing with the wrong outcome. It prints the reason
        // the look-up gave.
        ASSERT_EQ(found, c.found) << xErrMessage.toStdString();
        if (!found) {
            EXPECT_EQ(xErrMessage, QString::fromLatin1(c.form));
            EXPECT_EQ(xErrCode, 99);
            continue;
        }
        EXPECT_EQ(xErrCode, 0);
        EXPECT_EQ(srPrtFormCode, QString::fromLatin1(c.form));
        EXPECT_EQ(srPrtCopies, c.copies);
        EXPECT_EQ(srPrtPrinterName, QString::fromLatin1(c.printer));
        // Joined with a slash, two empty codes read "/", which is what the cases without a message
        // expect.
        EXPECT_EQ(srPrtMsgModCode + "/" + srPrtMsgCode, QString::fromLatin1(c.msgCodes));
        EXPECT_EQ(srPrtMsgText, QString::fromLatin1(c.msgText));
    }
    // The dialogs are not emptied between the cases, so this one count covers them all.
    EXPECT_EQ(errors(), 0) << "look-ups that find nothing show nothing";
}

// Breaks one table at a time. In each case the look-up must return false, give its reason and show
// one message, which sets a failed read apart from one that finds nothing.
TEST_F(PrintForms, FailedReadsAreShownAndAnswered)
{
    struct Case {
        const char* table;
        const char* column;
        const char* errorNo;
        const char* reason;
    };
    const Case cases[] = {
        {"SYSDefForms", "FormCode", "999999", "SQL Error Reading SYSDefForms"},
        {"SysUserForms", "UserCode", "900001", "SQL Error reading SysUserForms"},
        {"SYSForms", "FormCode", "100123", "SQL Error Reading SYSFORMS"},
        {"SYSMessage", "MsgCode", "100123", "SQL Error Reading SYSMESSAGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        env.company->exec("DELETE FROM SYSDefForms; DELETE FROM SysUserForms; DELETE FROM SYSForms");
        // The row names a form and a message, so the look-up has a reason to go on as far as
        // SYSMessage. The SYSDefForms case fails although this row exists, so a user row does not
        // spare the read of the defaults.
        row("SysUserForms", {{"UserCode", "DEMO"}, {"TxTp", "POSCSH"}, {"FormCode", "SLIP1"}, {"PrtCopies", 1},
                             {"PrinterName", ""}, {"PrtMsgModCode", "POS"}, {"PrtMsgCode", "M1"}});
        env.company->exec("INSERT INTO SYSForms (FormCode, ReportName) VALUES ('SLIP1', '')");
        // A renamed column makes the read fail for real.
        const QString gone = QString::fromLatin1(c.column) + "Gone";
        // For this table the whole table is renamed, not just one column.
        if (QLatin1String(c.table) == QLatin1String("SYSDefForms"))
            env.company->exec("ALTER TABLE SYSDefForms RENAME TO SYSDefFormsGone");
        else
            env.company->exec(QString("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(c.table, c.column, gone));
        // Emptied for each case, since exactly one message is expected from each.
        env.dialogs.shown.clear();
        sr_ClearFormDetails();
        srPrtTxTp = "POSCSH";
        EXPECT_FALSE(sr_GetFormDetails());
        EXPECT_EQ(xErrMessage, QString::fromLatin1(c.reason));
        EXPECT_EQ(xErrCode, 99);
        ASSERT_EQ(errors(), 1);
        EXPECT_EQ(env.dialogs.last().field("xErrorNo"), QString::fromLatin1(c.errorNo));
        // Undoes the change, so that the next case can fail only at its own table and the deletes
        // and inserts at the top of the loop work again.
        if (QLatin1String(c.table) == QLatin1String("SYSDefForms"))
            env.company->exec("ALTER TABLE SYSDefFormsGone RENAME TO SYSDefForms");
        else
            env.company->exec(QString("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(c.table, gone, c.column));
    }
}

} // namespace
