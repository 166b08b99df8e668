/*
 * Holds the column lists of the print work tables and writes rows by them. prt_CreateWorkTable
 * makes a table from a list, and a TWorkRow uses its list to cut texts and to order its INSERT, so
 * both should be given the same one. A row gathers its cells by name in memory. Nothing reaches
 * the database until Insert sends the built statement through the shared vUpdSQL data set, and the
 * table must exist by then.
 */
#include "SysPrtWorkTables.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysSQLBuild.h"
#include "SysTempTables.h"

using namespace qor;

namespace {

// The letter goes to stt_AddColumn unchanged. For a C column the width is also the length at which
// TWorkRow::Text cuts a value, so a width that is too small loses text without an error.
const TWorkColumn k_invHdr[] = {
    {"TxTp", 'C', 6}, {"SourceBranch", 'C', 10}, {"DocNo", 'C', 40}, {"Status", 'C', 1}, {"TillNo", 'C', 5},
    {"TranDate", 'C', 10}, {"TranTime", 'C', 10}, {"Account", 'C', 10},
    {"TradeName", 'C', 50}, {"Name", 'C', 50}, {"Address1", 'C', 50}, {"Address2", 'C', 50}, {"Address3", 'C', 50},
    {"Address4", 'C', 50}, {"Telephone", 'C', 50}, {"Cellphone", 'C', 50}, {"Email", 'C', 2000}, {"Fax", 'C', 40},
    {"Contact", 'C', 40}, {"VATNumber", 'C', 20}, {"CORegNo", 'C', 20}, {"SaleType", 'C', 2},
    {"TermFromValue", 'I'}, {"Salesrep", 'C', 10}, {"SalesrepName", 'C', 50}, {"SalesrepEmail", 'C', 250},
    {"SalesrepTelephone", 'C', 20}, {"Reference", 'C', 40}, {"VATIndicator", 'C', 40}, {"BaseType", 'C', 6},
    {"BaseRef", 'C', 20},
    {"DOCDiscount", 'F'}, {"TotalVAT", 'F'}, {"TotalExcl", 'F'}, {"TotalIncl", 'F'}, {"TotalTaxable", 'F'},
    {"TotalExempt", 'F'}, {"TotalCostExcl", 'F'}, {"TotalCostIncl", 'F'}, {"TotalDiscount", 'F'},
    {"TotalLineDisc", 'F'}, {"Profit", 'F'},
    {"WH", 'C', 5}, {"PaymentDate", 'C', 10}, {"Details", 'C', 250}, {"Notes", 'C', 250},
    {"DeliveryMethod", 'C', 10}, {"DeliveryDate", 'C', 10},
    {"Cash", 'F'}, {"Cheques", 'F'}, {"CreditCards", 'F'}, {"Vouchers", 'F'}, {"Transfers", 'F'},
    {"TenderAmount1", 'F'}, {"TenderAmount2", 'F'}, {"TenderAmount3", 'F'}, {"TenderAmount4", 'F'},
    {"Tendered", 'F'}, {"TenderChange", 'F'}, {"RoundingDown", 'F'}, {"RoundingUP", 'F'},
    {"UField1", 'C', 50}, {"UField2", 'C', 50}, {"UField3", 'C', 255}, {"UField4", 'C', 50},
    {"UnAllocated", 'C', 1}, {"ReturnInvoice", 'C', 15}, {"Paid", 'F'}, {"Balance", 'F'}, {"RefInv", 'C', 15},
    {"DeliveryAddress1", 'C', 50}, {"DeliveryAddress2", 'C', 50}, {"DeliveryAddress3", 'C', 50},
    {"DeliveryAddress4", 'C', 50},
    {"DCURR", 'F'}, {"D030", 'F'}, {"D060", 'F'}, {"D090", 'F'}, {"D120", 'F'}, {"D150", 'F'}, {"D180", 'F'},
    {"DOver", 'F'}, {"Weight", 'F'}, {"Cases", 'F'}, {"Pallets", 'F'},
    {"RePrint", 'C', 1}, {"Message", 'C', 2048}, {"DTODate", 'C', 10}, {"DTOTime", 'C', 8}, {"DTOUser", 'C', 10},
    {"ScanDate", 'C', 10}, {"ScanTime", 'C', 8}, {"DOCType", 'C', 1}, {"RPrt", 'C', 1}, {"DocBarCode", 'C', 25},
    {"DEBBalance", 'F'}, {"DOCBalance", 'F'}, {"DOCPaid", 'F'}, {"LicenseNo", 'C', 20},
    {"LicenseExpDate", 'C', 20}, {"PrintPrices", 'C', 1}, {"ExportDoc", 'C', 1},
    {"ImageSmall", 'P'}, {"ImageSign", 'P'}, {"Signature", 'C', 500}, {"BPNumber", 'C', 20}, {"RegNo", 'C', 20},
    {"PembaDiscExcl", 'F'}, {"PembaDiscIncl", 'F'}, {"VIPPointsEarned", 'F'}, {"VIPTotalPoints", 'F'},
    {"VIPLevel", 'C', 15}, {"Lumora", 'C', 255}, {"AllocatedBal", 'F'},
};
// A column lost or doubled in an edit stops the build here; one added on purpose needs a new
// count.
static_assert(std::size(k_invHdr) == 114);

const TWorkColumn k_invDet[] = {
    {"DocNo", 'C', 40}, {"LineNo", 'I'}, {"StockCode", 'C', 25}, {"LinkCode", 'C', 25}, {"PrintCode", 'C', 25},
    {"Description1", 'C', 150}, {"Description2", 'C', 150},
    {"Quantity", 'F'}, {"QtyBalance", 'F'}, {"QtyInvoice", 'F'}, {"QtyReturned", 'F'}, {"Price", 'F'},
    {"PriceExcl", 'F'}, {"PriceIncl", 'F'}, {"DiscountType", 'C', 1}, {"DiscountValue", 'F'},
    {"DiscountExcl", 'F'}, {"DiscountIncl", 'F'}, {"NettPriceExcl", 'F'}, {"NettPriceIncl", 'F'},
    {"LineDiscount", 'F'}, {"LineVAT", 'F'}, {"LineTotal", 'F'}, {"LineTotalExcl", 'F'}, {"LineTotalIncl", 'F'},
    {"LinkQty", 'F'}, {"VATRate", 'F'},
    {"WH", 'C', 5}, {"Salesrep", 'C', 10}, {"SalesrepName", 'C', 50}, {"Units", 'I'}, {"Weight", 'F'},
    {"Text1", 'C', 50}, {"Text2", 'C', 50}, {"Promotion", 'C', 1},
    {"Category0", 'C', 10}, {"Category1", 'C', 10}, {"Category2", 'C', 10}, {"Category3", 'C', 10},
    {"Category4", 'C', 10}, {"PackSize", 'C', 10},
    {"Cases", 'F'}, {"Palettes", 'F'}, {"Onhand", 'F'}, {"TileItem", 'C', 1}, {"SQMBox", 'F'}, {"NoOfBox", 'I'},
    {"Descriptions", 'X'}, {"SerialCount", 'I'},
    {"Barcode", 'C', 25}, {"StockType", 'C', 1}, {"BinLocation", 'C', 20}, {"SuppCode", 'C', 50},
    {"Picker", 'C', 10}, {"PickerName", 'C', 50}, {"FabricItem", 'C', 1}, {"SizeItem", 'C', 1},
    {"SizeCode", 'C', 20}, {"ImageLine", 'P'}, {"SerialTrack", 'C', 40},
    {"SuggSellExcl", 'F'}, {"SuggSellIncl", 'F'}, {"SalesOrder", 'F'}, {"PembaDiscExcl", 'F'},
    {"PembaDiscIncl", 'F'}, {"BasePriceExcl", 'F'}, {"BasePriceIncl", 'F'}, {"LineNotes", 'X'},
    {"KitStockCode", 'C', 25}, {"KitLinkCode", 'C', 25}, {"KITDescription1", 'C', 150}, {"KITQty", 'F'},
    {"KITQuantity", 'F'}, {"KitPrintPrice", 'C', 1}, {"KitPriceExcl", 'F'}, {"KitPriceIncl", 'F'},
};
static_assert(std::size(k_invDet) == 76);

// Has the same columns as k_serialSheet, but SerialNo is a C column of 50 here, so a longer text
// is cut.
const TWorkColumn k_invSer[] = {
    {"DocNo", 'C', 40}, {"LineNo", 'I'}, {"StockCode", 'C', 25}, {"LinkCode", 'C', 25}, {"PrintCode", 'C', 25},
    {"Description1", 'C', 150}, {"Description2", 'C', 150}, {"SerialNo", 'C', 50}, {"TranDate", 'C', 10},
    {"Account", 'C', 50}, {"Name", 'C', 100},
};

// SerialNo is of type X here, which has no cutting width, so its text is kept whole.
const TWorkColumn k_serialSheet[] = {
    {"DocNo", 'C', 40}, {"LineNo", 'I'}, {"StockCode", 'C', 25}, {"LinkCode", 'C', 25}, {"PrintCode", 'C', 25},
    {"Description1", 'C', 150}, {"Description2", 'C', 150}, {"SerialNo", 'X'}, {"TranDate", 'C', 10},
    {"Account", 'C', 50}, {"Name", 'C', 100},
};

// These columns also stand in k_invDet with the same types and widths. Change both lists together,
// or a text that fits one table may be cut in the other.
const TWorkColumn k_invKit[] = {
    {"DocNo", 'C', 40}, {"LineNo", 'I'}, {"PrintCode", 'C', 25}, {"KitStockCode", 'C', 25},
    {"KitLinkCode", 'C', 25}, {"KITDescription1", 'C', 150}, {"KITQty", 'F'}, {"Quantity", 'F'},
    {"KitPrintPrice", 'C', 1}, {"KitPriceExcl", 'F'}, {"KitPriceIncl", 'F'},
};

// The same name can have another width elsewhere: TillNo is 40 here, 5 in k_invHdr and 10 in
// k_cageLines. Widths must therefore be looked up in the row's own list.
const TWorkColumn k_vouchers[] = {
    {"VoucherBranch", 'C', 10}, {"VoucherNo", 'C', 20}, {"VoucherType", 'C', 5}, {"DateCreated", 'C', 10},
    {"VoucherExpDate", 'C', 10}, {"Amount", 'F'}, {"Account", 'C', 10}, {"Name", 'C', 50},
    {"Address1", 'C', 50}, {"Address2", 'C', 50}, {"Address3", 'C', 50}, {"Address4", 'C', 50},
    {"Phone", 'C', 20}, {"IDNo", 'C', 20}, {"ReferenceNo", 'C', 30}, {"Description", 'C', 50},
    {"TillNo", 'C', 40}, {"ImageSmall", 'P'},
};
static_assert(std::size(k_vouchers) == 18);

const TWorkColumn k_cageLines[] = {
    {"CageName", 'C', 50}, {"Account", 'C', 20}, {"Name", 'C', 100}, {"TillNo", 'C', 10}, {"DocNo", 'C', 40},
    {"TxTp", 'C', 10}, {"TranDate", 'C', 10}, {"TranTime", 'C', 10}, {"StockCode", 'C', 25},
    {"LinkCode", 'C', 25}, {"PrintCode", 'C', 25}, {"Description1", 'C', 150}, {"Description2", 'C', 150},
    {"Quantity", 'F'}, {"Price", 'F'}, {"PriceExcl", 'F'}, {"PriceIncl", 'F'}, {"LineVAT", 'F'},
    {"LineTotal", 'F'}, {"LineTotalExcl", 'F'}, {"LineTotalIncl", 'F'},
};
static_assert(std::size(k_cageLines) == 21);

// The first match wins and case is ignored, so "kitqty" finds KITQty and a list must not hold two
// names that differ only in case. The pointer leads into the caller's list and lives no longer
// than that.
const TWorkColumn* findColumn(std::span<const TWorkColumn> columns, const QString& name)
{
    for (const TWorkColumn& c : columns)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace

// This and the functions below return views of static arrays: nothing is copied, and the views
// stay valid while the program runs.
std::span<const TWorkColumn> prt_InvHdrColumns() { return k_invHdr; }
std::span<const TWorkColumn> prt_InvDetColumns() { return k_invDet; }
std::span<const TWorkColumn> prt_InvSerColumns() { return k_invSer; }
std::span<const TWorkColumn> prt_SerialSheetColumns() { return k_serialSheet; }
std::span<const TWorkColumn> prt_InvKitColumns() { return k_invKit; }
std::span<const TWorkColumn> prt_VoucherColumns() { return k_vouchers; }
std::span<const TWorkColumn> prt_CageLineColumns() { return k_cageLines; }

bool prt_CreateWorkTable(const QString& name, std::span<const TWorkColumn> columns)
{
    // stt_AddColumn is not told which table it serves, so start, columns and execute must follow
    // each other without another table being described in between.
    stt_CreateTable_Start(name);
    for (const TWorkColumn& c : columns)
        stt_AddColumn(QString::fromLatin1(c.name), QString(QLatin1Char(c.type)), c.width);
    return stt_CreateTable_Execute();
}

int prt_WorkColumnWidth(std::span<const TWorkColumn> columns, const QString& column)
{
    const TWorkColumn* c = findColumn(columns, column);
    // 0 means that no cutting applies, which covers an unknown column as well as one of another
    // type.
    return c && c->type == 'C' ? c->width : 0;
}

// ---------------------------------------------------------------- rows

void TWorkRow::set(const QString& column, const QVariant& value)
{
    // Setting a column again replaces its value, even under another spelling, so a row never holds
    // two cells for one column.
    for (TCell& c : m_cells)
        if (c.column.compare(column, Qt::CaseInsensitive) == 0) {
            c.value = value;
            return;
        }
    m_cells.append({column, value});
}

void TWorkRow::Text(const QString& column, const QString& value)
{
    // Status in k_invHdr has width 1, so "Open" would be stored as "O". With width 0 the text goes
    // in whole, and a misspelt column is not reported here.
    const int width = prt_WorkColumnWidth(m_columns, column);
    set(column, width > 0 ? value.left(width) : value);
}

// The double is kept as a double in the QVariant, because Statement picks the text format by the
// stored type.
void TWorkRow::Float(const QString& column, double value) { set(column, value); }
void TWorkRow::Integer(const QString& column, int value) { set(column, value); }
// A null array becomes SQL NULL, while an empty array that is not null is written as an empty
// value.
void TWorkRow::Bytes(const QString& column, const QByteArray& value)
{
    set(column, value.isNull() ? QVariant() : QVariant(value));
}
// Not the same as leaving the column unset: this writes NULL, while an unset column is left out of
// the INSERT and takes the table's default.
void TWorkRow::Null(const QString& column) { set(column, QVariant()); }

// Statement needs this beside Value, which returns an invalid QVariant both for a missing cell and
// for one set to NULL.
bool TWorkRow::Has(const QString& column) const
{
    for (const TCell& c : m_cells)
        if (c.column.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant TWorkRow::Value(const QString& column) const
{
    for (const TCell& c : m_cells)
        if (c.column.compare(column, Qt::CaseInsensitive) == 0)
            return c.value;
    return {};
}

// Builds the INSERT and fills params to match its placeholders. With DocNo "A1", LineNo 3 and
// StockCode set to NULL, the values are $1, $2, NULL and params holds "A1" and "3".
QString TWorkRow::Statement(QStringList& params) const
{
    // The placeholder numbers come from the size of this list, so entries left by the caller would
    // shift them.
    params.clear();
    TInsertSQL s(m_table);
    // Goes through the column list, not the cells, so the order is that of the table. A cell whose
    // name is not in the list is passed over.
    for (const TWorkColumn& col : m_columns) {
        const QString name = QString::fromLatin1(col.name);
        if (!Has(name))
            continue;
        const QVariant v = Value(name);
        // NULL is written into the statement and takes no parameter, so the numbering of the
        // others has no gap.
        if (!v.isValid()) {
            s.Add(name, QStringLiteral("NULL"));
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::QByteArray:
            // This is PostgreSQL's hex form for bytea: the bytes 0A FF become \x0aff.
            params << "\\x" + QString::fromLatin1(v.toByteArray().toHex());
            break;
        case QMetaType::Double:
            // Seventeen significant digits bring a double back exactly; fewer could change its
            // last bits.
            params << QString::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::Int:
            params << QString::number(v.toInt());
            break;
        default:
            // Strings end up here. A null QString still makes a valid QVariant, so Text never
            // leads to the NULL branch above.
            params << v.toString();
            break;
        }
        // The value has already been appended, so the size is its number counted from 1, as
        // PostgreSQL expects.
        s.Add(name, QStringLiteral("$%1").arg(params.size()));
    }
    return s.Text();
}

void TWorkRow::Insert() const
{
    TQuery& q = qData->vUpdSQL;
    q.Close();
    QStringList params;
    // Statement fills params while it builds the text, so it must run before params is handed to
    // the query.
    q.SQL = QStringList{Statement(params)};
    q.Params = params;
    // vUpdSQL is shared, so its parameters are cleared after a failure as well as after success;
    // otherwise the next statement run through it would inherit them. The error itself goes on to
    // the caller.
    try {
        q.ExecSQL();
    } catch (...) {
        q.Params.clear();
        throw;
    }
    q.Params.clear();
}
