// The CSV import of batch lines: a file of recipients (title line, quoted
// fields, a cp1252 name, blank and bad amounts, international numbers, a
// 060 number, a repeated number) previewed with its statuses and written
// in one transaction, or not at all; files refused before their preview,
// and the line editor's rule of one line a cell number.
#include "VoucherBatchTestSupport.h"
#include "forms/POS964.h"
#include "TestPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

using namespace qor;

namespace {

// Drives the import screen by setting its fields and clicking its buttons, then compares the grid,
// labels, status bar and database tables. Import reads the chosen file into a preview and marks
// each row; Generate asks for confirmation, draws voucher numbers from SYSNumbers and writes the
// accepted rows to POSVouchBulkDetl. Answers to dialogs are queued in env.dialogs before the click
// that needs them. One test calls vb_PrepareImport directly to check the same rules without the
// screen.
const QString kFixture = tst_SourcePath(QStringLiteral("tests/vouchers/csv/recipients.csv"));

// Each test starts with batch 960 holding a value of 100 and no lines. The base fixture is set up
// first, and the header is added on top of it.
class VoucherBatchImport : public VoucherBatchFixture {
protected:
    void SetUp() override
    {
        VoucherBatchFixture::SetUp();
        header(960, "O", "G", 100, 0);
    }
    // Fills the column number of each field in the grid's row order: cell number, name, amount,
    // address. The list needs four entries, and 0 means the field is not in the file, so {1, 2, 3,
    // 0} imports without an address.
    void choose(TfrmPOS964& f, const QList<int>& numbers)
    {
        for (int r = 0; r < 4; ++r)
            f.grdColumns->item(r, 1)->setText(QString::number(numbers[r]));
    }
    // Runs the import of the shared fixture file with its title line skipped. It stops at the
    // preview; the caller clicks Generate if lines are to be written.
    void load(TfrmPOS964& f)
    {
        choose(f, {1, 2, 3, 4});
        f.edFileName->setText(kFixture);
        f.chkIgnoreFirst->setChecked(true);
        f.btnImport->click();
    }
    // A file of the temporary folder holding bytes; answers its path.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = tmp.filePath(name);
        // The file is flushed and closed when out goes out of scope, so the bytes are on disk
        // before the caller uses the path.
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    // Created anew for each test and removed with its files when the fixture is destroyed.
    QTemporaryDir tmp;
    // Reads one preview column from top to bottom: 0 is the status, 2 the cell number, 3 the
    // amount and 4 the name. Each cell must have an item, as its text is read without a null
    // check.
    QStringList column(const TfrmPOS964& f, int c)
    {
        QStringList out;
        for (int r = 0; r < f.grdPreview->rowCount(); ++r)
            out << f.grdPreview->item(r, c)->text();
        return out;
    }
};

} // namespace

