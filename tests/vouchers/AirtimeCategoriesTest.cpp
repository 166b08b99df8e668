// The air-time categories: the list of the branch's rows and the editor that
// takes its manufacturers and categories from the switch (a fake one here).
#include "AirtimeTestSupport.h"
#include "SysAeonSwitch.h"
#include "SysAirtime.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/POS120.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qor;
using airtimetest::ScriptedSwitch;
using fakegw::AeonReply;

namespace {

// Texts come back in list order, so comparing the result checks the order of the entries as well
// as their content.
QStringList items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// A failed assertion here returns from this helper only, not from the test that called it. The
// test then goes on with the old selection, so look at the first failure reported. The match is on
// the whole text and is case-sensitive.
void choose(QComboBox* c, const QString& text)
{
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
}

// Each test gets a database environment, a session and a scripted switch of its own. Members are
// destroyed in reverse order, so the switch goes first and the environment last; keep env at the
// top.
class AirtimeCategories : public ::testing::Test {
protected:
    TestEnv env;
    TestSession session;
    smstest::TrustTestAuthority trust;
    ScriptedSwitch fake;

    void SetUp() override
    {
        // The date decides which tax rows apply: 2024/05/10 lies inside the range of R (2024/01/01
        // to 2024/12/31) and after the end of O (2018/03/31). Moving it changes the VAT codes the
        // tests expect.
        env.common->pinBusinessDate("2024/05/10");
        env.company->exec(
            "INSERT INTO SYSTax (SeqNo, TaxCode, TaxDesc, TaxRate, FromDate, ToDate) VALUES "
            " (1, 'A', 'Standard', 15, '2018/04/01', ''),"
            " (2, 'Z', 'Zero rated', 0, '', ''),"
            " (3, 'R', 'Reduced', 12.5, '2024/01/01', '2024/12/31'),"
            " (4, 'O', 'Old rate', 14, '2000/01/01', '2018/03/31')");
        // This list is global and may still hold entries, so it is emptied before the three rates
        // are added. They repeat the codes and rates inserted above, without O.
        xVatRates.clear();
        for (const auto& [code, rate] : QList<QPair<QString, double>>{{"A", 15}, {"Z", 0}, {"R", 12.5}}) {
            TVatRate r;
            r.TaxCode = code;
            r.TaxRate = rate;
            xVatRates << r;
        }
        // The port is known only at run time, so the branch parameters are written here and not as
        // fixed test data.
        pointAt(QString::number(fake.port()));
    }
    void TearDown() override
    {
        // The connection, the rates and the memo outlive the fixture and would leak into the next
        // test. TearDown runs before the members are destroyed, so the fake switch still exists
        // while the client disconnects.
        saes_Disconnect();
        xVatRates.clear();
        xSQLMemo1.Clear();
    }
    // Static, so that the capture-less lambdas in the switch-down test can call it. The port is
    // passed as text because one of those cases stores a word there instead of a number.
    static void pointAt(const QString& port)
    {
        // The address is stored with a space on each side, so the tests that reach the switch also
        // show that such spaces do no harm.
        smstest::setParam("BRANCH", 102, " 127.0.0.1 ");
        smstest::setParam("BRANCH", 103, port);
        smstest::setParam("BRANCH", 104, "4821");
        smstest::setParam("BRANCH", 105, "DEV-7");
        smstest::setParam("BRANCH", 106, "SER-9");
    }
    int seed(const QString& branch, const QString& manufacturer, const QString& cat, const QString& desc,
             const QString& vat, const QString& type, double value)
    {
        // The six texts are filled in together, and the number then takes the one marker left, %7.
        // The texts are quoted but not escaped, so keep apostrophes out of the seeds.
        env.company->exec(QString("INSERT INTO POSAirtimeMaster (CO, Branch, Manufacturer, CatCode, CatDescription, "
                                  "VATCode, DiscType, DiscValue) VALUES ('01', '%1', '%2', '%3', '%4', '%5', '%6', %7)")
                              .arg(branch, manufacturer, cat, desc, vat, type)
                              .arg(value));
        // The highest RecID is that of the row just inserted as long as the numbers rise with each
        // insert. Callers use it to open the editor on that row.
        return env.company->count("SELECT max(RecID) FROM POSAirtimeMaster");
    }
    // The branch's rows as "manufacturer|cat|description|vat|type|value".
    QString rows() const
    {
        // There is no filter on the branch: rows of other branches are returned too, ordered by
        // category code. A row with a NULL in one of these columns would drop out, because ||
        // gives NULL and string_agg skips it.
        return env.company->scalar(
            "SELECT string_agg(Manufacturer || '|' || CatCode || '|' || CatDescription || '|' || VATCode || '|' || "
            "DiscType || '|' || DiscValue::text, ';' ORDER BY CatCode) FROM POSAirtimeMaster");
    }
};

TEST_F(AirtimeCategories, TheEditorFillsItsListsFromTheSwitch)
{
    TfrmPOS120A f;
    // The function number selects the mode: 1 adds, 2 updates and 3 deletes. It has to be set
    // before FormShow, as does xRecID for the last two.
    f.xFunction = 1;
    f.FormShow();
    EXPECT_EQ(items(f.cbManufacturer), (QStringList{"Vodacom", "MTN", "Cell-C"}));   // document order
    // With no manufacturer chosen the categories of all three are offered. An entry is the code, a
    // dash and the name; the name in "21 - MTN - R15" has a dash of its own, which matters when
    // the text is split on saving.
    EXPECT_EQ(items(f.cbCategory),
              (QStringList{"11 - Vodacom R10", "12 - Vodacom R29", "21 - MTN - R15", "31 - Cell-C R5"}));
    // The rates of the business date, and the custom rate.
    QStringList vat;
    // The codes are read from column 0 of the model, not from the item text. Their order gives the
    // indexes other tests rely on: 0 is R, 1 is Z and 2 is A. O has expired and is missing.
    for (int i = 0; i < f.cbVATCode->count(); ++i)
        vat << f.cbVATCode->model()->index(i, 0).data().toString().trimmed();
    EXPECT_EQ(vat, (QStringList{"R", "Z", "A", "C"}));
    // Nothing is preselected when adding, so the user has to make each choice.
    for (const QComboBox* c : {f.cbManufacturer, f.cbCategory, f.cbVATCode, f.cbDiscType})
        EXPECT_EQ(c->currentIndex(), -1) << c->objectName().toStdString();
    EXPECT_TRUE(f.isEnabled());

    // The product list is kept in the work folder.
    QFile copy(xTempPath + "AEON.XML");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The file, the memo on the form and the global reply must hold the same text, so the product
    // list is the last reply received and is stored unchanged.
    EXPECT_EQ(QString::fromUtf8(copy.readAll()), saesReply);
    EXPECT_EQ(f.memXML->toPlainText(), saesReply);
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
}

TEST_F(AirtimeCategories, AddUpdateAndDeleteLeaveTheExactRows)
{
    // This row has the code 21 that the update below moves to, but in branch 02. It must neither
    // block that update nor be touched by the delete.
    const int other = seed("02", "MTN", "21", "Other branch", "A", "P", 1);
    {
        // Each editor lives in a block of its own, so it is destroyed before the next one opens
        // and no state carries over between the steps.
        TfrmPOS120A f;
        f.xFunction = 1;
        f.FormShow();
        choose(f.cbManufacturer, "Cell-C");
        choose(f.cbCategory, "31 - Cell-C R5");
        f.cbVATCode->setCurrentIndex(2);   // "A"
        choose(f.cbDiscType, "P - Percentage (%)");
        f.edDiscValue->setText("2.5");
        f.btnSaveClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    // Company 01 and branch 01 joined give "0101". The editor was given neither, so they come from
    // the session.
    EXPECT_EQ(env.company->scalar("SELECT CO || Branch FROM POSAirtimeMaster WHERE CatCode = '31'"), "0101");
    const int added = env.company->count("SELECT RecID FROM POSAirtimeMaster WHERE CatCode = '31'");
    {
        TfrmPOS120A f;
        f.xFunction = 2;
        f.xRecID = added;
        f.FormShow();
        EXPECT_EQ(f.cbManufacturer->currentText(), "Cell-C");
        // The manufacturer cannot be changed on an update. That is why the row is still under
        // Cell-C after an MTN category is chosen below.
        EXPECT_FALSE(f.cbManufacturer->isEnabled());
        EXPECT_EQ(f.cbCategory->currentText(), "31 - Cell-C R5");
        EXPECT_EQ(f.cbDiscType->currentText(), "P - Percentage (%)");
        EXPECT_EQ(sg_ColumnComboText(f.cbVATCode, 0), "A");
        EXPECT_EQ(f.edDiscValue->text(), "2.5");
        // The category list is not narrowed to the row's manufacturer, so a Cell-C row can take
        // this entry.
        choose(f.cbCategory, "21 - MTN - R15");
        choose(f.cbDiscType, "V - Value");
        f.cbVATCode->setCurrentIndex(1);   // "Z"
        f.edDiscValue->setText("0.75");
        f.btnSaveClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    // The manufacturer stays; the description is the part after the first "-".
    EXPECT_EQ(env.company->scalar("SELECT Manufacturer || '|' || CatCode || '|' || CatDescription || '|' || VATCode "
                                  "|| '|' || DiscType || '|' || DiscValue FROM POSAirtimeMaster WHERE RecID = " +
                                  QString::number(added)),
              "Cell-C|21|MTN - R15|Z|V|0.75");
    {
        TfrmPOS120A f;
        f.xFunction = 3;
        f.xRecID = added;
        f.FormShow();
        EXPECT_EQ(f.btnSave->text(), "DELETE");
        EXPECT_FALSE(f.pnlEdit->isEnabled());
        EXPECT_EQ(xStatusText[1], "Press [F10] to Delete");
        EXPECT_EQ(xStatusKind[1], "Error");
        // Deleting goes through the same button handler as saving; the mode set in xFunction makes
        // the difference.
        f.btnSaveClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSAirtimeMaster WHERE RecID = " + QString::number(added)), 0);
    // The row of branch 02 is still there, so the delete is tied to the record and not to the
    // category code.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSAirtimeMaster WHERE RecID = " + QString::number(other)), 1);
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
}

TEST_F(AirtimeCategories, SaveRefusesMissingFieldsInOrder)
{
    struct Case {
        const char* name;
        // Run on a form that is completely filled in, this removes the input the case is about.
        std::function<void(TfrmPOS120A&)> clear;
        const char* message;
        // The object name of the widget that must have the focus after the refusal.
        const char* focus;
    };
    // The cases follow the order of the checks. The last one leaves out two fields, and the
    // manufacturer message must win over the VAT message, which fixes the order and not just the
    // texts.
    const Case cases[] = {
        {"no manufacturer", [](TfrmPOS120A& f) { f.cbManufacturer->setCurrentIndex(-1); }, "Select the Manufacturer",
         "cbManufacturer"},
        {"no category", [](TfrmPOS120A& f) { f.cbCategory->setCurrentIndex(-1); }, "Select the Category", "cbCategory"},
        {"no discount type", [](TfrmPOS120A& f) { f.cbDiscType->setCurrentIndex(-1); }, "Select the Discount Type",
         "cbDiscType"},
        {"discount value 0", [](TfrmPOS120A& f) { f.edDiscValue->setText("0.00"); }, "Select the Discount Value",
         "edDiscValue"},
        {"discount value not a number", [](TfrmPOS120A& f) { f.edDiscValue->setText("abc"); },
         "Select the Discount Value", "edDiscValue"},
        {"no VAT code", [](TfrmPOS120A& f) { f.cbVATCode->setCurrentIndex(-1); }, "Select the VAT Code", "cbVATCode"},
        {"no VAT code and no manufacturer",
         [](TfrmPOS120A& f) {
             f.cbVATCode->setCurrentIndex(-1);
             f.cbManufacturer->setCurrentIndex(-1);
         },
         "Select the Manufacturer", "cbManufacturer"},
    };
    // One form serves all the cases. This works because a refused save leaves it open, which is
    // checked at the end of each round.
    TfrmPOS120A f;
    f.xFunction = 1;
    f.show();   // shown, so the focus can be checked
    // Qt reports no focus widget for the application unless one of its windows is active.
    QApplication::setActiveWindow(&f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All five fields are filled again in each round, because the case before has emptied at
        // least one of them.
        choose(f.cbManufacturer, "MTN");
        choose(f.cbCategory, "21 - MTN - R15");
        f.cbVATCode->setCurrentIndex(0);
        choose(f.cbDiscType, "V - Value");
        f.edDiscValue->setText("5");
        c.clear(f);
        f.btnSaveClick();
        EXPECT_EQ(xStatusText[1], c.message);
        EXPECT_EQ(xStatusKind[1], "Error");
        // The focus widget may be null, so it is tested first; a lost focus then shows up as a
        // failed comparison and not as a crash.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), c.focus);
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(rows(), "");
}

TEST_F(AirtimeCategories, WithTheSwitchDownTheListsStayEmptyAndDeleteStillWorks)
{
    // The stored row is complete, so a refused update below is due to the empty lists and not to
    // the data.
    const int id = seed("01", "MTN", "21", "MTN R15", "A", "P", 3);
    const struct {
        const char* name;
        std::function<void()> breakIt;
    } cases[] = {
        {"nothing listening", [] { pointAt("1"); }},
        {"port not a number", [] { pointAt("port"); }},
        {"authentication refused",
         [this] { fake.setAuth(AeonReply{"<response><event><EventCode>9</EventCode></event></response>"}); }},
        {"product list refused",
         [this] { fake.setProducts(AeonReply{"<response><event><EventCode>1</EventCode></event></response>"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        TfrmPOS120A f;
        f.xFunction = 2;
        f.xRecID = id;
        f.FormShow();
        EXPECT_EQ(f.cbManufacturer->count(), 0);
        EXPECT_EQ(f.cbCategory->count(), 0);
        // The VAT list is empty too, although its rates are in the company database, so filling it
        // also depends on a good answer from the switch.
        EXPECT_EQ(f.cbVATCode->count(), 0);
        f.btnSaveClick();
        // With empty lists nothing can be selected, so the save stops at its first check, the
        // manufacturer.
        EXPECT_EQ(xStatusText[1], "Select the Manufacturer");
        EXPECT_NE(f.result(), QDialog::Accepted);
        // Port, authentication reply and product list are all put back, so the next case fails for
        // its own reason alone.
        pointAt(QString::number(fake.port()));
        fake.setAuth(AeonReply{airtimetest::kAuthOK});
        fake.setProducts(AeonReply{airtimetest::usualProducts()});
    }
    EXPECT_TRUE(env.dialogs.shown.isEmpty());   // no message about the switch

    // The switch is made unreachable again, since the loop ended with a working one. Deleting
    // needs no selection, so it passes where the update was refused.
    pointAt("1");
    TfrmPOS120A f;
    f.xFunction = 3;
    f.xRecID = id;
    f.FormShow();
    f.btnSaveClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(rows(), "");
}

TEST_F(AirtimeCategories, AStoredCategoryTheSwitchNoLongerOffersCannotBeSaved)
{
    // Telkom and code 77 are not in the scripted product list, so neither stored value can be
    // found in the lists.
    const int id = seed("01", "Telkom", "77", "Telkom R20", "A", "P", 3);
    TfrmPOS120A f;
    f.xFunction = 2;
    f.xRecID = id;
    f.FormShow();
    EXPECT_EQ(f.cbManufacturer->currentIndex(), -1);
    EXPECT_EQ(f.cbCategory->currentIndex(), -1);
    // The discount type is still shown, because its entries do not depend on the product list.
    EXPECT_EQ(f.cbDiscType->currentText(), "P - Percentage (%)");
    // Choosing a manufacturer gets the save past its first check, so the category check is the one
    // that refuses it.
    choose(f.cbManufacturer, "MTN");   // even with a manufacturer chosen
    f.btnSaveClick();
    EXPECT_EQ(xStatusText[1], "Select the Category");
    EXPECT_EQ(rows(), "Telkom|77|Telkom R20|A|P|3");
}

TEST_F(AirtimeCategories, AFailedSaveKeepsTheEditorOpenWithItsInput)
{
    // Same branch and category code as the input below, so the insert collides with this row.
    seed("01", "MTN", "21", "MTN R15", "A", "P", 3);
    TfrmPOS120A f;
    f.xFunction = 1;
    f.FormShow();
    choose(f.cbManufacturer, "MTN");
    choose(f.cbCategory, "21 - MTN - R15");   // the branch has this category already
    f.cbVATCode->setCurrentIndex(0);
    choose(f.cbDiscType, "V - Value");
    f.edDiscValue->setText("4");
    f.btnSaveClick();
    EXPECT_GE(env.dialogs.shown.size(), 1);   // the data module reports the failed batch
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.cbCategory->currentText(), "21 - MTN - R15");
    EXPECT_EQ(f.edDiscValue->text(), "4");
    // The stored row keeps its old type, VAT code and value: the failed save neither overwrote it
    // nor added a second one.
    EXPECT_EQ(rows(), "MTN|21|MTN R15|A|P|3");
}

TEST_F(AirtimeCategories, TheListShowsTheBranchsRowsAndOpensTheEditor)
{
    // Inserted first but expected last: the list is sorted by manufacturer and then by code, not
    // by the order of entry.
    const int vodaR29 = seed("01", "Vodacom", "12", "Vodacom R29", "A", "V", 1.5);
    seed("01", "MTN", "21", "MTN R15", "R", "P", 2);
    seed("01", "Vodacom", "11", "Vodacom R10", "", "P", 3);
    seed("02", "Cell-C", "31", "Other branch", "A", "P", 4);
    TfrmPOS120 list;
    list.show();
    // Reads the cells by field name and puts a row on one line, so a wrong column or a wrong order
    // shows in the failure text.
    const auto shown = [&list] {
        QStringList out;
        for (int r = 0; r < list.grdCategories->RecordCount(); ++r) {
            QStringList cells;
            for (const char* f : {"Manufacturer", "CatCode", "CatDescription", "VATText", "DiscValue", "DiscTypeText"})
                cells << list.grdCategories->SourceText(r, f);
            out << cells.join('|');
        }
        return out;
    };
    // The stored codes appear as texts: R becomes 12.5%, A becomes 15%, P becomes Percentage and V
    // becomes Value. The Cell-C row of branch 02 is not listed.
    EXPECT_EQ(shown(), (QStringList{"MTN|21|MTN R15|12.5%|2|Percentage", "Vodacom|11|Vodacom R10||3|Percentage",
                                    "Vodacom|12|Vodacom R29|15%|1.5|Value"}));

    // Update and delete open the editor for the current row, add for none;
    // afterwards the list is read again and keeps the row.
    ASSERT_TRUE(list.grdCategories->SetCurrentSourceRow(2));
    // The row is selected once, before the loop, so the second case also proves that the first
    // reopening kept it. Adding comes last and must pass record 0 although a row is still current.
    const struct {
        int function;
        QString recID;
    } cases[] = {{2, QString::number(vodaR29)}, {3, QString::number(vodaR29)}, {1, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        list.OpenEditor(c.function);
        // The test environment records the dialog, and the values passed to it are read back as
        // text.
        ASSERT_EQ(env.dialogs.last().Kind, "POS120A");
        EXPECT_EQ(env.dialogs.last().field("xFunction"), QString::number(c.function));
        EXPECT_EQ(env.dialogs.last().field("xRecID"), c.recID);
    }

    // An update with the list empty opens the editor for record 0, whose
    // save changes no row.
    env.company->exec("DELETE FROM POSAirtimeMaster WHERE Branch = '01'");
    list.BuildGrid();
    list.OpenEditor(2);
    EXPECT_EQ(env.dialogs.last().field("xRecID"), "0");
    // The fields are function, record, manufacturer, code, description, VAT code, type and value.
    // An update that matches no row still returns true, so success here does not mean that
    // something was written.
    TAirtimeCategoryInput in{2, 0, "MTN", "21", "MTN R15", "A", "P", 2};
    EXPECT_TRUE(atc_Save(atc_Prepare(in)));
    EXPECT_EQ(rows(), "Cell-C|31|Other branch|A|P|4");
}

} // namespace
