// The stock item find against a small stock file: the order of the steps,
// the switches for kits, status "X" and linked items, the supplier that
// narrows the supplier-code steps, failed reads that let the search go on,
// and the link-code combo of an item.
#include "StockFindTestSupport.h"
#include "SysSTK.h"
#include "SysSTKFindItem.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace qor;
using namespace stkfind;

namespace {

class StockFind : public ::testing::Test {
protected:
    void SetUp() override { seed(env); }
    int id(const QString& stock, const QString& link = QString()) { return recId(env, "01", "01", stock, link); }
    TestEnv env;
};

TEST_F(StockFind, TypedCodesResolveInTheirOrder)
{
    struct Case {
        const char* typed;
        const char* supplier;
        bool kits, statusX;
        const char* stock;   // expected item; nullptr for none
        const char* link;
    };
    const Case cases[] = {
        {"6001", "", false, false, "BOLT10", ""},            // a barcode before another item's stock code
        {"NUT05-B", "", false, false, "NUT05", "NUT05-B"},  // link code
        {"  WASH01 ", "", false, false, "WASH01", ""},       // stock code, typed with blanks
        {"ALT-NUT", "", false, false, "NUT05", "NUT05-B"},  // alternate barcode, by its link code
        {"ALT-WASH", "", false, false, "WASH01", ""},       // alternate barcode without a link code
        {"SB-10", "", false, false, "BOLT10", ""},          // supplier's code
        {"SHARED", "", false, false, "NUT05", "NUT05-B"},   // shared supplier code: first in stock code order
        {"SHARED", "SUP1", false, false, "WASH01", ""},     // narrowed to the supplier
        {"ALTSUPP-W", "", false, false, "BOLT10", ""},      // alternate supplier's code, first in order
        {"ALTSUPP-W", "SUP7", false, false, "WASH01", ""},  // ... narrowed to its account
        {"KIT01", "", false, false, nullptr, nullptr},       // kits left out
        {"KIT01", "", true, false, "KIT01", ""},
        {"FUNC3", "", false, false, nullptr, nullptr},       // kit function 3 counts as a kit
        {"FUNC3", "", true, false, "FUNC3", ""},
        {"OLD01", "", false, false, nullptr, nullptr},       // status X left out
        {"OLD01", "", false, true, "OLD01", ""},
        {"ALT-KIT", "", false, false, nullptr, nullptr},     // alternate barcode of a kit left out
        {"ALT-KIT", "", true, false, "KIT01", ""},
        {"OLD-ALT", "", false, false, nullptr, nullptr},
        {"OTHER", "", true, true, nullptr, nullptr},          // other branch or company only
        {"X1", "", false, false, nullptr, nullptr},           // alternate supplier of an item not on file
        {"O'BRIEN%", "", true, true, nullptr, nullptr},       // quotes and wildcards are only text
        {"6100", "", false, false, "PAINT", "PAINT"},         // a parent without the linked choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.supplier);
        sfiAllowKits = c.kits;
        sfiAllowStatusX = c.statusX;
        sfiChooseLinked = false;
        const int found = sfi_FindStockItem(c.typed, c.supplier);
        EXPECT_EQ(found, c.stock ? id(c.stock, c.link) : 0);
        EXPECT_EQ(sfiSupplier, c.supplier);
    }
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
}

TEST_F(StockFind, BlankTextReadsNothing)
{
    // a broken table would show an error if anything were read
    env.company->exec("ALTER TABLE STKMaster RENAME COLUMN Barcode TO BarcodeGone");
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(sfi_FindStockItem(typed, "SUP1"), 0);
        EXPECT_EQ(sfiSupplier, "SUP1");
    }
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
}

TEST_F(StockFind, AParentOffersItsLinkedItems)
{
    sfiAllowKits = true;
    sfiAllowStatusX = false;
    sfiChooseLinked = true;
    {
        LinkedChoiceHost host;
        host.picks = {id("PAINT", "PAINT-5L")};
        EXPECT_EQ(sfi_FindStockItem("6100", QString()), id("PAINT", "PAINT-5L"));
        ASSERT_EQ(host.count("QOR012"), 1);
        EXPECT_EQ(host.shown[0].field("xStockCode"), "PAINT");
        EXPECT_EQ(host.shown[0].field("xDescription1"), "Paint white");
    }
    {
        // left without a choice at the link-code step, the stock-code step
        // offers the same parent again
        LinkedChoiceHost host;
        host.picks = {0, id("PAINT", "PAINT-20L")};
        EXPECT_EQ(sfi_FindStockItem("PAINT", QString()), id("PAINT", "PAINT-20L"));
        EXPECT_EQ(host.count("QOR012"), 2);
    }
    {
        LinkedChoiceHost host;
        EXPECT_EQ(sfi_FindStockItem("PAINT", QString()), 0);
        EXPECT_EQ(host.count("QOR012"), 2);
    }
}

TEST_F(StockFind, AFailedReadIsReportedAndTheSearchGoesOn)
{
    sfiAllowKits = false;
    sfiAllowStatusX = false;
    sfiChooseLinked = false;
    env.company->exec("ALTER TABLE STKAltBarCodes RENAME COLUMN Barcode TO BarcodeGone");
    EXPECT_EQ(sfi_FindStockItem("SB-10", QString()), id("BOLT10"));
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "900003");
    EXPECT_EQ(env.dialogs.last().field("xPrgName"), "SysFindItem");
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "sfi_SearchAltBarcode");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("Error Reading STKAltBarCodes : \r\r"));

    // a failed first alternate-supplier read ends that step
    env.company->exec("ALTER TABLE STKAltSuppliers RENAME COLUMN StockCode TO StockCodeGone");
    EXPECT_EQ(sfi_FindStockItem("ALTSUPP-W", QString()), 0);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "900005");
    EXPECT_EQ(env.dialogs.count("ERROR"), 3);   // the alternate barcode, then the first supplier read
}

TEST_F(StockFind, LinkCodeComboListsThePacksOfAnItem)
{
    QComboBox combo;
    combo.addItem("kept");
    sk_LoadLinkCodeCombo("BOLT10", &combo);   // no linked items: unchanged
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "kept");

    sk_LoadLinkCodeCombo("PAINT", &combo);
    ASSERT_EQ(combo.count(), 3);
    QStringList rows;
    for (int r = 0; r < combo.count(); ++r)
        rows << combo.model()->index(r, 0).data().toString() + "|" + combo.model()->index(r, 1).data().toString();
    EXPECT_EQ(rows, (QStringList{"*ALL*|Parent Item", "PAINT-20L|20", "PAINT-5L|5"}));
}

} // namespace
