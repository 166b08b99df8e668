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
