-- Demo rows of a company database: one company, one branch, one user group
-- and a user who may log in to the point-of-sale module.
INSERT INTO SYSCompany (CO, COName, COBusAddress1, COBusAddress2, COBusAddress3, COPhone, COEmail, CORegNo, COVATNo,
                        ShortName)
VALUES ('01', 'Corvane Demo Trading', '12 Market Street', 'Central', 'Demo City', '011 555 0100',
        'info@demo.invalid', '2020/000001/07', '4000000001', 'Demo Trading');

INSERT INTO SYSBranch (CO, Branch, BRName, ShortName, BRBusAddress1, BRBusAddress2, BRTel, BREmail, TradingBranch,
                       BranchCategory, BranchType, Online, Loyalty)
VALUES ('01', '01', 'Main Branch', 'Main', '12 Market Street', 'Central', '011 555 0101', 'main@demo.invalid', 'Y',
        'H', 'R', 'Y', 'N');

INSERT INTO SYSBRShare (CO, Branch, SHSTK, SHCRD, SHDEB, SHGLG, SHPUR, SHVIP)
VALUES ('01', '01', '01', '01', '01', '01', '01', '01');

INSERT INTO SYSUserGroup (CO, UserGroup, GroupDesc, GroupType, AllowCash, AllowCheques, AllowCreditCards,
                          AllowVouchers, AllowTransfers, AllowViewCost, AllowViewProfit)
VALUES ('01', 'ADM', 'Administrators', 'A', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y');

INSERT INTO SYSUser (UserCode, UserPswd, UserName, Status, DefCO, DefBranch, PswdDate, DefTillNo, UserGroup,
                     Supervisor, AllowViewCost, AllowViewProfit, AllowCash, AllowCheques, AllowCreditCards,
                     AllowVouchers, AllowTransfers)
VALUES ('DEMO', 'DEMO1', 'Demo Manager', 'A', '01', '01', to_char(current_date, 'YYYY/MM/DD'), '', 'ADM', 'Y', 'Y',
        'Y', 'Y', 'Y', 'Y', 'Y', 'Y');

INSERT INTO SYSUserComp (UserCode, CO, Branch, ModCode) VALUES ('DEMO', '01', '01', 'POS');

INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number)
SELECT '01', '01', 'POS', t, 'NUMBER', 0
  FROM unnest(ARRAY['POSCUP', 'POSPIK', 'POSVNO', 'POSVBN', 'POSCOM', 'POSASL']) AS t;
INSERT INTO SYSNumbers (CO, Branch, ModCode, TxTp, FieldCode, Number) VALUES ('01', '01', 'UTL', 'UTLGRD', 'NUMBER', 0);

-- Accounting periods by calendar month, last year to next year: months up to
-- this one open and active, later ones not yet opened.
INSERT INTO SYSAP (CO, AP, FromDate, ToDate, YearEnd, APActive, APOpen, GLYear)
SELECT '01',
       to_char(m, 'YYYYMM')::integer,
       to_char(m, 'YYYY/MM/DD'),
       to_char(m + interval '1 month' - interval '1 day', 'YYYY/MM/DD'),
       CASE WHEN extract(month FROM m) = 12 THEN 'Y' ELSE 'N' END,
       CASE WHEN m <= date_trunc('month', current_date) THEN 'Y' ELSE 'N' END,
       CASE WHEN m <= date_trunc('month', current_date) THEN 'Y' ELSE 'N' END,
       extract(year FROM m)::integer
  FROM generate_series(date_trunc('year', current_date) - interval '1 year',
                       date_trunc('year', current_date) + interval '1 year' + interval '11 months',
                       interval '1 month') AS m;

INSERT INTO SYSTax (SeqNo, TaxCode, TaxDesc, TaxRate, FromDate, ToDate)
VALUES (1, 'S', 'Standard rate', 15, '2018/04/01', ''), (2, 'Z', 'Zero rated', 0, '', ''), (3, 'E', 'Exempt', 0, '', '');

INSERT INTO SYSCurrencyMst (CCYCode, CCYName, CCYFactor, CCYSymbol, CCYNumCode)
VALUES ('ZAR', 'South African Rand', 'M', 'R', 710), ('USD', 'US Dollar', 'M', '$', 840);

INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue) VALUES
    ('01', '', '', '', 32, 'ZAR'), ('01', '', '', '', 29, 'Rand'), ('01', '', '', '', 80, 'USD');

-- The administrators' group may use every right of the point-of-sale and
-- cash-office modules.
INSERT INTO SYSGrpAccess (CO, UserGroup, ModCode, AccessNo, AccessName, Options)
SELECT '01', 'ADM', m, n, '', 'Y'
  FROM unnest(ARRAY['POS', 'COF']) AS m, generate_series(1, 45) AS n;
INSERT INTO SYSGrpAccess (CO, UserGroup, ModCode, AccessNo, AccessName, Options)
VALUES ('01', 'ADM', 'POS', 46, '', 'Y');
-- and the administration screens' side effects
INSERT INTO SYSGrpAccess (CO, UserGroup, ModCode, AccessNo, AccessName, Options)
SELECT '01', 'ADM', 'POS', n, '', 'Y' FROM generate_series(47, 50) AS n;

INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo, Name, VisUser) VALUES ('01', '01', 'C01', 'Cash Office 1', 'DEMO');
INSERT INTO SYSDBConfig (DBVersion) VALUES ('14.47.41');

-- Debtors, with one sale on account and one payment allocated to it, so that
-- the debtor look-ups and the document view have something to show.
INSERT INTO SYSSalesReps (CO, Branch, RepCode, RepName) VALUES ('01', '01', 'R01', 'Sipho Dlamini'), ('01', '01', 'R02', 'Anna Botha');
INSERT INTO SYSGrpAccess (CO, UserGroup, ModCode, AccessNo, AccessName, Options)
VALUES ('01', 'ADM', 'DEB', 90, 'Update Static Details', 'Y');
INSERT INTO DEBMaster (CO, Branch, Account, Name, TradeName, LegalName, Status, DefBranch, Telephone, CellPhone,
                       Contact, CreditLimit, TermFromValue, TermFromType, CRMAccNo, VATIndicator, BusAddress1, BusAddress2)
VALUES ('01', '01', 'ANV001', 'Anvil Hardware', 'Anvil Hardware', 'Anvil Hardware (Pty) Ltd', 'O', '01', '011 555 0101',
        '082 555 0101', 'Thabo Nkosi', 25000, 30, 'S', 'CRM1001', 'I', '14 Forge Road', 'Industria'),
       ('01', '01', 'BOL001', 'Bolt Builders', 'Bolt Builders', 'Bolt Builders CC', 'O', '01', '011 555 0202',
        '083 555 0202', 'Marie du Plessis', 10000, 30, 'D', 'CRM1002', 'I', '3 Quarry Street', 'Demo City'),
       ('01', '01', 'CAS001', 'Cash Sales', 'Cash Sales', 'Cash Sales', 'O', '01', '', '', '', 0, 0, 'D', '', 'I', '', ''),
       ('01', '01', 'OLD001', 'Closed Account', 'Closed Account', 'Closed Account', 'X', '01', '', '', '', 0, 0, 'D', '',
        'I', '', '');
INSERT INTO CRDMaster (CO, Branch, Account, Name, Telephone, Contact, Status, Trade, VATNumber, GRVVATInd)
VALUES ('01', '01', 'CEM001', 'Cement Supplies', '011 555 0300', 'Piet Venter', 'O', 'Y', '4100000300', 'I'),
       ('01', '01', 'TIM001', 'Timber Traders', '011 555 0400', 'Lerato Mokoena', 'O', 'Y', '4100000400', 'I');

INSERT INTO DOCHeader (CO, Branch, TxTp, TillNo, DocNo, Account, TranDate, TranTime, Name, Address1, Address2,
                       Contact, Telephone, SalesRep, Reference, VATIndicator, TotalVAT, TotalExcl, TotalIncl,
                       TotalTaxable, TotalCostExcl, TotalCostIncl, Profit, AP, PaymentDate, Details, Paid, Balance,
                       Status, DTODate, DTOTime, DTOUser, DTOMacID, ServerDate, SourceBranch)
VALUES ('01', '01', 'DEBI', '01', 'INV000101', 'ANV001', to_char(current_date - 5, 'YYYY/MM/DD'), '10:15:00',
        'Anvil Hardware', '14 Forge Road', 'Industria', 'Thabo Nkosi', '011 555 0101', 'R01', 'PO 4471', 'I',
        150, 1000, 1150, 1000, 700, 805, 300, to_char(current_date - 5, 'YYYYMM')::integer,
        to_char(current_date + 25, 'YYYY/MM/DD'), 'Cement and sand', 500, 650, 'O',
        to_char(current_date - 5, 'YYYY/MM/DD'), '10:15:00', 'DEMO', 'DEMO-PC', to_char(current_date - 5, 'YYYY/MM/DD'),
        '01'),
       ('01', '01', 'DEBP', '01', 'PAY000051', 'ANV001', to_char(current_date - 2, 'YYYY/MM/DD'), '14:40:00',
        'Anvil Hardware', '14 Forge Road', 'Industria', 'Thabo Nkosi', '011 555 0101', 'R01', 'EFT 88213', 'N',
        0, 500, 500, 0, 0, 0, 0, to_char(current_date - 2, 'YYYYMM')::integer, '', 'Part payment', 500, 0, 'O',
        to_char(current_date - 2, 'YYYY/MM/DD'), '14:40:00', 'DEMO', 'DEMO-PC', to_char(current_date - 2, 'YYYY/MM/DD'),
        '01');
INSERT INTO DOCDetails (CO, Branch, TxTp, DocNo, Account, LineNo, StockType, StockCode, Description1, Quantity,
                        PriceExcl, PriceIncl, LineTotalExcl, LineTotalIncl, LineVAT, CostExcl, TotalCostExcl, Profit,
                        SalesRep)
VALUES ('01', '01', 'DEBI', 'INV000101', 'ANV001', 1, 'H', '', 'Building materials', 0, 0, 0, 0, 0, 0, 0, 0, 0, 'R01'),
       ('01', '01', 'DEBI', 'INV000101', 'ANV001', 2, 'S', 'CEM50', 'Cement 50kg', 10, 80, 92, 800, 920, 120, 55, 550,
        250, 'R01'),
       ('01', '01', 'DEBI', 'INV000101', 'ANV001', 3, 'S', 'SAND1', 'Building sand (cube)', 2, 100, 115, 200, 230, 30, 75,
        150, 50, 'R01');
INSERT INTO DOCDetails (CO, Branch, TxTp, DocNo, Account, LineNo, StockType, BaseType, BaseRef, Description1,
                        BaseDocAmnt, BasePayAmnt, BasePayDisc, BaseDocBal, Text1)
VALUES ('01', '01', 'DEBP', 'PAY000051', 'ANV001', 1, 'A', 'DEBI', 'INV000101', 'Invoice INV000101', 1150, 500, 0, 650,
        to_char(current_date - 5, 'YYYY/MM/DD'));
INSERT INTO DEBTxan (CO, Branch, Account, TxTp, DocNo, Reference, TranDate, AP, Amount, Balance, PaidAmount, DrCr)
VALUES ('01', '01', 'ANV001', 'DEBI', 'INV000101', 'PO 4471', to_char(current_date - 5, 'YYYY/MM/DD'),
        to_char(current_date - 5, 'YYYYMM')::integer, 1150, 650, 500, 'D'),
       ('01', '01', 'ANV001', 'DEBP', 'PAY000051', 'EFT 88213', to_char(current_date - 2, 'YYYY/MM/DD'),
        to_char(current_date - 2, 'YYYYMM')::integer, 500, 0, 500, 'C');
INSERT INTO DEBTxanDetail (CO, Branch, Account, TxTp, DocNo, LineNo, SourceTxTp, SourceDocNo, Amount)
VALUES ('01', '01', 'ANV001', 'DEBP', 'PAY000051', 1, 'DEBI', 'INV000101', 500);
INSERT INTO DEBBalance (CO, Branch, Account, AP, DCurr)
VALUES ('01', '01', 'ANV001', to_char(current_date, 'YYYYMM')::integer, 650);

-- Tills, cashiers and the cash office's till, so that the till and
-- cash-office screens have something to show.
UPDATE POSCOFTillMst SET Status = 'O' WHERE CO = '01' AND Branch = '01' AND COFTillNo = 'C01';
INSERT INTO POSCashiers (CO, Branch, EmplNo, Name, Status, DefUserGroup, IDNumber) VALUES
    ('01', '01', 'E001', 'Thandi Mokoena', 'A', 'ADM', ''),
    ('01', '01', 'E002', 'Pieter van Wyk', 'A', 'ADM', ''),
    ('01', '01', 'E003', 'Ayesha Patel', 'H', 'ADM', '');
