#pragma once
// The till slip SLIP1: the full till slip of a sales document. A reader
// gathers everything the slip shows (the document's header and line data
// sets, look-ups, parameters, logo, clock) into TSlip1 before the first
// byte; the layout turns that into bytes and reads no database; one job
// then carries the whole slip to the printer.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class TQuery;

struct TSlip1KitRow {
    QString Description1;
    double KitQty = 0;
    double KitPriceIncl = 0;
    QString KitPrintPrice;
};

struct TSlip1Line {
    QString PromotionType, StockCode, LinkCode, StockType, Description1, DiscountType, PackSize, Barcode,
        FreeLineInd, Promotion, PromotionCode, Status, Text1, Text2;
    double Quantity = 0, Price = 0, DiscountValue = 0, LineDiscount = 0, LineTotalIncl = 0, BasePrice = 0,
           Weight = 0, MANQty = 0, MANPrice = 0, MANDiscount = 0, MANTotal = 0, MANVAT = 0, SplitPriceExcl = 0,
           SplitPriceIncl = 0;
    int NoOfBox = 0, SplitUnits = 0;
    // From the stock masters of the shared-stock branch.
    QString KitPrint = QStringLiteral("1");
    QString SerialFlag;
    QStringList Serials;          // sold under this document
    QList<TSlip1KitRow> Kit;      // read when the line is a printed kit
    // Read for the layouts that print them.
    QString Units, Salesrep, SizeItem, SizeCode;
    double VATRate = 0, PriceExcl = 0, PriceIncl = 0, LineVAT = 0, LineTotalExcl = 0;
    int QtyDecimal = 0;
    QString RepName;              // of the line's Salesrep, when asked
    QString TileSize;             // of a tile line
};

struct TSlip1Header {
    QString Branch, Account, Name, DocNo, TranDate, TranTime, TillNo, TxTp, Salesrep, Supervisor, Reference,
        VATNumber, BaseType, BaseRef, LicenseNo, LicenseExpDate, UField3, UField4, Notes, DeliveryAddress1,
        DeliveryAddress2, DeliveryAddress3, DeliveryAddress4, Status;
    // The customer's own address and cellphone, for the layouts that print them.
    QString Address1, Address2, Address3, Address4, CellPhone;
    int LoyaltyPnts = 0;
    double TotalExcl = 0, TotalVAT = 0, TotalIncl = 0, RoundingUp = 0, RoundingDown = 0, Tendered = 0,
           TenderChange = 0, Cash = 0, Cheques = 0, CreditCards = 0, Vouchers = 0, Transfers = 0, Wallets = 0,
           TenderAmount1 = 0, TenderAmount2 = 0, TenderAmount3 = 0, TenderAmount4 = 0, MANTotal = 0, MANVAT = 0,
           FinalTotal = 0, TotalLineDisc = 0;
};

// A payment row of the document (PayCode "CY": cash in a currency; "RV":
// the fiscal device's record of the sale).
struct TSlipPayment {
    QString PayCode, CCYCode, VoucherType, Signature, BPNumber;
    double CCYAmount = 0, CCYChange = 0;
};

struct TSlip1 {
    TSlip1Header Header;
    QList<TSlip1Line> Lines;
    // Slip titles and session values.
    QString SlipSource, SlipName, SlipCOName, SlipAddress1, SlipAddress2, SlipAddress3, SlipAddress4, SlipTel,
        SlipFax, SlipEMail, CORegNo, COVatNo, CCYSymbol, DefAccount;
    // Parameters: USER 123, TIL 15, CO 2, CO 73, CO 93, VIP 1, VIP 5, VIP 6.
    QString PrintLogo, NoRepLine, Charity, Loyalty, Rewards, VIPName, VIPEarned, VIPLost;
    // VIP 17 (points told as "P" an amount, "L" points), VIP 21, 22, 23
    // (member part, non-member part, balance and level), TIL 68 (document
    // barcode), TIL 79 (savings message).
    QString VIPPointsRule, VIPMemberPart, VIPNonMemberPart, VIPShowBalance, PrintBarcode, PrintSavings;
    // Look-ups.
    QString RepName, CashierName, DayName, TxDesc;
    bool LogoFound = false;
    QImage Logo;
    QString MemberFlag, MemberNo, PointsMessage, MemberLevel;
    int PointsBalance = 0;
    QString RewardsBalance, RewardsMessage1, RewardsMessage2;
    // Payments and currencies, for the layouts that print them: the home
    // currency's code and name, the foreign currencies' codes and names
    // (from the currency master; empty when it has none), the fiscal
    // device switch of this workstation.
    QList<TSlipPayment> Payments;
    QString CCYCode, CCYName, RevmaxActive;
    QString ForeignCCY[5], ForeignCCYName[5];
    // The company's name (the exit-door pass); the bulk pickup number of
    // the document (SLIP6); the account's current balance, this document
    // already posted (SLIP8).
    QString COName, PickupNo;
    double AccountBalance = 0;
    // This copy.
    int RePrintMark = 0;
    // A cash sale or return printed by the till itself opens the cash
    // drawer; a print of the back office never does.
    bool OpenDrawer = false;
    QString MessageText;
    QString PrintDate, PrintTime;
};

// Entry of the form code "SLIP1": reads the document from the company
// module's vQuery1 (header) and vQuery2 (lines), prints one copy on
// xDefaultPrinter. A failure while reading or sending prints nothing and is
// shown once ("Slip printer <name> : <reason>" for the printer); false then.
bool sps1_PrintSlip();

// The reader: raises EQorError when the slip cannot be made (a look-up that
// raises, a member number that is not a whole number). Look-ups of the
// stock masters that fail are shown and leave their defaults.
// What the reader looks up per line beyond the data sets, and the names
// its error reports carry.
struct TSlipReadOptions {
    enum TKits { NoKits, KitsOfPrintedKits, KitsUnlessKitPrintN };
    QString Unit = QStringLiteral("SysPrtSlip01");
    QString Prefix = QStringLiteral("sps1");   // of the routine names
    bool Serials = true;
    // KitsOfPrintedKits: KitPrint from the stock master, the kit rows of a
    // kit whose KitPrint is "2". KitsUnlessKitPrintN: KitPrint as the line
    // data set has it, the kit rows of a kit whose KitPrint is not "N".
    TKits Kits = KitsOfPrintedKits;
    QString KitRoutine = QStringLiteral("ss_Slip1_PrintKits");
    bool LineReps = false;                     // RepName of each line under TIL 15
    bool Payments = false;                     // the payments data set (vQuery3) and currencies
    bool CashierOfDocumentBranch = false;      // the cashier of the document's branch, not the log-in one
};
TSlip1 sps1_Read(const TQuery& header, TQuery& lines, const TSlipReadOptions& options = {});
// The layout: the slip's bytes.
QByteArray sps1_Layout(const TSlip1& slip);

// Pieces with rules of their own.
// "VIP-MemberNo-<member>-CardNo-<card>": the member flag "Y" and number;
// empty flag when the text is no member code.
void sps1_SplitMemberCode(const QString& code, QString& flag, QString& memberNo);
// The points message: the default text, or the template with "&&" replaced.
QString sps1_PointsMessage(bool member, int points, const QString& earnedTemplate, const QString& lostTemplate);
// The 12-digit document barcode text: "60" and the document number's first
// 10 characters, "0"-padded on the left.
QString sps1_BarcodeText(const QString& docNo);