TEST_F(VoucherBatchImport, TheFixturePreviewsItsStatusesAndWritesTheAcceptedRowsTogether)
{
    TfrmPOS964 f(960);
    f.show();
    EXPECT_EQ(f.edBatchNo->text(), "960");
    EXPECT_EQ(f.edDefaultValue->text(), "100.00");
    EXPECT_EQ(f.cmbDelimiter->currentText(), "[,] - Comma");
    // The status bar's progress bar moves through the lines and goes away
    // when they are done.
    QList<int> progress;
    // The signal fires on a change of value, so the list records the distinct steps. It serves the
    // import first and, once cleared, the writing of the lines.
    QObject::connect(f.pbProgress, &QProgressBar::valueChanged, [&](int v) { progress << v; });
    EXPECT_FALSE(f.pbProgress->isVisible());
    load(f);
    EXPECT_GT(progress.size(), 5);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.last(), 100);
    EXPECT_FALSE(f.pbProgress->isVisible());
    EXPECT_EQ(status1(), "Import Complete...");
    EXPECT_EQ(f.pgcMain->currentWidget(), f.tabData);
    // An empty status means accepted. The eighth row repeats the number of the first, which was
    // accepted, and so becomes a duplicate. Seven of the nine rows carry a status, which leaves
    // two to be written.
    EXPECT_EQ(column(f, 0), QStringList({"", "", "Amount.Error", "Amount.Error", "Cell.Error", "Cell.Error",
                                         "Cell.Error", "Cell.Duplicate", "Amount.Error"}));
    // Numbers are previewed as the file spells them; the hyphens of "082-555-0001" also reach the
    // table.
    EXPECT_EQ(column(f, 2), QStringList({"0821234567", "082-555-0001", "0605551234", "0715550002", "+27825551234",
                                         "27825551234", "", "0821234567", "0835550003"}));
    EXPECT_EQ(column(f, 3)[1], "100.00");   // blank: the batch's value
    EXPECT_EQ(column(f, 4)[3 - 1], QString::fromUtf8("Zo\u00EB Naidoo"));
    EXPECT_EQ(f.lblErrors->text(), "Errors Found : 7");
    // The count covers refused rows too: 9 rows read, not the 2 that will become vouchers.
    EXPECT_EQ(f.lblCount->text(), "Voucher Count : 9");
    EXPECT_EQ(lines(960), 0);   // nothing before "Generate Vouchers"

    // The question is answered from this queue during the click, so the answer has to be there
    // first.
    env.dialogs.answers = {"YES"};
    progress.clear();
    f.btnGenerate->click();
    EXPECT_EQ(f.result(), QDialog::Accepted) << status1().toStdString();
    // The bar was left at 100 by the import, so its restart shows up as a change to 0.
    EXPECT_EQ(progress.value(0), 0);
    EXPECT_EQ(progress.last(), 100) << "one step a written line";
    // The sequence stood at 4710, so the two accepted rows take 4711 and 4712. Each is padded with
    // fives to twelve digits and given a check digit, which makes 5555555547111 and 5555555547128.
    EXPECT_EQ(value("SELECT string_agg(VoucherNo || '|' || VoucherKey || '|' || VoucherValue || '|' || CellNo || '|'"
                    " || VouchName || '|' || VouchAddr || '|' || Status || '|' || SMSText, E'\\n' ORDER BY VoucherNo)"
                    " FROM POSVouchBulkDetl WHERE BatchNo = 960"),
              "5555555547111|5555-55554-7111|50|0821234567|Dube, Lindiwe|12 Long Street|U| Enjoy!\n"
              "5555555547128|5555-55554-7128|100|082-555-0001|Thandi \"TJ\" Mokoena|Flat 3Main Road|U| Enjoy!");
    EXPECT_EQ(errors(), 0);
}

TEST_F(VoucherBatchImport, AFailedWriteLeavesNothingAndTheDrawnNumbersUsed)
{
    // The line sits on another batch, so voucher numbers have to be unique across batches and not
    // just within one.
    line(961, "5555555547128", "0829999999", 10);   // the second number drawn is taken
    TfrmPOS964 f(960);
    f.show();
    load(f);
    env.dialogs.answers = {"YES"};
    f.btnGenerate->click();
    EXPECT_EQ(env.dialogs.last().Kind, "MESSAGEBOX");
    EXPECT_TRUE(f.isVisible());
    // The first row had a free number, yet it is not kept either: the lines are written together
    // or not at all.
    EXPECT_EQ(lines(960), 0);
    // The counter stays at 4712 although no line was written. Drawn numbers are not handed back,
    // so a failed write leaves a gap instead of risking a number being used twice.
    EXPECT_EQ(count("SELECT Number FROM SYSNumbers WHERE TxTp = 'POSVNO'"), 4712);
    EXPECT_EQ(f.grdPreview->rowCount(), 9);   // the preview stays for another try

    // A sequence that gives "0" stops before anything is written.
    env.company->exec("DELETE FROM SYSNumbers WHERE TxTp = 'POSVNO'");
    env.dialogs.answers = {"YES"};
    f.btnGenerate->click();
    EXPECT_EQ(status1(), "Error Generating Voucher No");
    EXPECT_EQ(lines(960), 0);
}

