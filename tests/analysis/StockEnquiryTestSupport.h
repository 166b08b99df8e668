#pragma once
// A stock item with two years of daily statistics and a history on every
// page of the stock item enquiry, for company 01 and branch 01, the
// business date 2025/01/05 and accounting period 202501.
//
// Item ENQ1 (a parent, "P") sells every day from 2023/01/01 to 2025/01/05:
// loose (link code blank) 1 unit for 10.00 at a cost of 6.00 with a rebate
// of 1.00, and one six-pack (link code 6PK, 6 units) for 48.00 at a cost of
// 30.00. So a day brings 7 units, cost 36.00, sales 58.00 and rebate 1.00,
// and a month of N days N times that. Rows of another branch, item and
// company stand beside them and must be left out.
#include "TestDb.h"

#include <QString>
#include <QStringList>

namespace sketest {

constexpr double kDayQty = 7, kDayCost = 36, kDaySales = 58, kDayRebate = 1;

inline void seed(const testdb::TestDatabase& db)
{
    QStringList sql;
    sql << "DELETE FROM SYSAP WHERE CO = '01'"
        << "INSERT INTO SYSAP (CO, AP, FromDate, ToDate)"
           " SELECT '01', to_char(d, 'YYYYMM')::integer, to_char(d, 'YYYY/MM/DD'),"
           " to_char(d + interval '1 month' - interval '1 day', 'YYYY/MM/DD')"
           " FROM generate_series(date '2022/01/01', date '2025/12/01', interval '1 month') d"
        // the daily rows: loose and six-pack, every day of the two years
        << "INSERT INTO STKDailyStats (CO, Branch, StockCode, LinkCode, Period, DayNo, LinkQty, SaleCostEx, SaleExcl,"
           " RebateExcl)"
           " SELECT '01', '01', 'ENQ1', l.link, to_char(d, 'YYYYMM')::integer, extract(day FROM d)::integer,"
           " l.qty, l.cost, l.sales, l.reb"
           " FROM generate_series(date '2023/01/01', date '2025/01/05', interval '1 day') d,"
           " (VALUES ('', 1, 6, 10, 1), ('6PK', 6, 30, 48, 0)) AS l(link, qty, cost, sales, reb)"
        // left out: another branch, item and company
        << "INSERT INTO STKDailyStats (CO, Branch, StockCode, LinkCode, Period, DayNo, LinkQty, SaleCostEx, SaleExcl,"
           " RebateExcl) VALUES ('01', '02', 'ENQ1', '', 202501, 5, 100, 100, 100, 100),"
           " ('01', '01', 'OTHER', '', 202501, 5, 100, 100, 100, 100),"
           " ('02', '01', 'ENQ1', '', 202501, 5, 100, 100, 100, 100)"
        // the item, its pack and its supplier
        << "INSERT INTO STKMaster (CO, Branch, StockType, StockCode, LinkCode, Description1, Supplier, SuppCode,"
           " Barcode, Units, LastCostExcl, LastCostIncl, AvgCostExcl, AvgCostIncl, BuyCostExcl, BuyCostIncl,"
           " RebateLastExcl, RebateAvgExcl, ForeignCCY, ForeignBuyCost) VALUES"
           " ('01', '01', 'P', 'ENQ1', '', 'Enquiry Item', 'SUP1', 'S-ENQ1', '6001', 1, 6, 6.9, 5.5, 6.33, 6.2,"
           " 7.13, 0.8, 0.75, 'USD', 0.4),"
           " ('01', '01', 'C', 'ENQ1', '6PK', 'Enquiry Item 6 pack', 'SUP1', 'S-ENQ1-6', '6006', 6, 30, 34.5, 29,"
           " 33.35, 31, 35.65, 0, 0, '', 0)"
        << "INSERT INTO CRDMaster (CO, Branch, Account, Name, Status, Reason) VALUES"
           " ('01', '01', 'SUP1', 'Main Supplier', 'O', 'R1'), ('01', '01', 'SUP2', 'Second Supplier', 'H', ''),"
           " ('01', '01', 'SUP3', 'Third Supplier', 'I', '')"
        << "INSERT INTO STKPrice (CO, Branch, StockCode, LinkCode, PriceCode, Description, Excl, Incl) VALUES"
           " ('01', '01', 'ENQ1', '', '01', 'Retail', 10, 11.5), ('01', '01', 'ENQ1', '', '02', 'At cost', 5.5, 6.33),"
           " ('01', '01', 'ENQ1', '', '03', 'Free', 0, 0), ('01', '01', 'ENQ1', '6PK', '01', 'Pack', 48, 55.2)"
        << "INSERT INTO SysTxTp (ModCode, TxTp, TxTpDesc) VALUES ('STK', 'STKGRV', 'Goods Received'),"
           " ('STK', 'STKRTD', 'Returned to Supplier')"
        // 205 goods-received lines (every fifth a return), newest on 2025/01/04
        << "INSERT INTO STKGRVHead (CO, Branch, TxTp, GRVNo, GRVDate, Account, GRVStatus, OrderNo)"
           " SELECT '01', '01', CASE WHEN n % 5 = 0 THEN 'STKRTD' ELSE 'STKGRV' END, 'G' || n,"
           " to_char(date '2025/01/04' - n, 'YYYY/MM/DD'), 'SUP1', (ARRAY['O','C','X','Q'])[n % 4 + 1], 'PO' || n"
           " FROM generate_series(0, 204) n"
        << "INSERT INTO STKGRVDetl (CO, Branch, TxTp, GRVNo, GRVDate, Account, StockCode, LinkCode, RecvQty,"
           " RecvFreeQty, RecvPrice, RecvTotal, RecvTotalIncl, RecvDocCharges, RecvDocDisc)"
           " SELECT CO, Branch, TxTp, GRVNo, GRVDate, Account, 'ENQ1', '', 10, 1, 6, 60, 69, 0.5, 0.25 FROM STKGRVHead"
           " WHERE GRVNo LIKE 'G%'"
        // an adjustment and another item's line are not goods received of the item
        << "INSERT INTO STKGRVHead (CO, Branch, TxTp, GRVNo, GRVDate, Account, GRVStatus) VALUES"
           " ('01', '01', 'STKADJ', 'A1', '2025/01/05', 'SUP1', 'C'), ('01', '01', 'STKGRV', 'X1', '2025/01/05', 'SUP1', 'C')"
        << "INSERT INTO STKGRVDetl (CO, Branch, TxTp, GRVNo, GRVDate, Account, StockCode, RecvQty) VALUES"
           " ('01', '01', 'STKADJ', 'A1', '2025/01/05', 'SUP1', 'ENQ1', 3),"
           " ('01', '01', 'STKGRV', 'X1', '2025/01/05', 'SUP1', 'OTHER', 3)"
        // transfers: two received from branch 02, one sent to branch 03
        << "DELETE FROM SYSBranch WHERE CO = '01' AND Branch IN ('02', '03')"
        << "INSERT INTO SYSBranch (CO, Branch, ShortName) VALUES ('01', '02', 'Bravo'), ('01', '03', 'Charlie')"
        << "INSERT INTO STKDocHdr (CO, Branch, TxTp, DocNo, TranDate, FromBranch, ToBranch) VALUES"
           " ('01', '01', 'STKIBI', 'I1', '2024/12/01', '02', '01'), ('01', '01', 'STKIBI', 'I2', '2024/12/20', '02', '01'),"
           " ('01', '01', 'STKIBO', 'O1', '2024/12/10', '01', '03')"
        << "INSERT INTO STKDocDet (CO, Branch, TxTp, DocNo, StockCode, LinkCode, Quantity, TotalExcl) VALUES"
           " ('01', '01', 'STKIBI', 'I1', 'ENQ1', '', 5, 30), ('01', '01', 'STKIBI', 'I2', 'ENQ1', '6PK', 2, 60),"
           " ('01', '01', 'STKIBO', 'O1', 'ENQ1', '', 4, 24)"
        // 105 purchase order lines
        << "INSERT INTO PUROrdHdr (CO, Branch, OrderNo, OrderDate, DeliveryDate, Account, Status)"
           " SELECT '01', '01', 'PO' || n, to_char(date '2025/01/04' - n, 'YYYY/MM/DD'),"
           " to_char(date '2025/01/11' - n, 'YYYY/MM/DD'), 'SUP1', (ARRAY['O','C','P','D','Z'])[n % 5 + 1]"
           " FROM generate_series(0, 104) n"
        << "INSERT INTO PUROrdDet (CO, Branch, OrderNo, StockCode, LinkCode, Quantity, RecvQty, PriceExcl, PriceIncl,"
           " TotalIncl) SELECT CO, Branch, OrderNo, 'ENQ1', '', 1200, 1000, 6, 6.9, 8280 FROM PUROrdHdr"
        // promotions: ending today and starting later are shown, ended yesterday and of the pack are not
        << "INSERT INTO STKCPRHdr (CO, Branch, CPRNo, Description, FromDate, ToDate) VALUES"
           " ('01', '01', 'P1', 'Ends today', '2024/12/01', '2025/01/05'),"
           " ('01', '01', 'P2', 'Ended', '2024/12/01', '2025/01/04'),"
           " ('01', '01', 'P3', 'Next month', '2025/02/01', '2025/02/28'),"
           " ('01', '01', 'P4', 'Pack deal', '2024/12/01', '2025/03/01')"
        << "INSERT INTO STKCPRDet (CO, Branch, CPRNo, StockCode, LinkCode, PriceExcl, PriceIncl, FreeQty, FreePer)"
           " VALUES ('01', '01', 'P1', 'ENQ1', '', 9, 10.35, 0, 0), ('01', '01', 'P2', 'ENQ1', '', 8, 9.2, 0, 0),"
           " ('01', '01', 'P3', 'ENQ1', '', 8.5, 9.78, 1, 10), ('01', '01', 'P4', 'ENQ1', '6PK', 45, 51.75, 0, 0)"
        // the main supplier's active rebate with two lines, and an inactive one
        << "INSERT INTO CRDRebateMst (CO, Account, RebateNo, Description, FromDate, ToDate, Status) VALUES"
           " ('01', 'SUP1', 7, 'Year rebate', '2025/01/01', '2025/12/31', 'A'),"
           " ('01', 'SUP2', 8, 'Old rebate', '2023/01/01', '2023/12/31', 'X')"
        << "INSERT INTO CRDRebateDet (CO, Account, RebateNo, SeqNo, RebateCode, Description, RebatePerc, Settlement,"
           " ClaimMethod, ClaimFreq, Product, Dept) VALUES"
           " ('01', 'SUP1', 7, 2, 'VOL', 'Volume', 1.5, 'N', 'C', 'Q', 'Y', 'N'),"
           " ('01', 'SUP1', 7, 1, 'SET', 'Settlement', 2.25, 'Y', 'I', 'M', 'N', 'Y')"
        // alternate suppliers: two of the loose item, one of the pack
        << "INSERT INTO STKAltSuppliers (CO, Branch, StockCode, LinkCode, Account, Name, SuppCode, SupplierStatus,"
           " StatusReason, BuyCostExcl, BuyCostIncl, CCYCode, CCYBuyCost) VALUES"
           " ('01', '01', 'ENQ1', '', 'SUP2', 'Second Supplier', 'S2-ENQ1', 'H', 'LATE', 6.1, 7.02, '', 0),"
           " ('01', '01', 'ENQ1', '', 'SUP3', 'Third Supplier', 'S3-ENQ1', 'Z', '', 6.4, 7.36, 'EUR', 0.35),"
           " ('01', '01', 'ENQ1', '6PK', 'SUP3', 'Third Supplier', 'S3-ENQ1-6', 'O', '', 31, 35.65, '', 0)"
        // manufacturers and manufacturer items
        << "DELETE FROM STKManufacturers"
        << "INSERT INTO STKManufacturers (CO, ManufCode, ManufName) VALUES ('01', 'M1', 'Maker One'),"
           " ('01', 'M2', 'Second Maker'), ('01', 'AM3', 'Another Maker'), ('02', 'M9', 'Other Company')"
        << "INSERT INTO STKMstManufItems (CO, Branch, StockCode, LinkCode, ManufCode, OEMNumber, OEMBrand, EANNumber)"
           " VALUES ('01', '01', 'ENQ1', '', 'M2', 'OEM-200', 'BRAND B', '6002'),"
           " ('01', '01', 'ENQ1', '', 'M1', 'OEM-100', 'BRAND A', '6001'),"
           " ('01', '01', 'ENQ1', '6PK', 'M1', 'OEM-600', 'BRAND A', '6006'),"
           " ('01', '02', 'OTHER', '', 'M1', 'OEM-900', 'BRAND Z', '9009')";
    db.exec(sql.join(";\n"));
}

} // namespace sketest