INSERT INTO POSTillMaster (CO, Branch, TillNo, CashupNo, CashierID, Name, DefaultName, Status, DocPrefix,
                           OpenFloat, CloseFloat, DefaultFloat, Cash, CreditCards, AdminTill, SysLock, ReliefTill,
                           ReturnTill, ReturnVouchers, TellerTill, ExpressTill, ParkSalesOnly, OffLineTill,
                           COFTillNo, CashDevice, UnlockKey) VALUES
    ('01', '01', 'T01', 1, 'E001', 'Thandi Mokoena - E001', 'TILL 1', 'O', 'A', 500, 0, 500, 5511, 920.25,
     'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'C01', 'N', ''),
    ('01', '01', 'T02', 0, '', 'TILL 2', 'TILL 2', 'C', 'B', 500, 0, 500, 0, 0,
     'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'C01', 'N', ''),
    ('01', '01', 'T03', 0, '', 'BACK OFFICE', 'BACK OFFICE', 'O', 'C', 0, 0, 0, 0, 0,
     'Y', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'C01', '', '');
UPDATE SYSNumbers SET Number = 1 WHERE CO = '01' AND Branch = '01' AND ModCode = 'POS' AND TxTp = 'POSCUP';

-- Till master: earlier cash-ups of the tills and their audit trail, so that
-- the till history, the audit trail and the open-till screen show a past.
INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashupNo, Name, OpenFloat, CloseFloat, Cash,
                            CreditCards, CashCount, CreditCardsCount, Pickups, Payouts, OverUnder, VoidCount,
                            ReturnTill, ReliefTill, AdminTill, COFTillNo, DTODate, DTOTime, DTOUser, DTOMacID) VALUES
    ('01', '01', 'T01', '2024/05/14', 0, 'Pieter van Wyk - E002', 500, 500, 2210.4, 1310, 2208.4, 1310, 1500, 0,
     -2, 1, 'N', 'N', 'N', 'C01', '2024/05/14', '18:05:12', 'DEMO', 'BACKOFFICE-1'),
    ('01', '01', 'T01', '2024/05/15', 0, 'Thandi Mokoena - E001', 500, 500, 1980, 845.5, 1980, 845.5, 1200, 35,
     0, 0, 'N', 'N', 'N', 'C01', '2024/05/15', '18:11:40', 'DEMO', 'BACKOFFICE-1'),
    ('01', '01', 'T02', '2024/05/15', 0, 'Pieter van Wyk - E002', 500, 500, 1405.75, 620, 1410.75, 620, 900, 0,
     5, 2, 'N', 'N', 'N', 'C01', '2024/05/15', '18:20:03', 'DEMO', 'BACKOFFICE-1');
INSERT INTO POSTillAudit (CO, Branch, TillNo, FunctionCode, Details, UnlockKey, DTODate, DTOTime, DTOUser, DTOMacID)
VALUES
    ('01', '01', 'T01', 'C', 'EOD Close Tills', '', '2024/05/15', '18:11:40', 'DEMO', 'BACKOFFICE-1'),
    ('01', '01', 'T02', 'C', 'EOD Close Tills', '', '2024/05/15', '18:20:03', 'DEMO', 'BACKOFFICE-1'),
    ('01', '01', 'T01', 'O', 'Opening Till & CashUpNo : 1', '', '2024/05/16', '07:45:10', 'DEMO', 'BACKOFFICE-1'),
    ('01', '01', 'T01', 'N', 'Cashier : E001 - Thandi Mokoena - E001', '', '2024/05/16', '07:45:10', 'DEMO',
     'BACKOFFICE-1');

-- Document printing: cash sales and returns print on the till slip SLIP1,
-- account sales and returns on the report form INVA4 (its template is kept
-- with the other report templates).
INSERT INTO SYSForms (FormCode, FormName, FormType, ReportName, DefaultPrinter, DirectPrint) VALUES
    ('SLIP1', 'Till slip', 'S', '', '', 'N'),
    ('INVA4', 'Account sale invoice (A4)', 'R', 'INVA4', '', 'N');
INSERT INTO SYSDefForms (CO, Branch, TxTp, FormCode, FormName, PrtCopies) VALUES
    ('01', '', 'POSCSH', 'SLIP1', 'Till slip', 1),
    ('01', '', 'POSCSR', 'SLIP1', 'Till slip', 1),
    ('01', '', 'POSASL', 'INVA4', 'Account sale invoice (A4)', 1),
    ('01', '', 'POSART', 'INVA4', 'Account sale invoice (A4)', 1);

-- Cheque register: two cheques waiting for the bank, one on hold, one deposited.
INSERT INTO POSCheqMst (CO, Branch, TranDate, Account, Name, CheqDate, CheqNo, CheqAccNo, CheqName, CheqBank, Phone,
                        IDNo, Amount, Supervisor, DocTxTp, DocNo, TillNo, DepositDate, DepositSlipNo, Status,
                        RescheduleDate, Comment, PDCINDICATOR, DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', to_char(current_date, 'YYYY/MM/DD'), 'ANV001', 'Anvil Hardware', to_char(current_date, 'YYYY/MM/DD'),
        '000451', '62001234567', 'ANVIL HARDWARE PTY LTD', 'First Demo Bank', '011 555 0101', '', 4850.75, 'DEMO',
        'DEBPMT', 'PMT000102', '01', '', '', 'U', '', 'Payment on account', 'N',
        to_char(current_date, 'YYYY/MM/DD'), '09:40:00', 'DEMO', 'COF-PC'),
       ('01', '01', to_char(current_date - 1, 'YYYY/MM/DD'), 'BOL001', 'Bolt Builders', to_char(current_date - 1, 'YYYY/MM/DD'),
        '100872', '40778812', 'BOLT BUILDERS CC', 'Second Demo Bank', '011 555 0202', '', 1320.00, 'DEMO',
        'DEBPMT', 'PMT000098', '02', '', '', 'U', '', '', 'N',
        to_char(current_date - 1, 'YYYY/MM/DD'), '15:05:00', 'DEMO', 'COF-PC'),
       ('01', '01', to_char(current_date - 3, 'YYYY/MM/DD'), 'BOL001', 'Bolt Builders', to_char(current_date + 14, 'YYYY/MM/DD'),
        '100873', '40778812', 'BOLT BUILDERS CC', 'Second Demo Bank', '011 555 0202', '', 2500.00, 'DEMO',
        'DEBPMT', 'PMT000091', '02', '', '', 'H', '', 'Post-dated: bank after the 14th', 'Y',
        to_char(current_date - 3, 'YYYY/MM/DD'), '11:20:00', 'DEMO', 'COF-PC'),
       ('01', '01', to_char(current_date - 7, 'YYYY/MM/DD'), 'ANV001', 'Anvil Hardware', to_char(current_date - 7, 'YYYY/MM/DD'),
        '000448', '62001234567', 'ANVIL HARDWARE PTY LTD', 'First Demo Bank', '011 555 0101', '', 980.40, 'DEMO',
        'DEBPMT', 'PMT000077', '01', to_char(current_date - 6, 'YYYY/MM/DD'), 'DS-2211', 'P', '', '', 'N',
        to_char(current_date - 6, 'YYYY/MM/DD'), '10:00:00', 'DEMO', 'COF-PC');

-- Air-time categories sold at the tills.
INSERT INTO POSAirtimeMaster (CO, Branch, Manufacturer, CatCode, CatDescription, VATCode, DiscType, DiscValue)
VALUES ('01', '01', 'Vodacom', '101', 'Vodacom Prepaid Airtime', 'S', 'P', 3.5),
       ('01', '01', 'MTN', '201', 'MTN Prepaid Airtime', 'S', 'P', 3),
       ('01', '01', 'Cell-C', '301', 'Cell-C Data Bundles', 'S', 'V', 1);

-- Employee master: the branch's staff.
INSERT INTO EMPMaster (CO, Branch, EmplNo, EmplName, BirthDate, IDNo, Gender, Status, DateEmployed, DateResigned,
                       Telephone, CellPhone, Salary, DTODate, DTOTime, DTOUser, DTOMacID) VALUES
    ('01', '01', '1001', 'Thandi Mokoena', '1991/04/12', '9104120234081', 'F', 'A',
     '2019/03/01', '', '021 555 0101', '0821234567', 0, '2019/03/01', '08:00:00', 'DEMO', 'BACKOFFICE-1'),
    ('01', '01', '1002', 'Pieter van Wyk', '1985/09/23', '8509235012083', 'M', 'A', '2020/07/15', '', '',
     '0837654321', 0, '2020/07/15', '08:00:00', 'DEMO', 'BACKOFFICE-1'),
    ('01', '01', '1003', 'Ayesha Patel', '1996/02/29', '9602290345086', 'F', 'A', '2022/01/10', '', '',
     '0845551234', 0, '2022/01/10', '08:00:00', 'DEMO', 'BACKOFFICE-1'),
    ('01', '01', '1004', 'Sipho Dlamini', '1979/11/02', '7911025678087', 'M', 'R', '2015/05/04', '2024/08/31', '',
     '0729876543', 0, '2024/08/31', '16:30:00', 'DEMO', 'BACKOFFICE-1');

-- Supervisor keys: two floor supervisors, one holding today's key already.
INSERT INTO SYSUser (UserCode, UserPswd, UserName, Status, DefCO, DefBranch, PswdDate, DefTillNo, UserGroup,
                     Supervisor, UserID, SuperCardNo)
VALUES ('NOMSA', 'NOMSA1', 'Nomsa Khumalo', 'A', '01', '01', to_char(current_date, 'YYYY/MM/DD'), 'T01', 'ADM', 'Y',
        0, ''),
       ('JOHAN', 'JOHAN1', 'Johan Steyn', 'A', '01', '01', to_char(current_date, 'YYYY/MM/DD'), 'T02', 'ADM', 'Y',
        5127, '651272037242');
INSERT INTO SYSUserComp (UserCode, CO, Branch, ModCode) VALUES ('NOMSA', '01', '01', 'POS'), ('JOHAN', '01', '01', 'POS');

-- Balance-up board: till T01 was picked up today, left its float and was
-- counted, so the board shows it 2.00 short and ready to balance.
INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, CreditCards,
                            CashOfficeTill, COFTillNo, DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', 'T01', 1, to_char(current_date, 'YYYY/MM/DD'), '12:30:00', 1000, 920.25, 'C01', 'C01',
        to_char(current_date, 'YYYY/MM/DD'), '12:30:00', 'DEMO', 'COF-PC'),
       ('01', '01', 'T01', 1, to_char(current_date, 'YYYY/MM/DD'), '16:45:00', 500, 0, 'C01', 'C01',
        to_char(current_date, 'YYYY/MM/DD'), '16:45:00', 'DEMO', 'COF-PC');
UPDATE POSTillMaster SET PickUps = PickUps + 2420.25, CloseFloat = 500, CashCount = 338.5
 WHERE CO = '01' AND Branch = '01' AND TillNo = 'T01' AND CashupNo = 1;

-- Cash office till pickups: two pickups of till T01 today to the cash
-- office's till, two more dropped at the branch's cash-drop till CD1
-- (BRANCH parameter 17) waiting to be verified, and the back-office till T03
-- taking returns, with two vouchers of today waiting for the empties
-- verification.
INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue) VALUES ('01', '01', '', '', 17, 'CD1');
INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo, Name, VisUser, Status) VALUES ('01', '01', 'CD1', 'Cash Drop Safe', '', 'O');
INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, Wallets, PickupNotes,
                            PickupCoins, CashOfficeTill, COFTillNo, DTODate, DTOTime, DTOUser, DTOMacID) VALUES
    ('01', '01', 'T01', 1, to_char(current_date, 'YYYY/MM/DD'), '10:30:00', 500, 20, 450, 50, 'C01', 'C01',
     to_char(current_date, 'YYYY/MM/DD'), '10:30:00', 'DEMO', 'COF-PC'),
    ('01', '01', 'T01', 1, to_char(current_date, 'YYYY/MM/DD'), '12:00:00', 300, 0, 0, 0, 'C01', 'C01',
     to_char(current_date, 'YYYY/MM/DD'), '12:00:00', 'DEMO', 'COF-PC'),
    ('01', '01', 'T01', 1, to_char(current_date, 'YYYY/MM/DD'), '14:00:00', 250, 0, 0, 0, 'CD1', 'CD1',
     to_char(current_date, 'YYYY/MM/DD'), '14:00:00', 'DEMO', 'TILL-01'),
    ('01', '01', 'T01', 1, to_char(current_date, 'YYYY/MM/DD'), '15:00:00', 150, 0, 0, 0, 'CD1', 'CD1',
     to_char(current_date, 'YYYY/MM/DD'), '15:00:00', 'DEMO', 'TILL-01');
UPDATE POSTillMaster SET PickUps = PickUps + 1220 WHERE CO = '01' AND Branch = '01' AND TillNo = 'T01';
UPDATE POSCOFTillMst SET Cash = Cash + 800, Wallets = Wallets + 20 WHERE CO = '01' AND Branch = '01' AND COFTillNo = 'C01';
UPDATE POSCOFTillMst SET Cash = Cash + 400 WHERE CO = '01' AND Branch = '01' AND COFTillNo = 'CD1';
UPDATE POSTillMaster SET ReturnTill = 'Y' WHERE CO = '01' AND Branch = '01' AND TillNo = 'T03';
INSERT INTO POSVouchers (CO, VoucherBranch, VoucherNo, TillNo, DocTxTp, Status, Amount, DateCreated, Name) VALUES
    ('01', '01', 'RV0001', 'T03', 'POSCSR', 'U', 15.00, to_char(current_date, 'YYYY/MM/DD'), 'Bottle return'),
    ('01', '01', 'RV0002', 'T03', 'POSCSR', 'U', 22.50, to_char(current_date, 'YYYY/MM/DD'), 'Crate return');