TEST_F(VoucherBatchImport, OnceTheBatchHasLinesABlankAmountIsRefused)
{
    line(960, "5555555540012", "0831111111", 40);
    // Once a batch has lines, VoucherValue holds their total and no longer the value of one
    // voucher, so it cannot stand in for a blank amount.
    env.company->exec("UPDATE POSVouchBulkHdr SET VoucherValue = 40, VoucherCount = 1 WHERE BatchNo = 960");
    TfrmPOS964 f(960);
    f.show();
    EXPECT_EQ(f.edDefaultValue->text(), "40.00");   // the batch total
    load(f);
    EXPECT_EQ(column(f, 0)[1], "Amount.Error");
    // The seven errors of the fixture file plus the row with the blank amount, which an empty
    // batch would have accepted at its default.
    EXPECT_EQ(f.lblErrors->text(), "Errors Found : 8");
}

TEST_F(VoucherBatchImport, ColumnChoicesAreCheckedKeptAndServeOneFieldEach)
{
    TfrmPOS964 f(960);
    f.show();
    // Neither columns nor a file are set, and the message is about the columns, so that check
    // comes first.
    f.btnImport->click();
    EXPECT_EQ(status1(), "Enter Column Selections");
    // edSelected shows how many fields have a column other than 0, here just the cell number.
    choose(f, {3, 0, 0, 0});
    EXPECT_EQ(f.edSelected->text(), "1");
    f.grdColumns->item(2, 1)->setText("3");   // "Amount" takes column 3 from "Cell No."
    EXPECT_EQ(f.grdColumns->item(0, 1)->text(), "0");
    // One field gained column 3 and another lost it, so the count does not move.
    EXPECT_EQ(f.edSelected->text(), "1");
    f.grdColumns->item(0, 1)->setText("1");
    EXPECT_EQ(f.edSelected->text(), "2");
    f.btnImport->click();
    EXPECT_EQ(status1(), "Select the CSV File to be Imported");

    // The numbers are kept for the next time the screen opens.
    TfrmPOS964 next(960);
    next.show();
    EXPECT_EQ(next.grdColumns->item(0, 1)->text(), "1");
    EXPECT_EQ(next.grdColumns->item(2, 1)->text(), "3");
    EXPECT_EQ(next.edSelected->text(), "2");
}

TEST_F(VoucherBatchImport, ImportsAddUpUntilDiscardedAndDiscardWritesNothing)
{
    TfrmPOS964 f(960);
    f.show();
    load(f);
    f.chkIgnoreFirst->setChecked(false);
    f.btnImport->click();
    // Nine rows from the first import and ten from the second.
    EXPECT_EQ(f.grdPreview->rowCount(), 19);            // the title line is a record now
    EXPECT_EQ(f.grdPreview->item(9, 0)->text(), "Cell.Error");
    EXPECT_EQ(f.grdPreview->item(10, 0)->text(), "Cell.Duplicate");   // accepted by the first import
    // All ten rows of the second import are refused: the title line, the seven rows refused
    // before, and the two accepted before, now duplicates. With the first seven that makes 17.
    EXPECT_EQ(f.lblErrors->text(), "Errors Found : 17");
    f.btnDiscard->click();
    EXPECT_EQ(f.grdPreview->rowCount(), 0);
    EXPECT_EQ(f.pgcMain->currentWidget(), f.tabMain);
    env.dialogs.answers = {"YES"};
    f.btnGenerate->click();
    EXPECT_EQ(lines(960), 0);
    // Generating from an empty preview draws no numbers either: the counter is still at its
    // starting value.
    EXPECT_EQ(count("SELECT Number FROM SYSNumbers WHERE TxTp = 'POSVNO'"), 4710);
}

