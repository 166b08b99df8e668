// SMS voucher batches on screen: the batch list and header editor, the line
// list and line editor, and the line count and total the header keeps.
#include "SmsTestSupport.h"
#include "VoucherBatchTestSupport.h"
#include "SysGrid.h"
#include "SysVouchBatch.h"
#include "forms/POS960.h"
#include "forms/POS961.h"
#include "forms/POS962.h"
#include "forms/POS963.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

using namespace qor;

namespace {

// fillHeader types a complete, valid header into the editor, and headerRow reads the saved row
// back as one string, so a test can compare a whole record at once.
class VoucherBatches : public VoucherBatchFixture {
protected:
    void fillHeader(TfrmPOS961& f, const QString& type)
    {
        // The space after the code ties the match to an item that starts with exactly that code. A
        // code that is not found gives index -1, which clears the choice and makes the save ask
        // for a type.
        f.cmbVoucherType->setCurrentIndex(f.cmbVoucherType->findText(type + " ", Qt::MatchStartsWith));
        f.edDescription->setText("Staff gifts");
        f.edReference->setText("DEC-2026");
        f.edAccount->setText("D1001");
        // Setting text from code does not move the focus, so the exit handler is called by hand.
        // It fills the name and the open-to-buy amount from the debtor.
        f.AccountExit();
        f.edCount->setText("10");
        f.edValue->setText("100");
        f.edSMSText->setText(" Enjoy!");
    }
    QString headerRow(int batchNo)
    {
        // Joining with || gives NULL as soon as one column is NULL, so a column left unset spoils
        // the whole comparison. The SMS and print flags stand together without a separator, as in
        // "YN".
        return value("SELECT Status || '|' || VoucherType || '|' || VoucherCount || '|' || VoucherValue || '|' ||"
                     " TranDate || '|' || VoucherExpDate || '|' || Name || '|' || SMSVouchers || PrintVouchers ||"
                     " '|' || Reference FROM POSVouchBulkHdr WHERE BatchNo = " +
                     QString::number(batchNo));
    }
};

} // namespace

// ---------------------------------------------------------------- batch list

TEST_F(VoucherBatches, TheListShowsNewestFirstAndOpensByStatus)
{
    {
        TfrmPOS960 empty;
        empty.show();
        // With no rows there is no current batch, and these four buttons must do nothing instead
        // of opening a dialog for record 0.
        for (QToolButton* b : {empty.btnUpdate, empty.btnDelete, empty.btnLines, empty.btnAuthorise})
            b->click();
        EXPECT_TRUE(env.dialogs.shown.isEmpty());   // nothing to open without a row
        empty.btnNew->click();
        ASSERT_EQ(env.dialogs.shown.size(), 1);
        EXPECT_EQ(env.dialogs.last().Kind, "POS961");
        // The function codes run through all these editors: 1 is new, 2 update, 3 delete and 4
        // view only.
        EXPECT_EQ(env.dialogs.last().field("xFunction"), "1");
    }

    // The lower number is seeded first, so finding 9 in row 0 below proves a sort and not just the
    // order of insertion.
    header(5, "O", "T");
    const int authorised = header(9, "C", "G");
    TfrmPOS960 f;
    f.show();
    ASSERT_EQ(f.grdBatches->Model()->SourceRowCount(), 2);
    EXPECT_EQ(f.grdBatches->SourceText(0, "BatchNo"), "9");
    EXPECT_EQ(f.grdBatches->SourceText(0, "StatusLabel"), "Authorised");
    EXPECT_EQ(f.grdBatches->SourceText(0, "TypeLabel"), "GIFT");
    EXPECT_EQ(f.grdBatches->SourceText(1, "StatusLabel"), "OPEN");
    EXPECT_EQ(f.grdBatches->SourceText(1, "TypeLabel"), "CHARITY");

    // An authorised batch opens view-only from "Update" and "Delete" and is
    // not authorised again.
    ASSERT_TRUE(f.grdBatches->SetCurrentSourceRow(0));
    env.dialogs.shown.clear();
    f.btnUpdate->click();
    f.btnDelete->click();
    f.btnAuthorise->click();
    // Three clicks but two dialogs: Update and Delete each open the header editor, and Authorise
    // adds nothing.
    ASSERT_EQ(env.dialogs.shown.size(), 2);
    for (const TDialogRequest& r : env.dialogs.shown) {
        EXPECT_EQ(r.Kind, "POS961");
        EXPECT_EQ(r.field("xFunction"), "4");
        EXPECT_EQ(r.field("xRecID"), QString::number(authorised));
    }
    f.btnLines->click();
    EXPECT_EQ(env.dialogs.last().Kind, "POS962");
    // The line list is opened by batch number, while the header editor is opened by RecID.
    EXPECT_EQ(env.dialogs.last().field("xBatchNo"), "9");

    ASSERT_TRUE(f.grdBatches->SetCurrentSourceRow(1));
    // Row 1 is the open batch 5, for which Delete really asks for function 3.
    f.btnDelete->click();
    EXPECT_EQ(env.dialogs.last().field("xFunction"), "3");
}