-- Vouchers: the voucher types of the details screen and a filled voucher
-- master (gift, return, charity, coin exchange and empties vouchers in
-- every status, two of them issued at a second branch).
INSERT INTO SYSCodeMaster (CO, CodeType, Code, Description)
VALUES ('01', 'POSVCT', 'G', 'Gift Voucher'), ('01', 'POSVCT', 'R', 'Return Voucher'),
       ('01', 'POSVCT', 'T', 'Charity Voucher'), ('01', 'POSVCT', 'C', 'Cash Voucher'),
       ('01', 'POSVCT', 'E', 'Empties Voucher');

INSERT INTO POSVouchers (CO, VoucherBranch, VoucherNo, VoucherType, DateCreated, VoucherExpDate, Amount, VAT,
                         VoucherTxTp, Status, DocTxTp, DocNo, TillNo, Account, Name, Phone, Description, PaidDate,
                         PaidTillNo, PaidTxTp, PaidDocNo, Cashed, HandlingFee, DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', '8100001', 'G', to_char(current_date - 20, 'YYYY/MM/DD'), to_char(current_date + 10, 'YYYY/MM/DD'),
        250.00, 32.61, 'POSVNO', 'U', 'POSVNO', '', '01', 'CASH', 'Lindiwe Dube', '0825550101', 'Birthday gift',
        '', '', '', '', 'N', 0, to_char(current_date - 20, 'YYYY/MM/DD'), '09:12:00', 'DEMO', 'COF-PC'),
       ('01', '01', '8100002', 'R', to_char(current_date - 15, 'YYYY/MM/DD'), to_char(current_date + 15, 'YYYY/MM/DD'),
        89.99, 11.74, 'POSCSR', 'P', 'POSCSR', '5000011', '01', 'CASH', 'Pieter Botha', '', 'Wrong size returned',
        to_char(current_date - 2, 'YYYY/MM/DD'), '01', 'POSCSH', '3000104', 'Y', 0,
        to_char(current_date - 2, 'YYYY/MM/DD'), '14:40:00', 'DEMO', 'TILL01'),
       ('01', '01', '8100003', 'T', to_char(current_date - 9, 'YYYY/MM/DD'), to_char(current_date + 21, 'YYYY/MM/DD'),
        500.00, 65.22, 'POSVNO', 'H', 'POSVNO', '', '01', 'CASH', 'Hope Children''s Home', '', 'Charity drive',
        '', '', '', '', 'N', 0, to_char(current_date - 8, 'YYYY/MM/DD'), '10:05:00', 'DEMO', 'COF-PC'),
       ('01', '01', '8100004', 'C', to_char(current_date - 3, 'YYYY/MM/DD'), to_char(current_date + 27, 'YYYY/MM/DD'),
        183.50, 0, 'POSVNO', 'U', 'POSVNO', '', '01', 'CASH', 'Corner Cafe', '', 'Coins counted in',
        '', '', '', '', 'N', 6.50, to_char(current_date - 3, 'YYYY/MM/DD'), '08:31:00', 'DEMO', 'TILL01'),
       ('01', '01', '8100005', 'E', to_char(current_date - 1, 'YYYY/MM/DD'), to_char(current_date + 29, 'YYYY/MM/DD'),
        24.00, 0, 'POSVNO', 'S', 'POSVNO', '', '01', 'CASH', 'Empties returned', '', 'Crates and bottles',
        '', '', '', '', 'N', 0, to_char(current_date - 1, 'YYYY/MM/DD'), '16:20:00', 'DEMO', 'TILL01'),
       ('01', '02', '8200001', 'G', to_char(current_date - 30, 'YYYY/MM/DD'), to_char(current_date, 'YYYY/MM/DD'),
        100.00, 13.04, 'POSVNO', 'U', 'POSVNO', '', '01', 'CASH', 'Naledi Mokoena', '', 'Loyalty reward',
        '', '', '', '', 'N', 0, to_char(current_date - 30, 'YYYY/MM/DD'), '12:00:00', 'DEMO', 'BR2-PC'),
       ('01', '02', '8200002', 'R', to_char(current_date - 40, 'YYYY/MM/DD'), to_char(current_date - 10, 'YYYY/MM/DD'),
        45.50, 5.93, 'POSCSR', 'R', 'POSCSR', '5100002', '01', 'CASH', 'Return at branch 02', '', 'Reversed return',
        '', '', '', '', 'N', 0, to_char(current_date - 39, 'YYYY/MM/DD'), '11:11:00', 'DEMO', 'BR2-PC');

INSERT INTO POSVouchCoins (CO, VoucherBranch, VoucherNo, CoinCode, Description, CoinValue, CoinCount, CoinTotal)
VALUES ('01', '01', '8100004', '010', '10c Coins', 0.10, 50, 5.00),
       ('01', '01', '8100004', '100', 'R1 Coins', 1, 25, 25.00),
       ('01', '01', '8100004', '200', 'R2 Coins', 2, 30, 60.00),
       ('01', '01', '8100004', '500', 'R5 Coins', 5, 20, 100.00);

-- Document print roads and report templates: every report form is named
-- after its template (reports/TIL, reports/DEB); the slip codes name the
-- till slip layouts. A cash sale to print on SLIP1 and an account sale to
-- print on the report form INVA4.
INSERT INTO SYSForms (FormCode, FormName, FormType, ReportName, DefaultPrinter, DirectPrint) VALUES
    ('SLIP2', 'Till slip 2', 'S', '', '', 'N'),
    ('SLIP3', 'Till slip 3', 'S', '', '', 'N'),
    ('SLIP4', 'Till slip 4', 'S', '', '', 'N'),
    ('SLIP5', 'Till slip 5', 'S', '', '', 'N'),
    ('SLIP6', 'Till slip 6', 'S', '', '', 'N'),
    ('SLIP7', 'Till slip 7', 'S', '', '', 'N'),
    ('SLIP8', 'Till slip 8', 'S', '', '', 'N'),
    ('SLIP9', 'Till slip 9', 'S', '', '', 'N'),
    ('SLIP12', 'Till slip 12', 'S', '', '', 'N'),
    ('SLIP20', 'Till slip 20 (fiscal)', 'S', '', '', 'N'),
    ('CASHREFUND', 'Debtor cash refund slip', 'S', '', '', 'N'),
    ('QUOTE', 'Quotation / sales order / pro-forma', 'R', 'QUOTE', '', 'N'),
    ('PICK', 'Picking slip', 'R', 'PICK', '', 'N'),
    ('DEBPIK3', 'Picking slip (sales order values)', 'R', 'DEBPIK3', '', 'N'),
    ('DELNOTE', 'Delivery note', 'R', 'DELNOTE', '', 'N'),
    ('INVSER', 'Serial number sheet', 'R', 'INVSER', '', 'N'),
    ('U_SLIP_CAGE01', 'Cage dispatching slip', 'R', 'U_SLIP_CAGE01', '', 'N'),
    ('DISPNOTE', 'Dispatch note', 'R', 'DISPNOTE', '', 'N'),
    ('DELORDER', 'Delivery order', 'R', 'DELORDER', '', 'N'),
    ('PAYOUT', 'Till disbursement / replenishment', 'R', 'PAYOUT', '', 'N'),
    ('REFUND', 'Debtor cash refund', 'R', 'REFUND', '', 'N'),
    ('PAYMENT', 'Debtor payment', 'R', 'PAYMENT', '', 'N'),
    ('IOU001', 'I.O.U.', 'R', 'IOU001', '', 'N');
INSERT INTO SYSDefForms (CO, Branch, TxTp, FormCode, FormName, PrtCopies) VALUES
    ('01', '', 'DEBQOT', 'QUOTE', 'Quotation', 1),
    ('01', '', 'DEBSOR', 'QUOTE', 'Sales order', 1),
    ('01', '', 'DEBPRO', 'QUOTE', 'Pro-forma invoice', 1),
    ('01', '', 'DEBPIK', 'PICK', 'Picking slip', 1),
    ('01', '', 'DEBDNT', 'DELNOTE', 'Delivery note', 1),
    ('01', '', 'DEBDSP', 'DISPNOTE', 'Dispatch note', 1),
    ('01', '', 'DEBDEL', 'DELORDER', 'Delivery order', 1),
    ('01', '', 'POSDBP', 'PAYOUT', 'Till disbursement', 1),
    ('01', '', 'POSDSR', 'PAYOUT', 'Till replenishment', 1),
    ('01', '', 'DEBRFN', 'CASHREFUND', 'Debtor cash refund slip', 1),
    ('01', '', 'DEBPMT', 'PAYMENT', 'Debtor payment', 1),
    ('01', '', 'DEBPMR', 'PAYMENT', 'Debtor payment reversal', 1);
INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, Account, TranDate, TranTime, Name, Address1,
                       Address2, TotalVAT, TotalExcl, TotalIncl, TotalTaxable, Cash, Tendered, TenderChange, Paid,
                       Balance, Status, AP, DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', '01', 'POSCSH', '01', 'CSH000201', 'CASH', to_char(current_date - 1, 'YYYY/MM/DD'), '09:12:30',
        'Cash Customer', '', '', 13.8, 92, 105.8, 92, 105.8, 110, 4.2, 105.8, 0, 'C',
        to_char(current_date - 1, 'YYYYMM')::integer, to_char(current_date - 1, 'YYYY/MM/DD'), '09:12:30', 'DEMO',
        'DEMO-PC'),
       ('01', '01', '01', 'POSASL', '01', 'ASL000301', 'ANV001', to_char(current_date - 1, 'YYYY/MM/DD'), '11:40:05',
        'Anvil Hardware', '14 Forge Road', 'Industria', 27.6, 184, 211.6, 184, 0, 0, 0, 0, 211.6, 'O',
        to_char(current_date - 1, 'YYYYMM')::integer, to_char(current_date - 1, 'YYYY/MM/DD'), '11:40:05', 'DEMO',
        'DEMO-PC');
INSERT INTO DOCDetails (CO, Branch, TxTp, DocNo, Account, LineNo, StockType, StockCode, LinkCode, Description1,
                        Quantity, Price, PriceExcl, PriceIncl, LineTotalExcl, LineTotalIncl, LineVAT)
VALUES ('01', '01', 'POSCSH', 'CSH000201', 'CASH', 1, 'S', 'CEM50', '', 'Cement 50kg', 1, 92, 80, 92, 80, 92, 12),
       ('01', '01', 'POSCSH', 'CSH000201', 'CASH', 2, 'S', 'NAIL75', '', 'Wire nails 75mm (1kg)', 1, 13.8, 12, 13.8,
        12, 13.8, 1.8),
       ('01', '01', 'POSASL', 'ASL000301', 'ANV001', 1, 'S', 'CEM50', '', 'Cement 50kg', 2, 92, 80, 92, 160, 184, 24),
       ('01', '01', 'POSASL', 'ASL000301', 'ANV001', 2, 'S', 'NAIL75', '', 'Wire nails 75mm (1kg)', 2, 13.8, 12, 13.8,
        24, 27.6, 3.6);

-- Cash office payouts and bank deposits: the payout codes, today's control
-- row, the cash office's payouts and an ATM return, till payouts in and out,
-- yesterday's deposit and the pickups since, so that the payout, till
-- disbursement and deposit screens and their recon have a day to show.
INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue) VALUES ('01', '', '', '', 9, 'S');
INSERT INTO SYSCodeMaster (CO, CodeType, Code, Description, GLAccNo, AllowVAT) VALUES
    ('01', 'POSCPC', 'HO', 'Head office expenses', 6100, 'Y'),
    ('01', 'POSCPC', 'CLEAN', 'Cleaning materials', 6120, 'Y'),
    ('01', 'POSCPC', 'WAGES', 'Casual wages', 6200, 'N'),
    ('01', 'POSCPC', 'ATM', 'ATM cash', 8400, 'N');
INSERT INTO POSCOFControl (CO, Branch, TranDate, Openfloat, Cash, Cheques, Payouts, Deposits, DTODate, DTOTime,
                           DTOUser, DTOMacID)
VALUES ('01', '01', to_char(current_date, 'YYYY/MM/DD'), 2000, 6850.50, 6170.75, 635, 0,
        to_char(current_date, 'YYYY/MM/DD'), '07:00:00', 'DEMO', 'COF-PC');
INSERT INTO POSCOFPayOuts (CO, Branch, COFTillNo, DocNo, TxTp, PayoutCode, PayDate, PayTime, Payee, Details,
                           Reference, Supervisor, Amount, VATAmount, GLAcNo, SAPGLAcNo, DTODate, DTOTime, DTOUser,
                           DTOMacID)
VALUES ('01', '01', 'C01', 'CP000101', 'POSCOP', 'HO', to_char(current_date, 'YYYY/MM/DD'), '09:15:00',
        'Joe''s Plumbing', 'Burst pipe in the store room', 'INV-778', 'MANAGER', 345, 45, 'MANPAY', '',
        to_char(current_date, 'YYYY/MM/DD'), '09:15:00', 'DEMO', 'COF-PC'),
       ('01', '01', 'C01', 'CP000102', 'POSCOP', 'CLEAN', to_char(current_date, 'YYYY/MM/DD'), '10:40:00',
        'Sparkle Supplies', 'Floor cleaner', 'SS-2291', 'MANAGER', 115, 15, 'SUPPAY', 'SPA001',
        to_char(current_date, 'YYYY/MM/DD'), '10:40:00', 'DEMO', 'COF-PC'),
       ('01', '01', 'C01', 'CP000103', 'POSCOP', 'WAGES', to_char(current_date, 'YYYY/MM/DD'), '12:00:00',
        'Peter Nkosi', 'Casual packer', 'W-14', 'MANAGER', 175, 0, 'MANPAY', '',
        to_char(current_date, 'YYYY/MM/DD'), '12:00:00', 'DEMO', 'COF-PC'),
       ('01', '01', 'C01', 'CR000021', 'COFATM', 'ATM', to_char(current_date, 'YYYY/MM/DD'), '13:30:00',
        'ATM 1', 'Cash back from the ATM', 'ATM-0617', 'MANAGER', 1200, 0, 'ATMRTN', '',
        to_char(current_date, 'YYYY/MM/DD'), '13:30:00', 'DEMO', 'COF-PC');