TEST_F(VoucherBatchImport, AFileIsRefusedBeforeItsPreview)
{
    QByteArray large = "0821234567,Ann,50\r\n";
    // The 19-byte line is doubled until it passes the limit. With the 4096 KB named in the
    // message, 18 doublings give 4980736 bytes, reported as 4864 KB.
    while (large.size() <= kMaxCsvBytes)
        large += large;
    const struct {
        const char* name;
        QByteArray bytes;
        QList<int> columns;
        QString status;
    } cases[] = {
        {"an amount column the file lacks", "0821234567,Ann\r\n0821234568,Ben\r\n", {1, 2, 3, 0},
         "The CSV File has no Column 3 for the Amount (it has 2)"},
        {"a quote left open", "0821234567,Ann,50\r\n0821234568,\"Ben,60\r\n0821234569,Cat,70\r\n", {1, 2, 3, 0},
         "Quote not Closed on Line 2 of the CSV File"},
        {"a file over the size", large, {1, 2, 3, 0},
         QString("The CSV File is too large (%1 KB) : at most 4096 KB can be Imported at once")
             .arg((large.size() + 1023) / 1024)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmPOS964 f(960);
        f.show();
        choose(f, c.columns);
        // The same name is used for each case; opening for writing replaces the previous content.
        f.edFileName->setText(file("refused.csv", c.bytes));
        f.btnImport->click();
        EXPECT_EQ(status1(), c.status);
        EXPECT_EQ(f.grdPreview->rowCount(), 0);
        EXPECT_EQ(f.pgcMain->currentWidget(), f.tabMain);
        // Generate is clicked with a YES waiting, to show that a refused file leaves no rows that
        // could still be written.
        env.dialogs.answers = {"YES"};
        f.btnGenerate->click();
        EXPECT_EQ(lines(960), 0);
    }
    EXPECT_EQ(count("SELECT Number FROM SYSNumbers WHERE TxTp = 'POSVNO'"), 4710);
}

TEST_F(VoucherBatchImport, AUtf8FileWithoutAMarkIsReadAsUtf8)
{
    TfrmPOS964 f(960);
    f.show();
    choose(f, {1, 2, 3, 0});
    // Bytes C3 A9 are one letter in UTF-8 but two characters in cp1252, so a wrong guess would
    // show in the name. The blank after \xA9 also ends the hex escape.
    f.edFileName->setText(file("utf8.csv", "0821234567,Jos\xC3\xA9 Ndlovu,50\n"));
    f.btnImport->click();
    EXPECT_EQ(column(f, 4), QStringList({QString::fromUtf8("Jos\u00E9 Ndlovu")}));
    env.dialogs.answers = {"YES"};
    f.btnGenerate->click();
    EXPECT_EQ(value("SELECT VouchName FROM POSVouchBulkDetl WHERE BatchNo = 960"), QString::fromUtf8("Jos\u00E9 Ndlovu"));
}

TEST_F(VoucherBatchImport, ACellNumberAlreadyOnTheBatchIsNotWrittenAgain)
{
    line(960, "5555555540012", "0831111111", 40);
    TfrmPOS964 f(960);
    f.show();
    choose(f, {1, 2, 3, 0});
    f.edFileName->setText(file("dups.csv", "0831111111,Ann,50\n0831111111,Ann,50\n0831111111,Ann,50\n"
                                           "0842222222,Ben,60\n0842222222,Ben,60\n0853333333,Cat,70\n"));
    f.btnImport->click();
    // The first number is already on a line of the batch, so even its first row is refused. The
    // second is accepted once and then repeated; the third occurs once.
    EXPECT_EQ(column(f, 0), QStringList({"Cell.Duplicate", "Cell.Duplicate", "Cell.Duplicate", "", "Cell.Duplicate", ""}));
    EXPECT_EQ(f.lblErrors->text(), "Errors Found : 4");

    // Another workstation's line editor takes one of the numbers before the write.
    line(960, "5555555540029", "0853333333", 10);
    env.dialogs.answers = {"YES"};
    f.btnGenerate->click();
    EXPECT_EQ(status1(), "Cell Number Already Entered on a Previous Line");
    // These are the two lines the test put in itself. The row for 0842222222 was free but is held
    // back along with the refused one.
    EXPECT_EQ(lines(960), 2);
    EXPECT_TRUE(f.isVisible());

    env.company->exec("DELETE FROM POSVouchBulkDetl WHERE CellNo = '0853333333'");
    env.dialogs.answers = {"YES"};
    // The preview survived the refusal, so the same rows can be written without importing the file
    // again.
    f.btnGenerate->click();
    EXPECT_EQ(f.result(), QDialog::Accepted) << status1().toStdString();
    EXPECT_EQ(value("SELECT string_agg(CellNo, ',' ORDER BY CellNo) FROM POSVouchBulkDetl WHERE BatchNo = 960"),
              "0831111111,0842222222,0853333333");
}

// The import's rules without the screen: each refusal in its order with the
// field it points at, an empty file read as nothing, and a preview against
// the batch's lines and the rows accepted before.
TEST_F(VoucherBatchImport, ThePreparedImportRefusesInOrderAndPreviewsAgainstWhatIsTaken)
{
    line(960, "5555555540012", "0831111111", 40);
    const QString good = file("good.csv", "0831111111,Ann,50\n0842222222,Ben,60\n0853333333,Cat,70\n");
    // Each case meets the checks that come before the one it is after: a blank file name is
    // reported once columns are chosen, and a missing column once the file can be read. Focus
    // names the screen field to correct.
    const struct {
        const char* name;
        TImportColumns columns;
        QString fileName;
        const char* refusal;
        const char* focus;
    } refusals[] = {
        {"no column chosen", {}, good, "Enter Column Selections", "grdColumns"},
        {"no file named", {1, 2, 3, 0}, "  ", "Select the CSV File to be Imported", "edFileName"},
        {"a column past the file's", {1, 2, 4, 0}, good, "The CSV File has no Column 4 for the Amount (it has 3)",
         "grdColumns"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        TImportRequest request;
        request.Columns = c.columns;
        request.FileName = c.fileName;
        const TImportPrepared p = vb_PrepareImport(960, request, {});
        EXPECT_EQ(p.Refusal, c.refusal);
        EXPECT_EQ(p.Focus, c.focus);
        EXPECT_TRUE(p.Rows.isEmpty());
    }
    TImportRequest request;
    request.Columns = {1, 2, 3, 0};
    request.FileName = tmp.filePath("missing.csv");
    // Just the start is compared, as the reason after the colon is not pinned here.
    EXPECT_TRUE(vb_PrepareImport(960, request, {}).Refusal.startsWith("Cannot Open the CSV File : "));
    request.FileName = file("empty.csv", "");
    const TImportPrepared empty = vb_PrepareImport(960, request, {});
    // An empty file is no refusal, even with columns chosen. A caller must therefore look at Rows
    // as well as Refusal before assuming there is something to import.
    EXPECT_TRUE(empty.Refusal.isEmpty());
    EXPECT_TRUE(empty.Rows.isEmpty());

    // Stands for a row accepted by a previous import on the same screen; its number alone is
    // enough to block a repeat.
    TImportRow earlier;
    earlier.CellNo = "0853333333";
    request.FileName = good;
    const TImportPrepared p = vb_PrepareImport(960, request, {earlier});
    ASSERT_TRUE(p.Refusal.isEmpty()) << p.Refusal.toStdString();
    QStringList statuses;
    for (const TImportRow& r : p.Rows)
        statuses << r.Status;
    // The first number is on a line in the database, the second is free, and the third is held by
    // the earlier row.
    EXPECT_EQ(statuses, QStringList({"Cell.Duplicate", "", "Cell.Duplicate"}));
    EXPECT_EQ(p.Errors, 2);
    EXPECT_EQ(lines(960), 1) << "a preview writes nothing";
}