// ---------------------------------------------------------------- header editor

TEST_F(VoucherBatches, ANewBatchTakesANumberAndTheExpiryOfItsType)
{
    // The expiry counts from the creation date 2026/03/14. For 30 days, 17 reach the end of March
    // and 13 more give 04/13; 45 days give 17 + 28, so 04/28; 90 days give 17 + 30 + 31 + 12, so
    // 06/12.
    const struct {
        const char* type;
        const char* expiry;
    } cases[] = {
        {"G", "2026/04/13"},   // CO parameter 14: 30 days
        {"T", "2026/06/12"},   // charity: CO parameter 15, 90 days
        {"S", "2026/04/28"},   // the type's own 45 days
    };
    // The seeded sequence stands at 700 and is raised before use, so the three saves must give
    // 701, 702 and 703. A save that drew two numbers would break the next case.
    int batchNo = 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TfrmPOS961 f(1, 0);
        f.show();
        EXPECT_EQ(f.edDateCreated->text(), "2026/03/14");
        fillHeader(f, c.type);
        EXPECT_EQ(f.edName->text(), "Mkhize Hardware");
        EXPECT_EQ(f.edOpenToBuy->text(), "5000.00");
        f.btnSave->click();
        EXPECT_EQ(f.result(), QDialog::Accepted) << status1().toStdString();
        // "YN" is what a new batch gets when neither delivery choice is touched: SMS on and print
        // off.
        EXPECT_EQ(headerRow(++batchNo), QString("O|%1|10|100|2026/03/14|%2|Mkhize Hardware|YN|DEC-2026")
                                            .arg(c.type, c.expiry));
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(VoucherBatches, AHeaderSaveIsRefusedAtTheFirstFailingCheck)
{
    // Each case breaks one thing in an otherwise valid header and names the message that must
    // result.
    struct TCase {
        const char* name;
        std::function<void(TfrmPOS961&)> edit;
        const char* status;
    };
    // The order of the cases matters, because a parameter changed in one stays changed for those
    // after it. The edits run once the form is showing and still count, so the day parameters are
    // read at the save, not when the form opens.
    const TCase cases[] = {
        {"no type", [](TfrmPOS961& f) { f.cmbVoucherType->setCurrentIndex(-1); }, "Select a Voucher Type"},
        {"no description", [](TfrmPOS961& f) { f.edDescription->setText("  "); }, "Enter a Description"},
        {"no account", [](TfrmPOS961& f) { f.edAccount->clear(); }, "Select the Account"},
        {"blank days", [](TfrmPOS961&) { smstest::setParam("CO", 14, ""); },
         "CO Parameter 14 is not a whole number of days"},
        {"days not a whole number", [](TfrmPOS961&) { smstest::setParam("CO", 14, "30.5"); },
         "CO Parameter 14 is not a whole number of days"},
        {"charity days", [](TfrmPOS961& f) {
             // Parameter 14 was left at "30.5" by the case before. It is made valid again so that
             // parameter 15 is the only bad value, and the type is switched to charity because
             // that is the type which uses it.
             smstest::setParam("CO", 14, "30");
             smstest::setParam("CO", 15, "ninety");
             f.cmbVoucherType->setCurrentIndex(f.cmbVoucherType->findText("T ", Qt::MatchStartsWith));
         },
         "CO Parameter 15 is not a whole number of days"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmPOS961 f(1, 0);
        f.show();
        // Everything is filled in correctly first, so the edit that follows is the only cause of a
        // refusal.
        fillHeader(f, "G");
        c.edit(f);
        f.btnSave->click();
        EXPECT_EQ(status1(), c.status);
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(count("SELECT count(*) FROM POSVouchBulkHdr"), 0);
    // The sequence is still at 700: the checks run before a number is drawn, and a refused save
    // leaves no gap in the batch numbers.
    EXPECT_EQ(count("SELECT Number FROM SYSNumbers WHERE TxTp = 'POSVBN'"), 700);

    // Without a batch sequence nothing is written and the input stays.
    smstest::setParam("CO", 15, "90");
    // Parameter 15 is valid again by now, so the deleted sequence row is the only thing that can
    // stop this save.
    env.company->exec("DELETE FROM SYSNumbers WHERE TxTp = 'POSVBN'");
    TfrmPOS961 f(1, 0);
    f.show();
    fillHeader(f, "G");
    f.btnSave->click();
    EXPECT_EQ(env.dialogs.last().Kind, "ERROR");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("Voucher BATCH Sequence Number NOT DEFINED"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.edDescription->text(), "Staff gifts");
    EXPECT_EQ(count("SELECT count(*) FROM POSVouchBulkHdr"), 0);
}

TEST_F(VoucherBatches, AnUpdateKeepsTheLinesCountAndTotal)
{
    // One batch has no lines and keeps what is typed as its count and total. The other has two
    // lines of 100 and 50, and these decide its figures.
    const int bare = header(801, "O", "G", 100, 10);
    const int withLines = header(802, "O", "G", 150, 2);
    line(802, "5555555540012", "0821234567", 100);
    line(802, "5555555540029", "0821234568", 50);
    for (const int id : {bare, withLines}) {
        SCOPED_TRACE(id);
        TfrmPOS961 f(2, id);
        f.show();
        EXPECT_EQ(f.edStatus->text(), "OPEN");
        // The count can be typed only while the batch has no lines.
        EXPECT_EQ(f.edCount->isReadOnly(), id == withLines);
        f.edDescription->setText("Year-end gifts");
        // setText changes a read-only field too, so the second pass checks that the save itself
        // ignores the typed 12 and 120 and not merely that the field is locked.
        f.edCount->setText("12");
        f.edValue->setText("120");
        // Choosing print turns the stored pair of flags from "YN" to "NY".
        f.rbPrint->setChecked(true);
        f.btnSave->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    // The creation date stays 2026/03/10, and the expiry is worked out again from it: 30 days give
    // 2026/04/09 in place of the seeded 04/13. Today's date, 03/14, plays no part.
    EXPECT_EQ(headerRow(801), "O|G|12|120|2026/03/10|2026/04/09|Mkhize Hardware|NY|REF1");
    EXPECT_EQ(headerRow(802), "O|G|2|150|2026/03/10|2026/04/09|Mkhize Hardware|NY|REF1");
    EXPECT_EQ(value("SELECT Description FROM POSVouchBulkHdr WHERE BatchNo = 802"), "Year-end gifts");
}

TEST_F(VoucherBatches, DeletingABatchTakesItsLinesAndAnAuthorisedOneIsOnlyShown)
{
    const int open = header(803, "O");
    line(803, "5555555540012", "0821234567", 100);
    line(803, "5555555540029", "0821234568", 50);
    line(804, "5555555540036", "0821234569", 50);   // another batch
    TfrmPOS961 f(3, open);
    f.show();
    EXPECT_EQ(f.btnSave->text(), "DELETE");
    EXPECT_EQ(status1(), "Press [F10] to Delete");
    EXPECT_FALSE(f.pnlEdit->isEnabled());
    f.btnSave->click();
    EXPECT_EQ(count("SELECT count(*) FROM POSVouchBulkHdr WHERE BatchNo = 803"), 0);
    EXPECT_EQ(lines(803), 0);
    EXPECT_EQ(lines(804), 1);

    const int authorised = header(805, "C");
    line(805, "5555555540043", "0821234560", 50);
    TfrmPOS961 view(4, authorised);
    view.show();
    EXPECT_EQ(status1(), "Batch Authorised. [View Only]");
    EXPECT_TRUE(view.btnSave->isHidden());
    EXPECT_EQ(view.edStatus->text(), "Authorised");
    // The button is hidden, so Save is called directly to show that view mode holds without it.
    view.Save();
    // Even asked to delete, an authorised batch stays with its lines.
    TBatchHeaderInput in;
    // This goes past the form with function 3 and an empty input. The header and its line are
    // still counted afterwards, so the status is tested in the save routine as well as on the
    // screens.
    EXPECT_EQ(vb_SaveHeader(3, authorised, 805, in, QString()), TBatchSave::Saved);
    EXPECT_EQ(count("SELECT count(*) FROM POSVouchBulkHdr WHERE BatchNo = 805"), 1);
    EXPECT_EQ(lines(805), 1);
}

// ---------------------------------------------------------------- line editor

TEST_F(VoucherBatches, ANewLineGetsItsNumberAndKeyAndACellNumberOnce)
{
    header(900, "O");
    // Every call opens a fresh editor in new-line mode on batch 900 and answers true only when the
    // save closed it as accepted.
    const auto add = [&](const QString& cell, const QString& name) {
        TfrmPOS963 f(1, 0, 900, "Gift");
        f.show();
        EXPECT_EQ(f.edVoucherType->text(), "Gift");
        f.edValue->setText("50");
        f.edCellNo->setText(cell);
        f.edName->setText(name);
        f.edSMSText->setText(" See you soon");
        f.btnSave->click();
        return f.result() == QDialog::Accepted;
    };
    EXPECT_TRUE(add("082-123-4567", "ANN DUBE"));
    // There is no WHERE because this is the only line in the table so far. The sequence was at
    // 4710, so the number carries 4711 before its last digit, and the key is the same number split
    // 4-5-4.
    EXPECT_EQ(value("SELECT VoucherNo || '|' || VoucherKey || '|' || VoucherValue || '|' || Status || '|' || CellNo"
                    " || '|' || VouchName || '|' || SMSDelivered || '|' || SMSText FROM POSVouchBulkDetl"),
              "5555555547111|5555-55554-7111|50|U|082-123-4567|ANN DUBE|| See you soon");
    // The same cell number on the same batch is refused for a new line. Ben's number below carries
    // 4712, so this refusal used up no voucher number.
    EXPECT_FALSE(add("082-123-4567", "ANN AGAIN"));
    EXPECT_EQ(status1(), "Cell Number Already Entered on a Previous Line");
    EXPECT_TRUE(add("0605551234", "BEN"));
    EXPECT_EQ(lines(900), 2);

    // Changing a line to a number already on the batch is not refused; the
    // number, key and status stay.
    const int ben = count("SELECT RecID FROM POSVouchBulkDetl WHERE CellNo = '0605551234'");
    TfrmPOS963 f(2, ben, 900, "Gift");
    f.show();
    EXPECT_EQ(f.edKey->text(), "5555-55554-7128");
    f.edCellNo->setText("082-123-4567");
    f.edValue->setText("60.50");
    f.btnSave->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The value is stored as a number, so the typed 60.50 reads back as 60.5.
    EXPECT_EQ(value("SELECT VoucherNo || '|' || VoucherValue || '|' || CellNo FROM POSVouchBulkDetl WHERE RecID = " +
                    QString::number(ben)),
              "5555555547128|60.5|082-123-4567");
}

TEST_F(VoucherBatches, ALineSaveIsRefusedForABadAmountOrCellNumber)
{
    header(901, "O");
    // The amount is checked before the cell number, and each row has one fault. Text that is not a
    // plain number, such as "R50" or "1.2.3", counts as no value at all.
    const struct {
        const char* value;
        const char* cell;
        const char* status;
    } cases[] = {
        {"0", "0821234567", "Enter the Voucher Value"},   {"-5", "0821234567", "Enter the Voucher Value"},
        {"R50", "0821234567", "Enter the Voucher Value"}, {"1.2.3", "0821234567", "Enter the Voucher Value"},
        {"", "0821234567", "Enter the Voucher Value"},    {"50", "", "Enter the Cell Number"},
        {"50", "12345", "Cell Number Entered is Invalid"},
        {"50", "+27821234567", "Cell Number Entered is Invalid"},
        {"500.01", "0821234567", "Voucher Value Exceeds Maximum Allowed Parameter"},
        {"500.005", "0821234567", "Voucher Value Exceeds Maximum Allowed Parameter"},   // 500.01 once rounded
    };
    // The limit itself is 500. The amount is rounded to cents before the comparison, so 500.005
    // becomes 500.01 and is over.
    param("POS", 18, "500");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.cell);
        TfrmPOS963 f(1, 0, 901, "Gift");
        f.show();
        f.edValue->setText(c.value);
        f.edCellNo->setText(c.cell);
        f.btnSave->click();
        EXPECT_EQ(status1(), c.status);
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(lines(901), 0);
    // The voucher sequence has not moved from 4710, so a line is checked in full before its number
    // is drawn.
    EXPECT_EQ(count("SELECT Number FROM SYSNumbers WHERE TxTp = 'POSVNO'"), 4710);
}

TEST_F(VoucherBatches, AFailedLineSaveKeepsTheEditorOpen)
{
    header(902, "O");
    // The sequence goes from 4710 to 4711, which yields exactly this voucher number. It sits on
    // another batch, so the insert fails although batch 902 has no lines and the cell number is
    // new to it.
    line(999, "5555555547111", "0829999999", 10);   // the number the sequence gives next is taken
    TfrmPOS963 f(1, 0, 902, "Gift");
    f.show();
    f.edValue->setText("50");
    f.edCellNo->setText("0821234567");
    f.edName->setText("ANN");
    f.btnSave->click();
    EXPECT_EQ(env.dialogs.last().Kind, "MESSAGEBOX");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.edName->text(), "ANN");
    EXPECT_EQ(lines(902), 0);

    // A drawn "0" writes nothing.
    env.company->exec("DELETE FROM SYSNumbers WHERE TxTp = 'POSVNO'");
    // The same form is used again with its input intact; a failed save must leave it ready for
    // another try.
    f.btnSave->click();
    EXPECT_EQ(status1(), "Error Generating Voucher No");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(lines(902), 0);
}

TEST_F(VoucherBatches, ALineIsDeletedOrOnlyShown)
{
    // The batch is open, yet the first form below shows its view-only message: the mode comes from
    // the function code it is given, not from the header.
    header(903, "O");
    const int id = line(903, "5555555540012", "0821234567", 100, "ANN");
    TfrmPOS963 view(4, id, 903, "Gift");
    view.show();
    EXPECT_EQ(status1(), "Batch Authorised. VIEW Details Only");
    EXPECT_TRUE(view.btnSave->isHidden());
    EXPECT_EQ(view.edName->text(), "ANN");
    // Called directly because the button is hidden; the line must still be there afterwards.
    view.Save();
    EXPECT_EQ(lines(903), 1);

    TfrmPOS963 f(3, id, 903, "Gift");
    f.show();
    EXPECT_EQ(status1(), "Press [F10] to Delete");
    f.btnSave->click();
    EXPECT_EQ(lines(903), 0);
}

// ---------------------------------------------------------------- line list

TEST_F(VoucherBatches, TheLineListOffersByStatusAndKeepsCountAndTotal)
{
    // The header is seeded with a count of 10 and a total of 100 that do not match its lines, so
    // the figures read at the end can only come from a recount.
    header(910, "O", "G", 100, 10);
    // Seeded with the higher voucher number first, so the order in the grid has to come from
    // sorting.
    line(910, "5555555540029", "0821234568", 50.25);
    line(910, "5555555540012", "0821234567", 100);
    {
        TfrmPOS962 f(910);
        f.show();
        EXPECT_EQ(f.edBatchStatus->text(), "Batch OPEN");
        EXPECT_EQ(f.edVoucherType->text(), "Gift");
        EXPECT_TRUE(f.grpSending->isHidden());
        EXPECT_FALSE(f.btnSendSMS->isEnabled());
        EXPECT_FALSE(f.btnAdd->isHidden());
        EXPECT_EQ(f.btnUpdate->text(), "Update");
        ASSERT_EQ(f.grdLines->Model()->SourceRowCount(), 2);
        EXPECT_EQ(f.grdLines->SourceText(0, "VoucherNo"), "5555555540012");   // by voucher number
        ASSERT_TRUE(f.grdLines->SetCurrentSourceRow(1));
        f.btnUpdate->click();
        EXPECT_EQ(env.dialogs.last().Kind, "POS963");
        EXPECT_EQ(env.dialogs.last().field("xFunction"), "2");
        EXPECT_EQ(env.dialogs.last().field("xVoucherType"), "Gift");
        f.btnImport->click();
        EXPECT_EQ(env.dialogs.last().Kind, "POS964");
        // The header is read only after the list has been closed, when its count and total must
        // match the lines: 2 vouchers and 50.25 + 100 = 150.25.
        f.reject();
    }
    EXPECT_EQ(value("SELECT VoucherCount || '|' || VoucherValue FROM POSVouchBulkHdr WHERE BatchNo = 910"),
              "2|150.25");

    // Without lines the header's count and total become 0.
    header(911, "O", "G", 100, 10);
    {
        // With no lines there is nothing to add up, and the seeded 10 and 100 must be replaced by
        // zeros rather than kept or turned into NULL.
        TfrmPOS962 f(911);
        f.show();
        f.reject();
    }
    EXPECT_EQ(value("SELECT VoucherCount || '|' || VoucherValue FROM POSVouchBulkHdr WHERE BatchNo = 911"), "0|0");

    // An authorised batch's lines are only shown.
    header(912, "C");
    line(912, "5555555540036", "0821234569", 80);
    TfrmPOS962 f(912);
    f.show();
    EXPECT_EQ(f.edBatchStatus->text(), "Batch AUTHORISED");
    EXPECT_TRUE(f.btnAdd->isHidden());
    EXPECT_TRUE(f.btnDelete->isHidden());
    EXPECT_TRUE(f.grpUtilities->isHidden());
    EXPECT_FALSE(f.grpSending->isHidden());
    EXPECT_EQ(f.btnUpdate->text(), "View Details");
    env.dialogs.shown.clear();
    // The add, delete and import controls are hidden for an authorised batch, so their methods are
    // called directly: each must refuse by itself and open no dialog.
    f.OpenEditor(1);
    f.OpenEditor(3);
    f.ImportCSV();
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
    ASSERT_TRUE(f.grdLines->SetCurrentSourceRow(0));
    // The same button that edits a line of an open batch with function 2 opens it here with
    // function 4.
    f.btnUpdate->click();
    EXPECT_EQ(env.dialogs.last().field("xFunction"), "4");
}