UPDATE POSTillMaster SET PickUps = PickUps + 2450.5 WHERE CO = '01' AND Branch = '01' AND TillNo = 'T01';
INSERT INTO POSPayOuts (CO, Branch, TillNo, CashupNo, DocNo, TxTp, PayoutCode, PayDate, Paytime, Payee, Details,
                        Reference, Supervisor, Amount, VATAmount, GLAcNo, DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', 'T01', 1, 'T01-PO0031', 'POSDBP', 'CASHOUT', to_char(current_date, 'YYYY/MM/DD'), '11:05:00',
        'Cash office', 'Cash transfer out', '', 'MANAGER', 500, 0, 'CASHOUT',
        to_char(current_date, 'YYYY/MM/DD'), '11:05:00', 'TILL', 'TILL-PC'),
       ('01', '01', 'T01', 1, 'T01-PO0032', 'POSDSR', 'CASHIN', to_char(current_date, 'YYYY/MM/DD'), '12:20:00',
        'Till 1', 'Change for the till', '', 'MANAGER', 200, 0, 'CASHIN',
        to_char(current_date, 'YYYY/MM/DD'), '12:20:00', 'TILL', 'TILL-PC');
INSERT INTO POSCOFDeposits (CO, Branch, COFTillNo, DepositDate, DepositTime, DepositSlipNo, Reference, Cash, Cheques,
                            DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', '', to_char(current_date - 1, 'YYYY/MM/DD'), '16:00:00', 'DS-2212', 'FNB-0612', 5400, 0,
        to_char(current_date - 1, 'YYYY/MM/DD'), '16:00:00', 'DEMO', 'COF-PC');
INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, CashOfficeTill, COFTillNo,
                            DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', 'T01', 1, to_char(current_date, 'YYYY/MM/DD'), '09:15:00', 1500, 'C01', 'C01',
        to_char(current_date, 'YYYY/MM/DD'), '09:15:00', 'DEMO', 'COF-PC'),
       ('01', '01', 'T01', 1, to_char(current_date, 'YYYY/MM/DD'), '14:45:00', 950.50, 'C01', 'C01',
        to_char(current_date, 'YYYY/MM/DD'), '14:45:00', 'DEMO', 'COF-PC');

-- Branch sales statistics: two trading stores beside the head office, a cash
-- and carry (category C) and an express store (category E), with four days of
-- till and account sales and returns up to today, so that the branch sales
-- statistics show a day by branch grid with figures and a returns day.
INSERT INTO SYSBranch (CO, Branch, BRName, ShortName, BRBusAddress1, BRBusAddress2, BRTel, BREmail, TradingBranch,
                       BranchCategory, BranchType, Online, Loyalty)
VALUES ('01', '21', 'Industria Cash and Carry', 'Industria', '7 Forge Road', 'Industria', '011 555 0104',
        'industria@demo.invalid', 'Y', 'C', 'R', 'Y', 'N'),
       ('01', '22', 'Station Express', 'Station', '2 Station Road', 'Central', '011 555 0105', 'station@demo.invalid',
        'Y', 'E', 'R', 'Y', 'N');
INSERT INTO SYSBRShare (CO, Branch, SHSTK, SHCRD, SHDEB, SHGLG, SHPUR, SHVIP)
VALUES ('01', '21', '21', '01', '01', '01', '01', '01'), ('01', '22', '22', '01', '01', '01', '01', '01');
-- Per branch and day (0 = today, back to 3 days ago): cash sales, one account
-- sale, a cash return every second day; the express store's oldest day holds
-- only a return. Figures come from the day and slip numbers, VAT at 15 %.
WITH slips AS (
    SELECT b.branch, d.day, s.n,
           CASE WHEN b.branch = '22' AND d.day = 3 THEN 'POSCSR'
                WHEN s.n = 4 THEN 'POSASL'
                WHEN s.n = 5 THEN 'POSCSR'
                ELSE 'POSCSH' END AS txtp,
           round((40 + 17.5 * s.n + 9.25 * d.day + CASE WHEN b.branch = '21' THEN 60 ELSE 0 END)::numeric, 2) AS excl
      FROM (VALUES ('21'), ('22')) AS b(branch), generate_series(0, 3) AS d(day), generate_series(1, 5) AS s(n)
     WHERE s.n < 5 OR d.day % 2 = 1 OR (b.branch = '22' AND d.day = 3)
)
INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, Account, TranDate, TranTime, Name, VATIndicator,
                       TotalVAT, TotalExcl, TotalIncl, TotalTaxable, TotalCostExcl, TotalCostIncl, Profit, Cash,
                       Tendered, Paid, Balance, Status, AP, DetailLines, DTODate, DTOTime, DTOUser, DTOMacID,
                       ServerDate)
SELECT '01', branch, branch, txtp, 'T01', txtp || branch || d || n,
       CASE WHEN txtp = 'POSASL' THEN 'ANV001' ELSE 'CASH' END,
       to_char(current_date - day, 'YYYY/MM/DD'), to_char(time '08:30' + n * interval '47 minutes', 'HH24:MI:SS'),
       CASE WHEN txtp = 'POSASL' THEN 'Anvil Hardware' ELSE 'Cash Customer' END, 'I',
       round(excl * 0.15, 2), excl, excl + round(excl * 0.15, 2), excl, round(excl * 0.7, 2),
       round(excl * 0.7 * 1.15, 2), excl - round(excl * 0.7, 2),
       CASE WHEN txtp = 'POSASL' THEN 0 ELSE excl + round(excl * 0.15, 2) END,
       CASE WHEN txtp = 'POSASL' THEN 0 ELSE excl + round(excl * 0.15, 2) END,
       CASE WHEN txtp = 'POSASL' THEN 0 ELSE excl + round(excl * 0.15, 2) END,
       CASE WHEN txtp = 'POSASL' THEN excl + round(excl * 0.15, 2) ELSE 0 END, 'C',
       to_char(current_date - day, 'YYYYMM')::integer, 1, to_char(current_date - day, 'YYYY/MM/DD'),
       to_char(time '08:30' + n * interval '47 minutes', 'HH24:MI:SS'), 'DEMO', 'DEMO-PC',
       to_char(current_date - day, 'YYYY/MM/DD')
  FROM slips, LATERAL (SELECT lpad(day::text, 2, '0') AS d) AS dd;
INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, DocNo, Account, TranDate, LineNo, StockType, StockCode,
                        LinkCode, Description1, Units, Quantity, Price, PriceExcl, PriceIncl, LineTotalExcl,
                        LineTotalIncl, LineVAT, CostExcl, TotalCostExcl, Profit, VATIndicator)
SELECT CO, Branch, SourceBranch, TxTp, DocNo, Account, TranDate, 1, 'S', 'CEM50', '', 'Cement 50kg', 1, 1,
       TotalIncl, TotalExcl, TotalIncl, TotalExcl, TotalIncl, TotalVAT, TotalCostExcl, TotalCostExcl, Profit, 'I'
  FROM DOCHeader
 WHERE CO = '01' AND Branch IN ('21', '22') AND TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART');
-- Sales budgets and the daily sales summary: this year's debtor budgets of
-- the two trading debtors under one CRM manager of the main branch, with a
-- few account sales and a return this year and last year, the budget header
-- extracted up to today; creditor budgets of both suppliers at the two
-- stores under one head-office buyer; and the daily summary rows of the
-- stores' four days of trading. Periods are the months of the year
-- ("yyyymm"), as the accounting periods are.
INSERT INTO SYSBudgetPeriods (CO, ModCode, BudYear, FromAP, ToAP, PYFromAP, PYToAP)
SELECT '01', m, to_char(current_date, 'YYYY'), to_char(current_date, 'YYYY') || '01', to_char(current_date, 'YYYY') || '12',
       to_char(current_date - interval '1 year', 'YYYY') || '01', to_char(current_date - interval '1 year', 'YYYY') || '12'
  FROM unnest(ARRAY['DEB', 'CRD']) AS m;
INSERT INTO DEBCRMMaster (CO, CRMCode, CRMName, DefBranch) VALUES ('01', 'CRM1', 'Nomsa Khumalo', '01');
UPDATE DEBMaster SET CRMCode = 'CRM1' WHERE CO = '01' AND Branch = '01' AND Account IN ('ANV001', 'BOL001');
INSERT INTO DEBBudgetHdr (CO, BudYear, CYExtDate)
VALUES ('01', to_char(current_date, 'YYYY'), to_char(current_date, 'YYYY/MM/DD'));
INSERT INTO DEBBudgetDetl (CO, Branch, Account, BudYear, Period, BDSales, BDCost, BDProfit, BDRebates, PYSales, PYCost,
                           PYProfit, PYRebates, CYSales, CYCost, CYProfit, CYRebates)
SELECT '01', '01', a.account, to_char(current_date, 'YYYY'), to_char(current_date, 'YYYY') || lpad(p::text, 2, '0'),
       a.budget, round(a.budget * 0.72, 2), round(a.budget * 0.28, 2), round(a.budget * 0.01, 2),
       a.budget * 0.9, round(a.budget * 0.9 * 0.74, 2), round(a.budget * 0.9 * 0.26, 2), 0,
       CASE WHEN p <= extract(month FROM current_date) THEN a.budget * a.pace ELSE 0 END,
       CASE WHEN p <= extract(month FROM current_date) THEN round(a.budget * a.pace * 0.71, 2) ELSE 0 END,
       CASE WHEN p <= extract(month FROM current_date) THEN round(a.budget * a.pace * 0.29, 2) ELSE 0 END,
       CASE WHEN p <= extract(month FROM current_date) THEN round(a.budget * 0.01, 2) ELSE 0 END
  FROM (VALUES ('ANV001', 12000.0, 1.08), ('BOL001', 6500.0, 0.85)) AS a(account, budget, pace),
       generate_series(1, 12) AS p;
INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, Account, TranDate, TranTime, Name, VATIndicator,
                       TotalVAT, TotalExcl, TotalIncl, TotalTaxable, TotalCostExcl, TotalCostIncl, Profit, Status,
                       DetailLines, DTODate, DTOTime, DTOUser, DTOMacID, ServerDate)
SELECT '01', '01', '01', d.txtp, 'T01', d.docno, d.account, to_char(d.day, 'YYYY/MM/DD'), '11:20:00', d.name, 'I',
       round(d.excl * 0.15, 2), d.excl, d.excl + round(d.excl * 0.15, 2), d.excl, round(d.excl * 0.7, 2),
       round(d.excl * 0.7 * 1.15, 2), d.excl - round(d.excl * 0.7, 2), 'C', 1, to_char(d.day, 'YYYY/MM/DD'),
       '11:20:00', 'DEMO', 'DEMO-PC', to_char(d.day, 'YYYY/MM/DD')
  FROM (VALUES ('POSASL', 'BUDA01', 'ANV001', 'Anvil Hardware', date_trunc('year', current_date)::date + 3, 8400.0),
               ('POSASL', 'BUDA02', 'ANV001', 'Anvil Hardware', current_date - 1, 2350.0),
               ('POSART', 'BUDR01', 'ANV001', 'Anvil Hardware', current_date - 1, 420.0),
               ('POSASL', 'BUDA03', 'BOL001', 'Bolt Builders', date_trunc('year', current_date)::date + 40, 3100.0),
               ('POSASL', 'BUDA04', 'ANV001', 'Anvil Hardware', (date_trunc('year', current_date) - interval '1 year')::date + 10, 7600.0),
               ('POSASL', 'BUDA05', 'BOL001', 'Bolt Builders', (date_trunc('year', current_date) - interval '1 year')::date + 50, 2900.0))
       AS d(txtp, docno, account, name, day, excl)
 WHERE d.day <= current_date;
INSERT INTO CRDBuyers (CO, BuyerCode, BuyerName, BuyerType) VALUES ('01', 'B01', 'Karin Smit', 'H');
UPDATE CRDMaster SET Buyer = 'B01' WHERE CO = '01' AND Account IN ('CEM001', 'TIM001');
INSERT INTO CRDBudgetDetl (CO, Branch, Account, BudYear, Period, BDSales, BDCost, BDProfit, BDIncome, BDRebates,
                           PYSales, PYCost, PYProfit, PYIncome, PYRebates, CYSales, CYCost, CYProfit, CYIncome, CYRebates)
