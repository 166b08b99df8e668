// Text messages by transaction type: template filling, recipients by
// message type, one-time PINs and the choice of gateway, against a company
// test database and the fake gateways.
#include "SmsTestSupport.h"
#include "TestSession.h"
#include "SysComms.h"
#include "SysGrid.h"
#include "SysGridTools.h"
#include "SysMoney.h"
#include "SysSendSMS.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using fakegw::FakeFormPostSmsGateway;
using fakegw::FakeRestSmsGateway;
using namespace qor;

namespace {

// Follows a text message from transaction type to gateway: rows of SysTxanSMS give the templates
// and message types, global sms variables carry the transaction's values, and two fake gateways
// record what arrives. Run tests insert rules and recipients, fill the globals, call
// syssms_Process_TxTp_SMS and compare the sent list in order. The globals and parameters outlive a
// test, so the fixture resets them on both sides. Amount formatting, template filling and the
// active check are also tested by direct calls.
TEST(SmsAmountText, FixedUpToEightIntegerDigits)
{
    // Rounding to eight significant digits comes first and decides the form: 12345678.9 becomes
    // 12345679 and stays fixed, while 99999999.5 becomes 100000000, nine integer digits, and turns
    // into 1E8. A negative amount that rounds to zero loses its sign, so -0.001 reads 0.00.
    struct Case {
        double amount;
        QString text;
    } cases[] = {
        {0, "0.00"},
        {1234.5, "1234.50"},
        {-42, "-42.00"},
        {0.004, "0.00"},
        {-0.001, "0.00"},
        {1234567.891, "1234567.90"},   // eight significant digits
        {12345678.9, "12345679.00"},
        {123456789.12, "1.2345679E8"},
        {99999999.5, "1E8"},            // rounds up to nine integer digits
        {100000000, "1E8"},
        {-250000000000.0, "-2.5E11"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(syssms_AmountText(c.amount), c.text) << c.amount;
}

// Keeps a company database, the trusted test authority, a stopped clock and both gateways alive
// for each test. Declaration order matters: trust is in place before either gateway is built, and
// is removed after both are gone. The clock supplies the 14:30:15 that the filled templates and
// the recorded PIN rows are compared with.
class SmsRunTest : public ::testing::Test {
protected:
    TestEnv env{TestEnv::Options{true, false, true}};
    smstest::TrustTestAuthority trust;
    smstest::FixedClock clock{QDateTime(QDate(2024, 3, 7), QTime(14, 30, 15))};
    FakeFormPostSmsGateway form{"formuser", "formpass-123"};
    FakeRestSmsGateway rest{"restuser", "restpass-456"};

    void SetUp() override
    {
        env.common->pinBusinessDate("2024/03/07");
        testSetSession({.user = "CLERK1"});
        // Starting from an empty list means only the parameters set below can steer the run.
        xParameters.clear();
        smstest::setParam("SYS", 99, "CORVANE");
        smstest::setParam("SYS", 104, form.url());
        smstest::setParam("SYS", 105, "formuser");
        smstest::setParam("SYS", 106, "formpass-123");
        smstest::setParam("SYS", 239, rest.baseUrl());
        smstest::setParam("SYS", 240, "restuser");
        smstest::setParam("SYS", 241, "restpass-456");
        // With SYS 238 empty the runs go to the form gateway; "C" switches them to the REST one.
        smstest::setParam("SYS", 238, "");
        // Comes after the session is set, because clearing also puts the session's user into
        // smsUser.
        syssms_Clear_SMS_Params();
    }
    void TearDown() override
    {
        xParameters.clear();
        xUserCode.clear();
        syssms_Clear_SMS_Params();
        // Needs its own line, since syssms_Clear_SMS_Params leaves smsMessage as it was.
        smsMessage.clear();
    }

    void exec(const QString& sql) { env.company->exec(sql); }

    // Adds one rule for company 01. The texts are pasted into the SQL, so they must not hold a
    // single quote. The arg call with several strings replaces all markers in one pass, so a
    // percent sign followed by a digit in a template is not filled again.
    void rule(const QString& branch, const QString& txtp, const QString& type, const QString& header,
              const QString& trailer)
    {
        exec(QStringLiteral("INSERT INTO SysTxanSMS (CO, Branch, TxTp, MsgType, TxtHeader, TxtTrailer) "
                            "VALUES ('01', '%1', '%2', '%3', '%4', '%5')")
                 .arg(branch, txtp, type, header, trailer));
    }

    // Users, debtor contacts (of the debtor branch "HQ") and loyalty members.
    void recipients()
    {
        // Ben's number is empty and Carl's is only spaces, so both must be passed over even though
        // they are linked to POSSAL.
        exec("INSERT INTO SYSUser (UserCode, UserName, CellNo) VALUES "
             "('ANNA', 'Anna', '0811111111'), ('BEN', 'Ben', ''), ('CARL', 'Carl', '   '), "
             "('DORA', 'Dora', '0814444444')");
        // Dora is linked to POSSAL in branch 01 for type "O" only; her "U" links belong to another
        // branch or transaction type. A "U" rule for POSSAL in branch 01 therefore reaches Anna
        // alone.
        exec("INSERT INTO SYSUserSMS (CO, Branch, UserCode, TxTp, MsgType) VALUES "
             "('01', '01', 'ANNA', 'POSSAL', 'U'), ('01', '01', 'BEN', 'POSSAL', 'U'), "
             "('01', '01', 'CARL', 'POSSAL', 'U'), ('01', '01', 'DORA', 'POSSAL', 'O'), "
             "('01', '02', 'DORA', 'POSSAL', 'U'), ('01', '01', 'DORA', 'POSOTH', 'U')");
        // Branch 01 takes its debtors from HQ, so a contact stored under 01 itself must not be
        // chosen.
        exec("INSERT INTO SYSBRShare (CO, Branch, SHDEB) VALUES ('01', '01', 'HQ')");
        // Rows are inserted out of PrtySeq order to prove the sorting: First (1) must come before
        // Second (2). SMSTxans admits a contact to "C" messages and SMSOTP to "N" messages, so
        // PinOnly gets just the PIN. Blank would sort first but has no usable number.
        exec("INSERT INTO DEBContacts (CO, Branch, Account, Name, CellPhone, SMSTxans, SMSOTP, PrtySeq) VALUES "
             "('01', 'HQ', 'D100', 'Blank', '  ', 'Y', 'N', 0), "
             "('01', 'HQ', 'D100', 'Second', '0821000001', 'Y', 'N', 2), "
             "('01', 'HQ', 'D100', 'First', '0821000002', 'Y', 'Y', 1), "
             "('01', 'HQ', 'D100', 'PinOnly', '0821000004', 'N', 'Y', 3), "
             "('01', '01', 'D100', 'WrongBranch', '0829999999', 'Y', 'Y', 1), "
             "('01', 'HQ', 'D200', 'OtherAccount', '0828888888', 'Y', 'Y', 1)");
        exec("INSERT INTO POSVIPMembers (CO, VIPNo, VIPCardNo, Name, CellNo) VALUES "
             "('01', 1, 'V100', 'Vera', '0833333333'), ('01', 2, 'V200', 'Victor', '0834444444')");
    }

    // A rule of every message type for POSSAL, and one of another branch.
    void salesRules()
    {
        // Rules are worked through in the order they are inserted here, which is why expectedSale
        // lists "U", then "C", then "N".
        rule("01", "POSSAL", "U", "Sale @DocNo# for @AccName#", "Amt @Amount#");
        rule("01", "POSSAL", "C", "Thank you @AccName#", "");
        rule("01", "POSSAL", "N", "PIN @OTP#", "Ref @RefNo#");
        rule("01", "POSSAL", "O", "OTP @OTP# for @Account#", "");
        rule("01", "POSSAL", "E", "Never sent", "");
        // Header and trailer are both blank, so this rule sends nothing; otherwise each "C"
        // contact would appear twice in the expected list.
        rule("01", "POSSAL", "C", "  ", " ");
        rule("02", "POSSAL", "U", "Other branch", "");
    }

    // Loads a complete POSSAL sale for account D100. It clears the globals first, so a test that
    // wants a one-time-PIN run must set smsMsgType after this call.
    void saleParams()
    {
        syssms_Clear_SMS_Params();
        smsTxTp = "POSSAL";
        smsTxTpKey = "K1";
        smsAccount = "D100";
        smsAccName = "HOME & GARDEN";
        smsDocNo = "INV001";
        smsAmount = 1234.5;
        smsRefNo = "R9";
        smsOTP = 4321;
    }

    using Sent = QList<QPair<QString, QString>>;
    // Reduces the record to number and text, so one expected list can be compared with either
    // gateway.
    static Sent formSent(const FakeFormPostSmsGateway& g)
    {
        Sent out;
        for (const auto& m : g.messages())
            out << qMakePair(m.to, m.text);
        return out;
    }
    static Sent restSent(const FakeRestSmsGateway& g)
    {
        Sent out;
        for (const auto& m : g.messages())
            out << qMakePair(m.destination, m.content);
        return out;
    }

    // The texts fit header and trailer each being filled, trimmed and then joined by one space.
    // "Sale @DocNo# for @AccName#" ends in a padded name, yet a single space stands before "Amt".
    // With an empty trailer the joining space remains, hence the space at the end of the thank-you
    // text.
    const Sent expectedSale{
        {"0811111111", "Sale  INV001  for  HOME & GARDEN Amt  1234.50"},
        {"0821000002", "Thank you  HOME & GARDEN "},
        {"0821000001", "Thank you  HOME & GARDEN "},
        {"0821000002", "PIN  4321 Ref  R9"},
        {"0821000004", "PIN  4321 Ref  R9"},
    };
};

TEST_F(SmsRunTest, FillTemplate)
{
    syssms_Clear_SMS_Params();
    smsAccount = "D100";
    smsAccName = "HOME & GARDEN";
    smsTranDate = "2024/01/31";
    // The spaces around these values are deliberate. A value is trimmed and then given one space
    // on each side, so "doc @DocNo# ref" becomes "doc  INV001  ref" with two spaces at each join,
    // one from the template and one from the filling.
    smsDocNo = " INV001 ";
    smsRefNo = "  R9  ";
    smsDetails = " two items ";
    smsAmount = 1234.5;
    smsBalance = -5.5;
    smsOTP = 4321;
    // Placeholder names are case-sensitive, so @account# stays in the text. Two placeholders side
    // by side each bring their own spaces, which leaves two between the values.
    struct Case {
        QString templ, filled;
    } cases[] = {
        {"Dear @AccName#", "Dear  HOME & GARDEN "},
        {"Hello Hh & JOHN", "Hello Hh & JOHN"},
        {"@Account#@Account#", " D100  D100 "},
        {"@account# stays", "@account# stays"},
        {"Paid @Amount# owing @Balance#", "Paid  1234.50  owing  -5.50 "},
        {"@TranDate#|@CurrDate#|@CurrDateTime#", " 2024/01/31 | 2024/03/07 | 2024/03/07 14:30:15 "},
        {"By @User# doc @DocNo# ref @RefNo# (@Details#)", "By  CLERK1  doc  INV001  ref  R9  ( two items )"},
        {"PIN @OTP#", "PIN  4321 "},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(syssms_Fill_Template(c.templ), c.filled) << c.templ.toStdString();

    // A value holding its own placeholder is inserted unchanged.
    smsAccount = "@Account#";
    EXPECT_EQ(syssms_Fill_Template("x@Account#y"), "x @Account# y");
    smsAmount = 123456789.12;
    EXPECT_EQ(syssms_Fill_Template("@Amount#"), " 1.2345679E8 ");
}

// An amount reads the same in a grid's number column, in a message text and
// in the grid's export: all three come from the one amount formatter (the
// messages' eight significant digits aside, which these amounts stay within).
TEST_F(SmsRunTest, AnAmountShowsAlikeInGridMessageAndExport)
{
    const double amounts[] = {0.125, 2.675, 1.005, -2.5, -0.001, 0.1 + 0.2, 999.995, 123456.125};
    QStringList rows;
    // Seventeen significant digits are enough to restore a double exactly, so the database returns
    // the same value that is passed to the formatter. The sum 0.1 + 0.2 travels as
    // 0.30000000000000004.
    for (double a : amounts)
        rows << "(" + QString::number(a, 'g', 17) + "::float8)";
    TQuery q("amounts", &qData->Corvane);
    q.SQL << "SELECT * FROM (VALUES " + rows.join(",") + ") AS t(Amount)";
    q.Open();
    TSysGrid grid;
    grid.AddColumn("Amount", "Amount", 100, TGridColumnKind::Float);
    grid.SetQuery(q);
    const QStringList exported = sgrd_ExportText(&grid).split("\r\n");
    // Eight amounts give ten pieces: the header, eight rows, and the empty string after the last
    // line break.
    ASSERT_EQ(exported.size(), int(std::size(amounts)) + 2) << "a header, the rows and an empty end";

    for (int i = 0; i < int(std::size(amounts)); ++i) {
        const double a = amounts[i];
        SCOPED_TRACE(testing::Message() << a);
        const QString shown = grid.Model()->DisplayText(i, 0);
        EXPECT_EQ(shown, sg_FormatAmount(a, 2, true));
        EXPECT_EQ(exported[i + 1], shown);
        syssms_Clear_SMS_Params();
        smsAmount = a;
        EXPECT_EQ(syssms_Fill_Template("@Amount#").trimmed(), QString(shown).remove(' '))
            << "the message leaves out the thousands separator only";
    }
    // 0.125 goes to 0.12 and 2.675 to 2.68, which fits rounding a decimal tie to the even digit.
    // The double nearest 2.675 lies slightly below the tie, so rounding its binary value would
    // give 2.67 instead.
    EXPECT_EQ(grid.Model()->DisplayText(0, 0), "0.12");
    EXPECT_EQ(grid.Model()->DisplayText(1, 0), "2.68");
    EXPECT_EQ(grid.Model()->DisplayText(4, 0), "0.00");
}

TEST_F(SmsRunTest, ClearKeepsMessageAndSetsUser)
{
    // Every field starts non-empty, so a field the clear forgets shows up. smsUser is included
    // because it must return as the session's user, not as an empty string.
    smsTxTp = smsTxTpKey = smsMsgType = smsAccount = smsAccName = smsTranDate = smsDocNo = smsRefNo = smsDetails =
        smsTxtHeader = smsTxtTrailer = smsErrorText = smsUser = "x";
    smsMessage = "kept";
    smsAmount = smsBalance = 3;
    smsOTP = 9;
    syssms_Clear_SMS_Params();
    for (const QString* s : {&smsTxTp, &smsTxTpKey, &smsMsgType, &smsAccount, &smsAccName, &smsTranDate, &smsDocNo,
                             &smsRefNo, &smsDetails, &smsTxtHeader, &smsTxtTrailer, &smsErrorText})
        EXPECT_TRUE(s->isEmpty());
    EXPECT_EQ(smsUser, "CLERK1");
    EXPECT_EQ(smsMessage, "kept");
    EXPECT_EQ(smsAmount, 0);
    EXPECT_EQ(smsBalance, 0);
    EXPECT_EQ(smsOTP, 0);
}

TEST_F(SmsRunTest, EveryMessageTypeReachesItsRecipients)
{
    recipients();
    salesRules();
    saleParams();
    ASSERT_TRUE(syssms_Process_TxTp_SMS()) << smsErrorText.toStdString();
    // Blank numbers are not errors: Ben, Carl and the contact named Blank leave no trace in the
    // error text.
    EXPECT_EQ(smsErrorText, QString());
    EXPECT_EQ(formSent(form), expectedSale);
    EXPECT_TRUE(rest.requests().isEmpty());
    // Outside a one-time-PIN run no contact message is recorded.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SysTxanOTP"), 0);
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST_F(SmsRunTest, Sys238ChoosesTheRestGateway)
{
    recipients();
    salesRules();
    smstest::setParam("SYS", 238, "C");
    saleParams();
    ASSERT_TRUE(syssms_Process_TxTp_SMS()) << smsErrorText.toStdString();
    EXPECT_EQ(restSent(rest), expectedSale);
    EXPECT_TRUE(form.requests().isEmpty());

    // Changing the parameter between two runs shows that the gateway is chosen anew for each run
    // and not remembered from the first.
    smstest::setParam("SYS", 238, "N");
    saleParams();
    ASSERT_TRUE(syssms_Process_TxTp_SMS()) << smsErrorText.toStdString();
    EXPECT_EQ(formSent(form), expectedSale);
    // Still the count from the first run, so the second sent nothing through REST.
    EXPECT_EQ(rest.messages().size(), expectedSale.size());
}

TEST_F(SmsRunTest, OneTimePinRunRecordsEachMessage)
{
    recipients();
    salesRules();
    saleParams();
    // Must follow saleParams, whose clearing would empty it again.
    smsMsgType = "O";
    // A caller's pending batch survives the PIN rows' own batches.
    xSQLMemo1.Clear();
    sg_AddSQL("UPDATE SYSUser SET UserName = 'Anna B' WHERE UserCode = 'ANNA'", "");
    const QStringList pending = xSQLMemo1.Lines;

    ASSERT_TRUE(syssms_Process_TxTp_SMS()) << smsErrorText.toStdString();
    // A PIN run uses only the "N" and "O" rules. The contacts with SMSOTP set come first in
    // PrtySeq order, then Dora through her "O" link; the "U" and "C" rules stay silent.
    const Sent expected{
        {"0821000002", "PIN  4321 Ref  R9"},
        {"0821000004", "PIN  4321 Ref  R9"},
        {"0814444444", "OTP  4321  for  D100 "},
    };
    EXPECT_EQ(formSent(form), expected);
    EXPECT_EQ(xSQLMemo1.Lines, pending);
    // Drops the pending update, which was never meant to run.
    xSQLMemo1.Clear();

    EXPECT_EQ(env.company->scalar(
                  "SELECT string_agg(CellNo || '|' || OTP || '|' || SMSMessage, ';' ORDER BY RecID) FROM SysTxanOTP"),
              "0821000002|4321|PIN  4321 Ref  R9;0821000004|4321|PIN  4321 Ref  R9;"
              "0814444444|4321|OTP  4321  for  D100 ");
    // Reads as company 01, branch 01, POSSAL, key K1, status 0, then date, time and user. The
    // update fields and DocNo add nothing, although smsDocNo is INV001. They must be empty strings
    // and not NULL, since || with a NULL makes the whole result NULL.
    EXPECT_EQ(env.company->scalar("SELECT CO || Branch || TxTp || TxTpKey || Status || ReqDate || ReqTime || ReqUser "
                                  "|| UpdDate || UpdTime || DocNo FROM SysTxanOTP ORDER BY RecID LIMIT 1"),
              "0101POSSALK102024/03/0714:30:15CLERK1");
    EXPECT_EQ(env.company->scalar("SELECT ReqMacID FROM SysTxanOTP LIMIT 1"), xComputerName);
}

TEST_F(SmsRunTest, LoyaltyMemberByCardOrCellNumber)
{
    recipients();
    rule("01", "VIPPTS", "C", "Points @Balance#", "");
    rule("01", "VIPPTS", "N", "Code @OTP#", "");
    syssms_Clear_SMS_Params();
    smsTxTp = "VIPPTS";
    smsAccount = "0834444444";   // Victor's cell number
    smsBalance = 120;
    smsOTP = 77;
    ASSERT_TRUE(syssms_Process_TxTp_SMS());
    EXPECT_EQ(formSent(form), (Sent{{"0834444444", "Points  120.00 "}, {"0834444444", "Code  77 "}}));
    // Both the "C" and the "N" message leave a row here although smsMsgType is empty, unlike the
    // POSSAL run.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SysTxanOTP WHERE CellNo = '0834444444'"), 2);

    smsAccount = "V100";          // Vera's card
    ASSERT_TRUE(syssms_Process_TxTp_SMS());
    EXPECT_EQ(form.messages().last().to, "0833333333");

    const int before = int(form.messages().size());
    smsAccount = "NOBODY";
    // An account that matches no member is not a failure: the run returns true and sends nothing.
    EXPECT_TRUE(syssms_Process_TxTp_SMS());
    EXPECT_EQ(form.messages().size(), before);
    // Two successful runs with two rules each make four rows; the unknown account added none.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SysTxanOTP"), 4);
}

TEST_F(SmsRunTest, FailedSendIsReportedAndOthersStillGo)
{
    recipients();
    // The malformed number has the lower PrtySeq, so it fails first and the good number proves
    // that the run goes on.
    exec("INSERT INTO DEBContacts (CO, Branch, Account, CellPhone, SMSTxans, PrtySeq) VALUES "
         "('01', 'HQ', 'D300', '12345', 'Y', 1), ('01', 'HQ', 'D300', '0825550000', 'Y', 2)");
    rule("01", "POSCSH", "C", "Receipt @DocNo#", "");
    syssms_Clear_SMS_Params();
    smsTxTp = "POSCSH";
    smsAccount = "D300";
    smsDocNo = "C1";
    EXPECT_FALSE(syssms_Process_TxTp_SMS());
    EXPECT_EQ(smsErrorText, "12345: CANNOT SEND SMS\rInvalid Cellphone Number Format");
    EXPECT_EQ(formSent(form), (Sent{{"0825550000", "Receipt  C1 "}}));

    // A gateway that refuses every message.
    form.setAnswer(FakeFormPostSmsGateway::Answer::Refused);
    exec("UPDATE DEBContacts SET CellPhone = '0825551111' WHERE CellPhone = '12345'");
    // The sms globals still hold the receipt from the first run, but the error text starts afresh:
    // the earlier format error is absent below.
    EXPECT_FALSE(syssms_Process_TxTp_SMS());
    const QString refused = "SMS Not Sent\r\rResponse Status = 0\rMessage = Insufficient credits\rDetail = Balance 0";
    // Each failure is written as number, colon and reason, and a double carriage return separates
    // one recipient from the next.
    EXPECT_EQ(smsErrorText, "0825551111: " + refused + "\r\r0825550000: " + refused);
}

TEST_F(SmsRunTest, FailedReadStopsTheRun)
{
    recipients();
    rule("01", "POSFLR", "C", "First rule", "");
    rule("01", "POSFLR", "U", "Second rule", "");
    rule("01", "POSFLR", "C", "Third rule", "");
    // Only the "U" rule needs this table. The first "C" rule has already been sent when the read
    // fails, and the third must not be tried.
    exec("DROP TABLE SYSUserSMS");
    syssms_Clear_SMS_Params();
    smsTxTp = "POSFLR";
    smsAccount = "D100";
    EXPECT_FALSE(syssms_Process_TxTp_SMS());
    EXPECT_EQ(formSent(form), (Sent{{"0821000002", "First rule "}, {"0821000001", "First rule "}}));
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    const TDialogRequest& shown = env.dialogs.last();
    EXPECT_EQ(shown.field("xErrorNo"), "999999");
    EXPECT_TRUE(shown.field("xMessage").startsWith("\rSQL Error on Table: SysUserSMS :-\r"))
        << shown.field("xMessage").toStdString();
    EXPECT_EQ(shown.field("xPrgName"), "SysComms");
    EXPECT_EQ(shown.field("xRoutine"), "syssms_GetUsers");
}

TEST_F(SmsRunTest, RunsThatSelectNothing)
{
    salesRules();
    syssms_Clear_SMS_Params();
    // A type made only of spaces counts as none.
    smsTxTp = "  ";
    EXPECT_FALSE(syssms_Process_TxTp_SMS());
    EXPECT_EQ(smsErrorText, "No Transaction Type");

    smsTxTp = "POSNON";
    // False also means that no rule was found. The empty error text is what tells this from a
    // failure, so callers need to look at both.
    EXPECT_FALSE(syssms_Process_TxTp_SMS());
    EXPECT_EQ(smsErrorText, QString());

    rule("01", "POSONO", "O", "Only a PIN rule", "");
    smsTxTp = "POSONO";
    EXPECT_FALSE(syssms_Process_TxTp_SMS());   // type "O" is not selected outside a PIN run
    EXPECT_TRUE(form.requests().isEmpty());
}

TEST_F(SmsRunTest, VerifyActiveBySelector)
{
    salesRules();
    rule("01", "POSUON", "U", "Users only", "");
    // POSUON has just a "U" rule, so "B", an empty selector and the unknown "X" accept it, while
    // "C", "O" and "E" do not. POSSAL counts as active for "E" although such a rule is never sent.
    struct Case {
        QString txtp, selector;
        bool active;
    } cases[] = {
        {"POSUON", "B", true}, {"POSUON", "U", true}, {"POSUON", "C", false}, {"POSUON", "O", false},
        {"POSUON", "E", false}, {"POSUON", "", true}, {"POSSAL", "O", true}, {"POSSAL", "E", true},
        {"POSSAL", "C", true}, {"POSNON", "", false}, {"POSUON", "X", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(syssms_Verify_SMS_Active(c.txtp, c.selector), c.active)
            << c.txtp.toStdString() << " " << c.selector.toStdString();
    // Rules of another branch do not count.
    rule("02", "POSBR2", "C", "x", "");
    EXPECT_FALSE(syssms_Verify_SMS_Active("POSBR2", "C"));
}

} // namespace
