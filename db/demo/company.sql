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