SELECT '01', b.branch, s.account, to_char(current_date, 'YYYY'), to_char(current_date, 'YYYY') || lpad(p::text, 2, '0'),
       s.budget * b.share, round(s.budget * b.share * 0.75, 2), round(s.budget * b.share * 0.25, 2),
       round(s.budget * b.share * 0.02, 2), round(s.budget * b.share * 0.01, 2),
       s.budget * b.share * 0.93, round(s.budget * b.share * 0.93 * 0.76, 2), round(s.budget * b.share * 0.93 * 0.24, 2),
       round(s.budget * b.share * 0.93 * 0.02, 2), 0,
       CASE WHEN p <= extract(month FROM current_date) THEN s.budget * b.share * s.pace ELSE 0 END,
       CASE WHEN p <= extract(month FROM current_date) THEN round(s.budget * b.share * s.pace * 0.74, 2) ELSE 0 END,
       CASE WHEN p <= extract(month FROM current_date) THEN round(s.budget * b.share * s.pace * 0.26, 2) ELSE 0 END,
       CASE WHEN p <= extract(month FROM current_date) THEN round(s.budget * b.share * 0.02, 2) ELSE 0 END,
       CASE WHEN p <= extract(month FROM current_date) THEN round(s.budget * b.share * 0.01, 2) ELSE 0 END
  FROM (VALUES ('CEM001', 40000.0, 1.05), ('TIM001', 25000.0, 0.9)) AS s(account, budget, pace),
       (VALUES ('21', 0.6), ('22', 0.4)) AS b(branch, share), generate_series(1, 12) AS p;
INSERT INTO POSDailySummary (CO, Branch, TranDate, TranTime, CashSaleExcl, CashSaleIncl, CashSaleVAT, CashSaleCostExcl,
                             CashSaleCostIncl, CashSalePrft, CashSaleGP, CashRetnExcl, CashRetnIncl, CashRetnVAT,
                             AccSaleExcl, AccSaleIncl, AccSaleVAT, AccSaleCostExcl, AccSalePrft, AccSaleGP,
                             SalesTaxable, SlipCnt, SlipLines, SlipItemCnt)
SELECT CO, SourceBranch, TranDate, '18:00:00',
       sum(TotalExcl) FILTER (WHERE TxTp = 'POSCSH'), sum(TotalIncl) FILTER (WHERE TxTp = 'POSCSH'),
       sum(TotalVAT) FILTER (WHERE TxTp = 'POSCSH'), sum(TotalCostExcl) FILTER (WHERE TxTp = 'POSCSH'),
       sum(TotalCostIncl) FILTER (WHERE TxTp = 'POSCSH'), sum(Profit) FILTER (WHERE TxTp = 'POSCSH'),
       round((sum(Profit) FILTER (WHERE TxTp = 'POSCSH') / sum(TotalCostExcl) FILTER (WHERE TxTp = 'POSCSH') * 100)::numeric, 2),
       coalesce(sum(TotalExcl) FILTER (WHERE TxTp = 'POSCSR'), 0), coalesce(sum(TotalIncl) FILTER (WHERE TxTp = 'POSCSR'), 0),
       coalesce(sum(TotalVAT) FILTER (WHERE TxTp = 'POSCSR'), 0),
       coalesce(sum(TotalExcl) FILTER (WHERE TxTp = 'POSASL'), 0), coalesce(sum(TotalIncl) FILTER (WHERE TxTp = 'POSASL'), 0),
       coalesce(sum(TotalVAT) FILTER (WHERE TxTp = 'POSASL'), 0), coalesce(sum(TotalCostExcl) FILTER (WHERE TxTp = 'POSASL'), 0),
       coalesce(sum(Profit) FILTER (WHERE TxTp = 'POSASL'), 0),
       coalesce(round((sum(Profit) FILTER (WHERE TxTp = 'POSASL') / nullif(sum(TotalCostExcl) FILTER (WHERE TxTp = 'POSASL'), 0) * 100)::numeric, 2), 0),
       sum(CASE WHEN TxTp IN ('POSCSR', 'POSART') THEN -TotalTaxable ELSE TotalTaxable END),
       count(*), sum(DetailLines), 1
  FROM DOCHeader
 WHERE CO = '01' AND SourceBranch IN ('21', '22') AND TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')
 GROUP BY CO, SourceBranch, TranDate
HAVING sum(TotalExcl) FILTER (WHERE TxTp = 'POSCSH') IS NOT NULL;


-- Stock item find and debtor item sales: the main branch's stock file (a
-- parent paint with two packs, cement, building sundries, a kit, a withdrawn
-- item), selling prices of price code 1 (company parameter 33), store
-- balances, an alternate barcode and supplier code, an OEM number, and four
-- days of cement sales and a return to the cash customer and Anvil Hardware
-- on the main branch, so that the item search lists figures and the debtor
-- and item sales statistics of CEM50 show rows.
INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue) VALUES ('01', '', '', '', 33, '1');
INSERT INTO STKMaster (CO, Branch, StockType, StockCode, LinkCode, Description1, Description2, Barcode, SuppCode,
                       Supplier, DeptCode, Status, Units, QtyDecimal, LastCostExcl, LastCostIncl, AvgCostExcl,
                       AvgCostIncl, SqmBox)
VALUES ('01', '01', 'N', 'CEM50', '', 'Cement 50kg', 'PPC 42.5N', '6009000000501', 'PPC-50', 'SUP01', 'BLD', 'A', 1,
        0, 72.50, 83.38, 71.90, 82.69, 0),
       ('01', '01', 'N', 'SAND1', '', 'Building sand 1 cube', 'Loose', '6009000000600', 'SND-1', 'SUP01', 'BLD', 'A',
        1, 2, 310.00, 356.50, 305.00, 350.75, 0),
       ('01', '01', 'P', 'PAINT', 'PAINT', 'Paint white acrylic', 'Parent', '6009000000700', 'PW-ACR', 'SUP02',
        'PNT', 'A', 1, 0, 0, 0, 0, 0, 0),
       ('01', '01', 'C', 'PAINT', 'PAINT-5L', 'Paint white acrylic 5L', '5 litre', '6009000000705', 'PW-ACR-5',
        'SUP02', 'PNT', 'A', 5, 0, 245.00, 281.75, 240.00, 276.00, 0),
       ('01', '01', 'C', 'PAINT', 'PAINT-20L', 'Paint white acrylic 20L', '20 litre', '6009000000720',
        'PW-ACR-20', 'SUP02', 'PNT', 'A', 20, 0, 890.00, 1023.50, 880.00, 1012.00, 0),
       ('01', '01', 'N', 'BOLT10', '', 'Bolt hex 10mm zinc', 'Per unit', '6009000000810', 'BH-10', 'SUP03', 'HWR',
        'A', 1, 0, 1.20, 1.38, 1.15, 1.32, 0),
       ('01', '01', 'N', 'TILE60', '', 'Floor tile 600x600 grey', 'Per box', '6009000000960', 'FT-6060', 'SUP03',
        'TIL', 'A', 1, 2, 180.00, 207.00, 178.00, 204.70, 1.44),
       ('01', '01', 'K', 'KITTAP', '', 'Tap fitting kit', 'Kit', '6009000000990', 'TFK-1', 'SUP03', 'PLB', 'A', 1,
        0, 95.00, 109.25, 95.00, 109.25, 0),
       ('01', '01', 'N', 'OLDHAM', '', 'Claw hammer (withdrawn)', '', '6009000000999', 'CH-OLD', 'SUP03', 'HWR',
        'X', 1, 0, 60.00, 69.00, 60.00, 69.00, 0);
INSERT INTO STKPrice (CO, Branch, StockCode, LinkCode, PriceCode, Description, Excl, Incl)
SELECT CO, Branch, StockCode, LinkCode, '1', 'Retail', round((LastCostExcl * 1.35)::numeric, 2),
       round((LastCostExcl * 1.35 * 1.15)::numeric, 2)
  FROM STKMaster WHERE CO = '01' AND Branch = '01' AND StockType <> 'P' AND StockCode IN
       ('CEM50', 'SAND1', 'PAINT', 'BOLT10', 'TILE60', 'KITTAP');
INSERT INTO STKBalance (CO, Branch, StockCode, LinkCode, WH, Onhand) VALUES
    ('01', '01', 'CEM50', '', '01', 1240), ('01', '01', 'CEM50', '', '02', 310), ('01', '01', 'SAND1', '', '01', 18.5),
    ('01', '01', 'PAINT', 'PAINT-5L', '01', 60), ('01', '01', 'PAINT', 'PAINT-20L', '01', 400),
    ('01', '01', 'BOLT10', '', '01', 5400), ('01', '01', 'TILE60', '', '01', 95);
INSERT INTO STKAltBarCodes (CO, Branch, StockCode, LinkCode, Barcode, Description1)
VALUES ('01', '01', 'CEM50', '', '6001234500501', 'Cement 50kg (old barcode)');
INSERT INTO STKAltSuppliers (CO, Branch, StockCode, LinkCode, Account, Name, SuppCode)
VALUES ('01', '01', 'CEM50', '', 'SUP04', 'Second cement supplier', 'AFR-CEM-50');
INSERT INTO STKMstManufItems (CO, Branch, StockCode, LinkCode, ManufCode, OEMNumber, OEMBrand)
VALUES ('01', '01', 'TILE60', '', 'TM', 'OEM-TG6060', 'Tile Makers');
WITH slips AS (
    SELECT d.day, s.n,
           CASE WHEN s.n = 3 THEN 'POSASL' WHEN s.n = 4 THEN 'POSCSR' ELSE 'POSCSH' END AS txtp,
           CASE WHEN s.n = 4 THEN 1 ELSE s.n + d.day END AS qty,
           CASE WHEN s.n = 2 THEN 95.00 ELSE 97.90 END AS price
      FROM generate_series(0, 3) AS d(day), generate_series(1, 4) AS s(n)
     WHERE s.n < 4 OR d.day % 2 = 1
)
INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, Account, TranDate, TranTime, Name, VATIndicator,
                       TotalVAT, TotalExcl, TotalIncl, TotalTaxable, Status, AP, DetailLines, DTODate, DTOTime,
                       DTOUser, DTOMacID, Cash, Tendered, Paid, Balance)
SELECT '01', '01', '01', txtp, 'T01', 'STK' || txtp || day || n,
       CASE WHEN txtp = 'POSASL' THEN 'ANV001' ELSE 'CASH' END, to_char(current_date - day, 'YYYY/MM/DD'),
       to_char(time '10:00' + n * interval '53 minutes', 'HH24:MI:SS'),
       CASE WHEN txtp = 'POSASL' THEN 'Anvil Hardware' ELSE 'Cash Customer' END, 'I',
       round(qty * price * 15 / 115, 2), qty * price - round(qty * price * 15 / 115, 2), qty * price,
       qty * price - round(qty * price * 15 / 115, 2), 'C', to_char(current_date - day, 'YYYYMM')::integer, 1,
       to_char(current_date - day, 'YYYY/MM/DD'), to_char(time '10:00' + n * interval '53 minutes', 'HH24:MI:SS'),
       'DEMO', 'DEMO-PC', CASE WHEN txtp = 'POSASL' THEN 0 ELSE qty * price END,
       CASE WHEN txtp = 'POSASL' THEN 0 ELSE qty * price END, CASE WHEN txtp = 'POSASL' THEN 0 ELSE qty * price END,
       CASE WHEN txtp = 'POSASL' THEN qty * price ELSE 0 END
  FROM slips;
INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, Account, TranDate, LineNo, StockType,
                        StockCode, LinkCode, Description1, Units, Quantity, LinkQty, Price, PriceExcl, PriceIncl,
                        LineTotalExcl, LineTotalIncl, LineVAT, CostExcl, CostIncl, TotalCostExcl, TotalCostIncl,
                        Profit, RebAmnt, VATIndicator)
SELECT h.CO, h.Branch, h.SourceBranch, h.TxTp, h.TillNo, h.DocNo, h.Account, h.TranDate, 1, 'N', 'CEM50', '',
       'Cement 50kg', 1, q.qty, q.qty, q.price, round(q.price * 100 / 115, 2), q.price, h.TotalExcl, h.TotalIncl,
       h.TotalVAT, 72.50, 83.38, 72.50 * q.qty, 83.38 * q.qty, h.TotalExcl - 72.50 * q.qty,
       CASE WHEN h.TxTp = 'POSASL' THEN 1.50 ELSE 0 END, 'I'
  FROM DOCHeader h
  JOIN LATERAL (SELECT p.price, round(h.TotalIncl / p.price) AS qty
                  FROM (SELECT CASE WHEN h.DocNo LIKE 'STKPOSCSH_2' THEN 95.00 ELSE 97.90 END AS price) p) q ON true
 WHERE h.CO = '01' AND h.Branch = '01' AND h.DocNo LIKE 'STKPOS%';


-- Vouchers list and WhatsApp messages: the sale that redeemed return
-- voucher 8100002, so the detail list shows its line items, and two contacts
-- of Anvil Hardware marked for WhatsApp messages.
INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, TillNo, Account, Name, TranDate, TranTime,
                       TotalExcl, TotalVAT, TotalIncl)
VALUES ('01', '01', '01', 'POSCSH', '3000104', '01', 'CASH', 'Pieter Botha', to_char(current_date - 2, 'YYYY/MM/DD'),
        '14:40:00', 104.34, 15.65, 119.99);
INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, DocNo, Account, TranDate, LineNo, StockType, StockCode,
                        LinkCode, Description1, Units, Quantity, Price, PriceExcl, PriceIncl, LineTotalExcl,
                        LineTotalIncl, LineVAT, VATIndicator)
VALUES ('01', '01', '01', 'POSCSH', '3000104', 'CASH', to_char(current_date - 2, 'YYYY/MM/DD'), 1, 'S', 'HAM500', '',
        'Claw Hammer 500g', 1, 1, 69.99, 60.86, 69.99, 60.86, 69.99, 9.13, 'I'),
       ('01', '01', '01', 'POSCSH', '3000104', 'CASH', to_char(current_date - 2, 'YYYY/MM/DD'), 2, 'S', 'SCR100', '6009876543210',
        'Wood Screws 100 pack', 1, 2, 25.00, 21.74, 25.00, 43.48, 50.00, 6.52, 'I');
INSERT INTO DEBContacts (CO, Branch, Account, Name, Surname, CellPhone, WhatsAppTxans)
VALUES ('01', '01', 'ANV001', 'Thabo', 'Nkosi', '0825550101', 'Y'),
       ('01', '01', 'ANV001', 'Lerato', 'Nkosi', '0825550109', 'Y');


-- Document reprints: the descriptions of the transaction types the reprint
-- list shows, and a day of branch 01's documents (a cash sale, an account
-- sale with its I.O.U. details, a cash return and a debtor payment), so that
-- the list opens filled on the business date and a sale exports as CSV.
INSERT INTO SYSTxTp (ModCode, TxTp, TxTpDesc)
SELECT v.ModCode, v.TxTp, v.TxTpDesc
  FROM (VALUES ('POS', 'POSCSH', 'Cash Sale'), ('POS', 'POSASL', 'Account Sale'), ('POS', 'POSCSR', 'Cash Return'),
               ('POS', 'POSART', 'Account Return'), ('DEB', 'DEBPMT', 'Debtor Payment')) AS v(ModCode, TxTp, TxTpDesc)
 WHERE NOT EXISTS (SELECT 1 FROM SYSTxTp t WHERE t.TxTp = v.TxTp);
INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, Account, TranDate, TranTime, Name, Address1,
                       Address2, Telephone, CellPhone, VATNumber, SalesRep, VATIndicator, TotalVAT, TotalExcl,
                       TotalIncl, TotalTaxable, TotalCostExcl, TotalCostIncl, Profit, Cash, Tendered, Paid, Balance,
                       Status, AP, PaymentDate, DTODate, DTOTime, DTOUser, DTOMacID, ServerDate)
SELECT '01', '01', '01', d.TxTp, d.TillNo, d.DocNo, d.Account, to_char(current_date, 'YYYY/MM/DD'), d.TranTime,
       d.Name, d.Address1, d.Address2, d.Telephone, d.CellPhone, d.VATNumber, d.SalesRep, d.VATInd,
       round(d.Excl * c.Vat, 2), d.Excl, d.Excl + round(d.Excl * c.Vat, 2), d.Excl, round(d.Excl * c.Cost, 2),
       round(d.Excl * c.Cost * 1.15, 2), CASE WHEN c.Cost = 0 THEN 0 ELSE d.Excl - round(d.Excl * c.Cost, 2) END,
       CASE WHEN d.TxTp = 'POSASL' THEN 0 ELSE d.Excl + round(d.Excl * c.Vat, 2) END,
       CASE WHEN d.TxTp = 'POSASL' THEN 0 ELSE d.Excl + round(d.Excl * c.Vat, 2) END,
       CASE WHEN d.TxTp = 'POSASL' THEN 0 ELSE d.Excl + round(d.Excl * c.Vat, 2) END,
       CASE WHEN d.TxTp = 'POSASL' THEN d.Excl + round(d.Excl * c.Vat, 2) ELSE 0 END, 'C',
       to_char(current_date, 'YYYYMM')::integer, to_char(current_date + 30, 'YYYY/MM/DD'),
       to_char(current_date, 'YYYY/MM/DD'), d.TranTime, 'DEMO', 'DEMO-PC', to_char(current_date, 'YYYY/MM/DD')
  FROM (VALUES ('POSCSH', '01', 'CSH000211', 'CASH', '08:52:10', 'Cash Customer', '', '', '', '0825550111', '', '',
                'I', 86.96),
               ('POSASL', '01', 'ASL000311', 'ANV001', '10:05:44', 'Anvil Hardware', '14 Forge Road', 'Industria',
                '011 555 0101', '', '4100000101', 'R01', 'I', 1000.24),
               ('POSCSR', '01', 'CSR000051', 'CASH', '11:31:02', 'Cash Customer', '', '', '', '', '', '', 'I',
                20),
               ('DEBPMT', '', 'PMT000061', 'ANV001', '12:14:40', 'Anvil Hardware', '14 Forge Road', 'Industria',
                '011 555 0101', '', '', '', 'N', 500))
       AS d(TxTp, TillNo, DocNo, Account, TranTime, Name, Address1, Address2, Telephone, CellPhone, VATNumber,
            SalesRep, VATInd, Excl),
       LATERAL (SELECT CASE WHEN d.TxTp = 'DEBPMT' THEN 0 ELSE 0.7 END AS Cost,
                CASE WHEN d.TxTp = 'DEBPMT' THEN 0 ELSE 0.15 END AS Vat) AS c;
INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, DocNo, Account, TranDate, LineNo, StockType, StockCode,
                        LinkCode, BarCode, Description1, Units, Quantity, Price, PriceExcl, PriceIncl, LineTotalExcl,
                        LineTotalIncl, LineVAT, CostExcl, TotalCostExcl, Profit, VATIndicator)
SELECT '01', '01', '01', l.TxTp, l.DocNo, l.Account, to_char(current_date, 'YYYY/MM/DD'), l.LineNo, 'S', l.StockCode,
       '', l.BarCode, l.Description, 1, l.Qty, l.PriceExcl + round(l.PriceExcl * 0.15, 2), l.PriceExcl,
       l.PriceExcl + round(l.PriceExcl * 0.15, 2), round(l.Qty * l.PriceExcl, 2),
       round(l.Qty * (l.PriceExcl + round(l.PriceExcl * 0.15, 2)), 2), round(l.Qty * l.PriceExcl * 0.15, 2),
       round(l.PriceExcl * 0.7, 2), round(l.Qty * l.PriceExcl * 0.7, 2), round(l.Qty * l.PriceExcl * 0.3, 2), 'I'
  FROM (VALUES ('POSCSH', 'CSH000211', 'CASH', 1, 'CEM50', '6009876543210', 'Cement 50kg', 1, 86.96),
               ('POSASL', 'ASL000311', 'ANV001', 1, 'CEM50', '6009876543210', 'Cement 50kg', 10, 86.96),
               ('POSASL', 'ASL000311', 'ANV001', 2, 'SAND40', '', 'Building sand 40kg', 4, 32.66),
               ('POSCSR', 'CSR000051', 'CASH', 1, 'SAND40', '', 'Building sand 40kg', 1, 20))
       AS l(TxTp, DocNo, Account, LineNo, StockCode, BarCode, Description, Qty, PriceExcl);


-- Cash-office day: yesterday's day closed with a closing float of 2000, and
-- today's cash-office pickup of till T01's cash, so that the management
-- consolidation opens today's day with an opening float and figures to
-- consolidate.
INSERT INTO POSCOFConsolidateHist (CO, Branch, TranDate, Openfloat, Cash, Closefloat, Deposits, Closefloatcapture,
                                   DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', to_char(current_date - 1, 'YYYY/MM/DD'), 2000, 5400, 2000, 5400, 2000,
        to_char(current_date - 1, 'YYYY/MM/DD'), '18:00:00', 'DEMO', 'COF-PC');
INSERT INTO POSCOFPickUps (CO, Branch, COFTillNo, PickUpDate, PickUpTime, Cash, DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', 'C01', to_char(current_date, 'YYYY/MM/DD'), '15:00:00', 2450.50,
        to_char(current_date, 'YYYY/MM/DD'), '15:00:00', 'DEMO', 'COF-PC');

-- Till T01's takings of today: the sales rung up at the till that its
-- pickups (cash 5150.50, cards 920.25, wallets 20.00) and its cash out and
-- in (300.00 net) account for, with the 2.00 the balance-up board shows it
-- short. With the day's other cash documents (sales of 387.90 and a debtor
-- payment of 500.00, less a cash return of 23.00) the documents' tenders
-- come to what the tills gave up, so the consolidation's "[12] Difference"
-- reads the till's 2.00.
INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, TillNo, CashierID, DocNo, Account, TranDate, TranTime, Name,
                       VATIndicator, TotalVAT, TotalExcl, TotalIncl, TotalTaxable, TotalCostExcl, TotalCostIncl, Profit,
                       Cash, CreditCards, Wallets, Tendered, Paid, Balance, Status, AP, DetailLines, DTODate, DTOTime,
                       DTOUser, DTOMacID, ServerDate)
SELECT '01', '01', '01', 'POSCSH', 'T01', 'E001', t.DocNo, 'CASH', to_char(current_date, 'YYYY/MM/DD'), t.TranTime,
       'Cash Customer', 'I', t.Incl - round(t.Incl / 1.15, 2), round(t.Incl / 1.15, 2), t.Incl, round(t.Incl / 1.15, 2),
       round((t.Qty * m.LastCostExcl)::numeric, 2), round((t.Qty * m.LastCostIncl)::numeric, 2),
       round(t.Incl / 1.15, 2) - round((t.Qty * m.LastCostExcl)::numeric, 2),
       CASE WHEN t.Tender = 'CA' THEN t.Incl ELSE 0 END, CASE WHEN t.Tender = 'CR' THEN t.Incl ELSE 0 END,
       CASE WHEN t.Tender = 'WA' THEN t.Incl ELSE 0 END, t.Incl, t.Incl, 0, 'C', to_char(current_date, 'YYYYMM')::integer,
       1, to_char(current_date, 'YYYY/MM/DD'), t.TranTime, 'DEMO', 'TILL-01', to_char(current_date, 'YYYY/MM/DD')
  FROM (VALUES ('CSH000212', '08:41:12', 'TILE60', '', 6, 1249.50, 'CA'),
               ('CSH000213', '09:27:55', 'PAINT', 'PAINT-5L', 3, 920.25, 'CR'),
               ('CSH000214', '10:12:03', 'SAND1', '', 2.5, 1035.00, 'CA'),
               ('CSH000215', '11:02:47', 'BOLT10', '', 10, 20.00, 'WA'),
               ('CSH000216', '12:36:20', 'KITTAP', '', 12, 1512.00, 'CA'),
               ('CSH000217', '13:58:09', 'SAND1', '', 1.5, 621.00, 'CA'),
               ('CSH000218', '15:31:44', 'BOLT10', '', 90, 170.10, 'CA'))
       AS t(DocNo, TranTime, StockCode, LinkCode, Qty, Incl, Tender)
  JOIN STKMaster m ON m.CO = '01' AND m.Branch = '01' AND m.StockCode = t.StockCode AND m.LinkCode = t.LinkCode;
INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, Account, TranDate, LineNo, StockType,
                        StockCode, LinkCode, Description1, Units, Quantity, Price, PriceExcl, PriceIncl,
                        LineTotalExcl, LineTotalIncl, LineVAT, CostExcl, CostIncl, TotalCostExcl, TotalCostIncl,
                        Profit, VATIndicator)
SELECT h.CO, h.Branch, h.SourceBranch, h.TxTp, h.TillNo, h.DocNo, h.Account, h.TranDate, 1, m.StockType, m.StockCode,
       m.LinkCode, m.Description1, m.Units, q.Qty, round((h.TotalIncl / q.Qty)::numeric, 2), round((h.TotalExcl / q.Qty)::numeric, 2),
       round((h.TotalIncl / q.Qty)::numeric, 2), h.TotalExcl, h.TotalIncl, h.TotalVAT, m.LastCostExcl, m.LastCostIncl,
       h.TotalCostExcl, h.TotalCostIncl, h.Profit, 'I'
  FROM DOCHeader h
  JOIN (VALUES ('CSH000212', 'TILE60', '', 6), ('CSH000213', 'PAINT', 'PAINT-5L', 3), ('CSH000214', 'SAND1', '', 2.5),
               ('CSH000215', 'BOLT10', '', 10), ('CSH000216', 'KITTAP', '', 12), ('CSH000217', 'SAND1', '', 1.5),
               ('CSH000218', 'BOLT10', '', 90)) AS q(DocNo, StockCode, LinkCode, Qty) ON q.DocNo = h.DocNo
  JOIN STKMaster m ON m.CO = h.CO AND m.Branch = '01' AND m.StockCode = q.StockCode AND m.LinkCode = q.LinkCode
 WHERE h.CO = '01' AND h.Branch = '01' AND h.TxTp = 'POSCSH' AND h.TillNo = 'T01';


-- SMS voucher batches: an open batch with three recipients and an
-- authorised one whose voucher SMS went out yesterday.
INSERT INTO POSVouchBulkHdr (CO, Branch, BatchNo, Account, Name, TranDate, VoucherType, VoucherCount, VoucherValue,
                             VoucherExpDate, Description, Reference, SMSVouchers, PrintVouchers, Status, SMSAddText,
                             DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', 1, 'ANV001', 'Anvil Hardware', to_char(current_date, 'YYYY/MM/DD'), 'G', 3, 500,
        to_char(current_date + 30, 'YYYY/MM/DD'), 'Staff year-end gifts', 'ANV-XMAS', 'Y', 'N', 'O',
        ' Thank you from Anvil Hardware', to_char(current_date, 'YYYY/MM/DD'), '08:05:00', 'DEMO', 'DEMO-PC'),
       ('01', '01', 2, 'ANV001', 'Anvil Hardware', to_char(current_date - 2, 'YYYY/MM/DD'), 'T', 2, 200,
        to_char(current_date + 88, 'YYYY/MM/DD'), 'Charity drive', 'ANV-CHARITY', 'Y', 'N', 'C', '',
        to_char(current_date - 1, 'YYYY/MM/DD'), '09:12:30', 'DEMO', 'DEMO-PC');
INSERT INTO POSVouchBulkDetl (CO, Branch, BatchNo, VoucherNo, VoucherKey, VoucherValue, Status, VouchName, CellNo,
                              VouchAddr, SMSDelivered, SMSText)
VALUES
       ('01', '01', 1, '5555555590018', '5555-55559-0018', 150, 'U', 'LINDIWE DUBE', '0821234567', '', '', ''),
       ('01', '01', 1, '5555555590025', '5555-55559-0025', 150, 'U', 'SIPHO NAIDOO', '0605551234', '', '', ''),
       ('01', '01', 1, '5555555590032', '5555-55559-0032', 200, 'U', 'ANN SMITH', '0715550002', '', '', ''),
       ('01', '01', 2, '5555555590049', '5555-55559-0049', 100, 'U', 'THANDI MOKOENA', '0835550003', '', to_char(current_date - 1, 'YYYY/MM/DD') || ' - 09:12:40 - DEMO', ''),
       ('01', '01', 2, '5555555590056', '5555-55559-0056', 100, 'U', '', '0845550004', '', to_char(current_date - 1, 'YYYY/MM/DD') || ' - 09:12:44 - DEMO', '');
UPDATE SYSNumbers SET Number = 2 WHERE CO = '01' AND Branch = '01' AND ModCode = 'POS' AND TxTp = 'POSVBN';


-- Park sales: four sales the tills of branch 01 put aside (three open, one
-- closed), with their item lines, so that the park sales list, its detail
-- screen and the park-sale slip have rows to show.
INSERT INTO POSParkHeader (CO, Branch, TxTp, TillNo, DocNo, Account, Name, TranDate, TranTime, Address1, Telephone,
                           SalesRep, Reference, Details, VATIndicator, TotalVAT, TotalExcl, TotalIncl, TotalTaxable,
                           TotalCostExcl, TotalCostIncl, Profit, TotalRebAmnt, AP, Status, DetailLines, Dispatch,
                           DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', 'POSCSH', 'T01', '100231', 'CASH', 'Cash Customer', to_char(current_date, 'YYYY/MM/DD'),
        '09:42:10', '', '', '', '', 'Customer fetching wallet', 'I', 44.87, 299.13, 344.00, 299.13, 209.39, 240.80,
        89.74, 0, to_char(current_date, 'YYYYMM')::integer, 'A', 2, 'N', to_char(current_date, 'YYYY/MM/DD'),
        '09:42:10', 'THANDI', 'TILL-T01'),
       ('01', '01', 'POSASL', 'T02', '100232', 'ANV001', 'Anvil Hardware', to_char(current_date, 'YYYY/MM/DD'),
        '11:05:33', '12 Forge Street', '011 555 0190', '', 'PO 4471', 'Awaiting order number', 'I', 135.00, 900.00,
        1035.00, 900.00, 630.00, 724.50, 270.00, 15.00, to_char(current_date, 'YYYYMM')::integer, 'A', 2, 'N',
        to_char(current_date, 'YYYY/MM/DD'), '11:05:33', 'PIETER', 'TILL-T02'),
       ('01', '01', 'POSCSH', 'T01', '100229', 'CASH', 'Cash Customer', to_char(current_date - 1, 'YYYY/MM/DD'),
        '16:20:00', '', '', '', '', 'Layby deposit', 'I', 13.50, 90.00, 103.50, 90.00, 63.00, 72.45, 27.00, 0,
        to_char(current_date - 1, 'YYYYMM')::integer, 'A', 1, 'N', to_char(current_date - 1, 'YYYY/MM/DD'),
        '16:20:00', 'THANDI', 'TILL-T01'),
       ('01', '01', 'POSCSH', 'T03', '100224', 'CASH', 'Cash Customer', to_char(current_date - 2, 'YYYY/MM/DD'),
        '10:00:00', '', '', '', '', 'Customer left', 'I', 6.75, 45.00, 51.75, 45.00, 31.50, 36.23, 13.50, 0,
        to_char(current_date - 2, 'YYYYMM')::integer, 'I', 1, 'N', to_char(current_date - 2, 'YYYY/MM/DD'),
        '10:00:00', 'DEMO', 'TILL-T03');
INSERT INTO POSParkDetails (CO, Branch, TxTp, TillNo, DocNo, Account, TranDate, LineNo, StockCode, LinkCode,
                            Description1, Quantity, Price, PriceExcl, PriceIncl, LineVAT, LineTotal, LineTotalExcl,
                            LineTotalIncl, LinkQty)
VALUES ('01', '01', 'POSCSH', 'T01', '100231', 'CASH', to_char(current_date, 'YYYY/MM/DD'), 1, 'CEM50', '',
        'Cement 50kg', 3, 89.95, 78.22, 89.95, 35.20, 269.85, 234.65, 269.85, 0),
       ('01', '01', 'POSCSH', 'T01', '100231', 'CASH', to_char(current_date, 'YYYY/MM/DD'), 2, 'BOLT10', 'BOLT10-BOX',
        'Bolt M10 x 100mm (box of 10)', 1.5, 49.43, 42.98, 49.43, 9.67, 74.15, 64.48, 74.15, 10),
       ('01', '01', 'POSASL', 'T02', '100232', 'ANV001', to_char(current_date, 'YYYY/MM/DD'), 1, 'CEM50', '',
        'Cement 50kg', 10, 89.95, 78.22, 89.95, 117.33, 899.50, 782.17, 899.50, 0),
       ('01', '01', 'POSASL', 'T02', '100232', 'ANV001', to_char(current_date, 'YYYY/MM/DD'), 2, 'SAND1', '',
        'Building sand 1 cube', 1, 135.50, 117.83, 135.50, 17.67, 135.50, 117.83, 135.50, 0),
       ('01', '01', 'POSCSH', 'T01', '100229', 'CASH', to_char(current_date - 1, 'YYYY/MM/DD'), 1, 'PAINT5', '',
        'Roof paint 5L', 1, 103.50, 90.00, 103.50, 13.50, 103.50, 90.00, 103.50, 0),
       ('01', '01', 'POSCSH', 'T03', '100224', 'CASH', to_char(current_date - 2, 'YYYY/MM/DD'), 1, 'BRUSH50', '',
        'Paint brush 50mm', 3, 17.25, 15.00, 17.25, 6.75, 51.75, 45.00, 51.75, 0);

-- Close of day: the demo branch cashes up deferred (BRANCH parameter 14
-- "Y"): the balance-up board closes each till as it is balanced, and the
-- close of day of the consolidation screen moves today's open cash-office
-- day into history without waiting for the open tills. The day-end slip
-- goes to the demo user's slip printer (a file that scripts/run names).
INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue) VALUES ('01', '01', '', '', 14, 'Y');

-- Stock item enquiry: two years of daily statistics of cement (CEM50) on the
-- main branch up to today, its suppliers, goods received and a supplier
-- return, transfers in and out, purchase orders, a running and a coming
-- promotion, the cement supplier's active rebate, the second supplier's
-- costs and a manufacturer link, so that "Item Stats" of the item sales
-- statistics opens STK120 with every page filled.
INSERT INTO CRDMaster (CO, Branch, Account, Name, Status, Reason, Trade)
VALUES ('01', '01', 'SUP01', 'PPC Cement Supplies', 'O', '', 'Y'),
       ('01', '01', 'SUP04', 'Second cement supplier', 'H', 'PRICE', 'Y');
INSERT INTO STKDailyStats (CO, Branch, StockCode, LinkCode, Period, DayNo, LinkQty, SaleCostEx, SaleExcl, RebateExcl)
SELECT '01', '01', 'CEM50', '', to_char(d, 'YYYYMM')::integer, extract(day FROM d)::integer, q.qty,
       q.qty * 72.50, q.qty * 85.13, q.qty * 1.50
  FROM generate_series(current_date - 730, current_date, interval '1 day') AS d
  JOIN LATERAL (SELECT (8 + extract(dow FROM d) * 3 + extract(day FROM d)::integer % 5)::double precision AS qty) q
       ON true;
UPDATE STKMaster SET BuyCostExcl = 71.00, BuyCostIncl = 81.65, RebateLastExcl = 1.50, RebateAvgExcl = 1.45
 WHERE CO = '01' AND Branch = '01' AND StockCode = 'CEM50';
INSERT INTO SYSTxTp (ModCode, TxTp, TxTpDesc)
SELECT v.ModCode, v.TxTp, v.TxTpDesc
  FROM (VALUES ('STK', 'STKGRV', 'Goods Received'), ('STK', 'STKRTD', 'Goods Returned to Supplier')) AS v(ModCode, TxTp, TxTpDesc)
 WHERE NOT EXISTS (SELECT 1 FROM SYSTxTp t WHERE t.TxTp = v.TxTp);
INSERT INTO STKGRVHead (CO, Branch, TxTp, GRVNo, GRVDate, Account, GRVStatus, OrderNo, GRVTotalIncl)
SELECT '01', '01', CASE WHEN n = 3 THEN 'STKRTD' ELSE 'STKGRV' END, 'ENQ' || (1000 + n),
       to_char(current_date - n * 14, 'YYYY/MM/DD'), CASE WHEN n = 5 THEN 'SUP04' ELSE 'SUP01' END,
       CASE WHEN n = 0 THEN 'O' ELSE 'C' END, 'PO' || (500 + n), 400 * 83.38
  FROM generate_series(0, 11) AS n;
INSERT INTO STKGRVDetl (CO, Branch, TxTp, GRVNo, GRVDate, Account, StockCode, LinkCode, RecvQty, RecvFreeQty,
                        RecvPrice, RecvTotal, RecvTotalIncl, RecvDocCharges, RecvDocDisc)
SELECT CO, Branch, TxTp, GRVNo, GRVDate, Account, 'CEM50', '', 400, CASE WHEN GRVNo = 'ENQ1002' THEN 10 ELSE 0 END,
       72.50, 400 * 72.50, 400 * 83.38, 0.40, 0.25
  FROM STKGRVHead WHERE CO = '01' AND GRVNo LIKE 'ENQ1%';
INSERT INTO STKDocHdr (CO, Branch, TxTp, DocNo, TranDate, FromBranch, ToBranch, TotalIncl)
VALUES ('01', '01', 'STKIBI', 'IBI2001', to_char(current_date - 9, 'YYYY/MM/DD'), '21', '01', 50 * 83.38),
       ('01', '01', 'STKIBO', 'IBO3001', to_char(current_date - 4, 'YYYY/MM/DD'), '01', '22', 20 * 83.38);
INSERT INTO STKDocDet (CO, Branch, TxTp, DocNo, StockCode, LinkCode, Quantity, TotalExcl)
VALUES ('01', '01', 'STKIBI', 'IBI2001', 'CEM50', '', 50, 50 * 72.50),
       ('01', '01', 'STKIBO', 'IBO3001', 'CEM50', '', 20, 20 * 72.50);
INSERT INTO PUROrdHdr (CO, Branch, OrderNo, OrderDate, DeliveryDate, Account, Status)
SELECT '01', '01', 'PO' || (500 + n), to_char(current_date - n * 14 - 3, 'YYYY/MM/DD'),
       to_char(current_date - n * 14, 'YYYY/MM/DD'), 'SUP01', CASE WHEN n = 0 THEN 'P' ELSE 'C' END
  FROM generate_series(0, 11) AS n;
INSERT INTO PUROrdDet (CO, Branch, OrderNo, StockCode, LinkCode, Quantity, FreeQty, RecvQty, RecFreeQty, PriceExcl,
                       PriceIncl, TotalIncl)
SELECT CO, Branch, OrderNo, 'CEM50', '', 400, 0, CASE WHEN Status = 'P' THEN 250 ELSE 400 END, 0, 72.50, 83.38,
       400 * 83.38
  FROM PUROrdHdr WHERE CO = '01' AND OrderNo LIKE 'PO5%';
INSERT INTO STKCPRHdr (CO, Branch, CPRNo, CPRType, Description, FromDate, ToDate)
VALUES ('01', '01', 'CPR01', 'P', 'Builders month', to_char(current_date - 10, 'YYYY/MM/DD'),
        to_char(current_date + 20, 'YYYY/MM/DD')),
       ('01', '01', 'CPR02', 'P', 'Winter special', to_char(current_date + 30, 'YYYY/MM/DD'),
        to_char(current_date + 60, 'YYYY/MM/DD'));
INSERT INTO STKCPRDet (CO, Branch, CPRNo, StockCode, LinkCode, Description1, PriceExcl, PriceIncl, FreeStockCode,
                       FreeDescription1, FreeQty, FreePer)
VALUES ('01', '01', 'CPR01', 'CEM50', '', 'Cement 50kg', 82.00, 94.30, '', '', 0, 0),
       ('01', '01', 'CPR02', 'CEM50', '', 'Cement 50kg', 84.00, 96.60, 'SAND1', 'Building sand 1 cube', 1, 50);
INSERT INTO CRDRebateMst (CO, Account, RebateNo, Description, FromDate, ToDate, Status)
VALUES ('01', 'SUP01', 1, 'Annual volume rebate', to_char(date_trunc('year', current_date), 'YYYY/MM/DD'),
        to_char(date_trunc('year', current_date) + interval '1 year' - interval '1 day', 'YYYY/MM/DD'), 'A');
INSERT INTO CRDRebateDet (CO, Account, RebateNo, SeqNo, RebateCode, Description, RebatePerc, Settlement, ClaimMethod,
                          ClaimFreq, Product, Dept, ValueType, RebateType, Costed, ApplyDisc, ApplyProfit)
VALUES ('01', 'SUP01', 1, 1, 'SETT', 'Settlement discount', 2.50, 'Y', 'I', 'M', 'N', 'N', 'P', 'S', 'Y', 'N', 'Y'),
       ('01', 'SUP01', 1, 2, 'VOL', 'Volume over target', 1.25, 'N', 'C', 'Q', 'Y', 'Y', 'P', 'V', 'N', 'N', 'Y');
UPDATE STKAltSuppliers SET SupplierStatus = 'H', StatusReason = 'PRICE', BuyCostExcl = 73.10, BuyCostIncl = 84.07,
                           CCYCode = 'ZAR', CCYBuyCost = 73.10
 WHERE CO = '01' AND Branch = '01' AND StockCode = 'CEM50' AND Account = 'SUP04';
INSERT INTO STKManufacturers (CO, ManufCode, ManufName)
SELECT '01', 'PPC', 'PPC Cement'
 WHERE NOT EXISTS (SELECT 1 FROM STKManufacturers WHERE CO = '01' AND ManufCode = 'PPC');
INSERT INTO STKMstManufItems (CO, Branch, StockCode, LinkCode, ManufCode, OEMNumber, OEMBrand, EANNumber)
VALUES ('01', '01', 'CEM50', '', 'PPC', 'PPC-425N-50', 'SUREBUILD', '6009000000501');


-- Cashier commissions: cement sold on the tills the cashiers cashed up on
-- 2024/05/14 and 2024/05/15 (a return among them), and one saved run of
-- 2.00 a bag from a base price of 70.00, so the cashier commission list
-- shows a run and a new run over May finds the same figures. The list's
-- menu item needs right POS 36 and its launcher POS 11: the administrators
-- hold both (granted here unless already held).
INSERT INTO SYSGrpAccess (CO, UserGroup, ModCode, AccessNo, AccessName, Options)
SELECT '01', 'ADM', 'POS', n, '', 'Y'
  FROM unnest(ARRAY[11, 36]) AS n
 WHERE NOT EXISTS (SELECT 1 FROM SYSGrpAccess g
                    WHERE g.CO = '01' AND g.UserGroup = 'ADM' AND g.ModCode = 'POS' AND g.AccessNo = n);
INSERT INTO DOCHeader (CO, Branch, SourceBranch, TxTp, DocNo, TillNo, Account, Name, TranDate, TranTime,
                       TotalExcl, TotalVAT, TotalIncl)
VALUES ('01', '01', '01', 'POSCSH', 'CCM0001', 'T01', 'CASH', 'Cash Customer', '2024/05/14', '09:10:00', 391.10, 58.66, 449.76),
       ('01', '01', '01', 'POSCSH', 'CCM0002', 'T01', 'CASH', 'Cash Customer', '2024/05/15', '10:20:00', 234.66, 35.20, 269.86),
       ('01', '01', '01', 'POSCSR', 'CCM0003', 'T01', 'CASH', 'Cash Customer', '2024/05/15', '15:45:00', 78.22, 11.73, 89.95),
       ('01', '01', '01', 'POSCSH', 'CCM0004', 'T02', 'CASH', 'Cash Customer', '2024/05/15', '11:05:00', 625.76, 93.86, 719.62);
INSERT INTO DOCDetails (CO, Branch, SourceBranch, TxTp, TillNo, DocNo, Account, TranDate, LineNo, StockType,
                        StockCode, LinkCode, Description1, Units, Quantity, LinkQty, Price, PriceExcl, PriceIncl,
                        LineTotalExcl, LineTotalIncl, LineVAT, CostExcl, CostIncl, TotalCostExcl, TotalCostIncl,
                        Profit, RebAmnt, VATIndicator)
VALUES ('01', '01', '01', 'POSCSH', 'T01', 'CCM0001', 'CASH', '2024/05/14', 1, 'N', 'CEM50', '', 'Cement 50kg', 1, 5,
        5, 89.95, 78.22, 89.95, 391.10, 449.76, 58.66, 72.50, 83.38, 362.50, 416.90, 28.60, 0, 'I'),
       ('01', '01', '01', 'POSCSH', 'T01', 'CCM0002', 'CASH', '2024/05/15', 1, 'N', 'CEM50', '', 'Cement 50kg', 1, 3,
        3, 89.95, 78.22, 89.95, 234.66, 269.86, 35.20, 72.50, 83.38, 217.50, 250.14, 17.16, 0, 'I'),
       ('01', '01', '01', 'POSCSR', 'T01', 'CCM0003', 'CASH', '2024/05/15', 1, 'N', 'CEM50', '', 'Cement 50kg', 1, 1,
        1, 89.95, 78.22, 89.95, 78.22, 89.95, 11.73, 72.50, 83.38, 72.50, 83.38, 5.72, 0, 'I'),
       ('01', '01', '01', 'POSCSH', 'T02', 'CCM0004', 'CASH', '2024/05/15', 1, 'N', 'CEM50', '', 'Cement 50kg', 1, 8,
        8, 89.95, 78.22, 89.95, 625.76, 719.62, 93.86, 72.50, 83.38, 580.00, 667.04, 45.76, 0, 'I');
INSERT INTO PosCashierComHdr (CO, Branch, ComNo, FromDate, ToDate, BasePrice, SalesExcl, CostExcl, Profit, Quantity,
                              DTODate, DTOTime, DTOUser, DTOMacID, Description1, TotalCashiers, TotalCommission,
                              Commission, StockCode)
VALUES ('01', '01', 1, '2024/05/01', '2024/05/31', 70, 1173.30, 1087.50, 85.80, 15, '2024/06/01', '08:30:00', 'DEMO',
        'BACKOFFICE-1', 'Cement 50kg', 2, 30, 2, 'CEM50');
INSERT INTO PosCashierComDet (CO, Branch, ComNo, StockCode, CashierName, Quantity, SalesExcl, CostExcl, Profit,
                              Rebate, Commission, TotalCommission, FromDate, ToDate, BasePrice, Description1)
VALUES ('01', '01', 1, 'CEM50', 'Pieter van Wyk - E002', 13, 1016.86, 942.50, 74.36, 0, 2, 26, '2024/05/01',
        '2024/05/31', 70, 'Cement 50kg'),
       ('01', '01', 1, 'CEM50', 'Thandi Mokoena - E001', 2, 156.44, 145.00, 11.44, 0, 2, 4, '2024/05/01',
        '2024/05/31', 70, 'Cement 50kg');
UPDATE SYSNumbers SET Number = GREATEST(Number, 1)
 WHERE CO = '01' AND Branch = '01' AND ModCode = 'POS' AND TxTp = 'POSCOM';


-- Vouchers sold on account: the voucher stock item (POS parameter 11), a
-- largest voucher value (POS parameter 18), the voucher message and the
-- staff voucher type, so that the open batch 1 can be authorised and bulk
-- vouchers generated for Anvil Hardware; Bolt Builders works with an
-- open-to-buy pre-authorisation of today.
INSERT INTO STKMaster (CO, Branch, StockType, StockCode, LinkCode, Description1, Description2, DeptCode, Units)
VALUES ('01', '01', 'S', 'VOUCHER', '', 'Gift voucher', 'Sold on account', 'VCH', 1);
INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue)
VALUES ('01', '01', 'POS', '', 11, 'VOUCHER'), ('01', '01', 'POS', '', 18, '2000');
-- Vouchers stay valid 30 days, charity vouchers 90.
INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue)
VALUES ('01', '', '', '', 14, '30'), ('01', '', '', '', 15, '90');
INSERT INTO SYSCodeMaster (CO, CodeType, Code, Description, UserFld1) VALUES ('01', 'POSVCT', 'B', 'Tarvik Staff Voucher', '30');
INSERT INTO SysTxanSMS (CO, Branch, TxTp, MsgType, TxtHeader, TxtTrailer)
VALUES ('01', '01', 'POSVNO', 'C', 'Hi @AccName#, your voucher @DocNo# of R@Amount#', ' is valid until @TranDate#.');
UPDATE DEBMaster SET PreAuthInd = 'Y' WHERE CO = '01' AND Branch = '01' AND Account = 'BOL001';
INSERT INTO DEBPreAuth (CO, Branch, Account, TranDate, OpenToBuy, TotalUsed, Status, DTODate, DTOTime, DTOUser, DTOMacID)
VALUES ('01', '01', 'BOL001', to_char(current_date, 'YYYY/MM/DD'), 1500, 0, 'O', to_char(current_date, 'YYYY/MM/DD'),
        '07:30:00', 'DEMO', 'DEMO-PC');

-- Cash office: the demo day ready for its close of day. The cash office's
-- pickup of today holds what the tills gave up today (5 150.50 cash,
-- 920.25 on cards, 20.00 in wallets), so the consolidation's "[2] Till
-- Pickups" and its till pickups page show one figure; the closing float
-- counted is what the day's movements leave in the cash office (2 000.00
-- opening float + 5 170.50 cash and wallets picked up - 635.00 paid out +
-- 1 200.00 back from the ATM = 7 735.50), so the day reads BALANCED. GLG
-- parameter 40 is the ledger account of the tills' cash-out and cash-in
-- payouts, which the close's ledger posting needs.
UPDATE POSCOFPickUps SET Cash = 5150.50, CreditCards = 920.25, Wallets = 20
 WHERE CO = '01' AND Branch = '01' AND COFTillNo = 'C01' AND PickUpDate = to_char(current_date, 'YYYY/MM/DD');
INSERT INTO POSCOFConsolidate (CO, Branch, TranDate, Openfloat, Closefloat, Closefloatcapture, DTODate, DTOTime,
                               DTOUser, DTOMacID)
VALUES ('01', '01', to_char(current_date, 'YYYY/MM/DD'), 2000, 7735.50, 7735.50, to_char(current_date, 'YYYY/MM/DD'),
        '17:30:00', 'DEMO', 'COF-PC');
INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue) VALUES ('01', '', 'GLG', '', 40, '8410');

-- Salesrep commissions: both reps earn commission on every head group, the
-- stock items fall in two head groups, the main branch's cement sales of the
-- last days were rung up by Anna Botha at the counter and by Sipho Dlamini
-- on account, and the run screen opens with a base limit of 1 000.00, 5 %
-- commission from the base GP% up and 2.5 % below it (POS parameters 1 to 3).
UPDATE SYSSalesReps SET EarnComm = 'Y', SalesCategory = 'A', CommissionType = 'P'
 WHERE CO = '01' AND Branch = '01' AND RepCode IN ('R01', 'R02');
INSERT INTO STKCATEGORY0 (CO, Category0, Description)
VALUES ('01', 'BM', 'Building Materials'), ('01', 'HW', 'Hardware and Paint');
UPDATE STKMaster SET Food = CASE WHEN DeptCode IN ('BLD', 'TIL') THEN 'BM' ELSE 'HW' END
 WHERE CO = '01' AND Branch = '01';
UPDATE DOCHeader SET SalesRep = CASE WHEN TxTp = 'POSASL' THEN 'R01' ELSE 'R02' END
 WHERE CO = '01' AND Branch = '01' AND DocNo LIKE 'STKPOS%' AND COALESCE(SalesRep, '') = '';
INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue)
VALUES ('01', '01', 'POS', '', 1, '1000'), ('01', '01', 'POS', '', 2, '5'), ('01', '01', 'POS', '', 3, '2.5');
-- and last month's run of both reps, number 2 of the branch's commission
-- runs (the cashier run above is number 1).
INSERT INTO PosCommissionHdr (CO, Branch, ComNo, FromDate, ToDate, BaseLimit, TargetComm, BelowTargetComm, BaseGP,
                              SalesExcl, CostExcl, Profit, NetSales, Commpaid, Netcommpaid, DTODate, DTOTime,
                              DTOUser, DTOMacID)
SELECT '01', '01', 2, to_char(m, 'YYYY/MM/DD'), to_char(m + interval '1 month' - interval '1 day', 'YYYY/MM/DD'),
       1000, 5, 2.5, 20, 28320, 21384, 6936, 26320, 1094.25, 1094.25,
       to_char(m + interval '1 month', 'YYYY/MM/DD'), '08:15:00', 'DEMO', 'BACKOFFICE-1'
  FROM (SELECT date_trunc('month', current_date) - interval '1 month' AS m) AS p;
INSERT INTO PosCommissionDet (CO, Branch, ComNo, RepCode, RepName, Invoices, Crnotes, Cashsalecnt, CashSales,
                              Accsalecnt, AccountSales, Cashretncnt, CashReturns, Accretncnt, AccReturns, SalesExcl,
                              CostExcl, Profit, Commission, Netcommission)
VALUES ('01', '01', 2, 'R01', 'Sipho Dlamini', 42, 2, 30, 7650, 12, 11210, 1, 210, 1, 200, 18450, 13284, 5166,
        872.50, 872.50),
       ('01', '01', 2, 'R02', 'Anna Botha', 35, 1, 33, 8940, 2, 1080, 1, 150, 0, 0, 9870, 8100, 1770, 221.75,
        221.75);
UPDATE SYSNumbers SET Number = GREATEST(Number, 2)
 WHERE CO = '01' AND Branch = '01' AND ModCode = 'POS' AND TxTp = 'POSCOM';
