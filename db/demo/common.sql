-- Demo rows of the common control database. Run by scripts/run through psql
-- with the variables dbhost, dbname, dbuser and dbpswd naming the demo
-- company database.
INSERT INTO vcSettings (Suite, DisplayName, DisplaySeq, DBType, SvrCatCode, DBConnector, DBHost, DBDBase,
                        DBUser, DBPswd, DBOnAzure, VReportPath, DefCO, DefBranch)
VALUES ('CORVANE', 'Corvane Demo Trading', 1, 'QOR', '', 'PG', :'dbhost', :'dbname', :'dbuser', :'dbpswd',
        'N', '', '01', '01');

INSERT INTO vcMainMenu (Suite, PgmName, DisplayName) VALUES
    ('CORVANE', 'qorPOS', 'CORVANE : Point of Sale'),
    ('CORVANE', 'qorEOD', 'CORVANE : End of Day');

-- Definitions of the parameters and rights this module reads.
INSERT INTO vcSysParmControl (Suite, ParmType, ModCode, ParmNo, ParmName, DefaultValue) VALUES
    ('CORVANE', 'C', 'SYS', 29, 'Home currency name', ''),
    ('CORVANE', 'C', 'SYS', 30, 'Capture foreign currency lines', 'N'),
    ('CORVANE', 'C', 'SYS', 32, 'Home currency code', ''),
    ('CORVANE', 'C', 'SYS', 40, 'Cash-up decimals', '2'),
    ('CORVANE', 'C', 'SYS', 69, 'Default bank code', ''),
    ('CORVANE', 'C', 'SYS', 80, 'Foreign currency 1', ''),
    ('CORVANE', 'B', 'SYS', 1, 'Branch warehouse', ''),
    ('CORVANE', 'B', 'SYS', 134, 'Offline tills', 'N'),
    ('CORVANE', 'B', 'SYS', 140, 'Slip titles from warehouse', 'N'),
    ('CORVANE', 'B', 'SYS', 149, 'Branch details on documents', 'N'),
    ('CORVANE', 'M', 'SYS', 238, 'SMS gateway', 'H'),
    ('CORVANE', 'M', 'GLG', 28, 'Ledger posting by branch', 'N');

INSERT INTO vcSysAccess (Suite, ModCode, AccessNo, AccessName)
SELECT 'CORVANE', m, n, m || ' right ' || n
  FROM unnest(ARRAY['POS', 'COF']) AS m, generate_series(1, 45) AS n;

INSERT INTO vcSysAccess (Suite, ModCode, AccessNo, AccessName)
VALUES ('CORVANE', 'UTL', 1, 'Utilities'), ('CORVANE', 'UTL', 150, 'Change or delete other users'' grid filters');

-- The trigger monitor's right. The schema defines it too; the seed stays
-- complete without it.
INSERT INTO vcSysAccess (Suite, ModCode, AccessNo, AccessName)
SELECT 'CORVANE', 'POS', 46, 'Trigger monitor: resend or settle triggers'
 WHERE NOT EXISTS (SELECT 1 FROM vcSysAccess WHERE Suite = 'CORVANE' AND ModCode = 'POS' AND AccessNo = 46);

-- The administration screens' rights (day-end run deletion, release-note
-- refresh, till upgrade, parameter reload). The schema defines them too.
INSERT INTO vcSysAccess (Suite, ModCode, AccessNo, AccessName)
SELECT 'CORVANE', 'POS', n, name
  FROM (VALUES (47, 'Day-end log: delete a run'),
               (48, 'Release notes: refresh from the cloud'),
               (49, 'System information: upgrade the till database'),
               (50, 'System information: reload parameters and rights')) AS a(n, name)
 WHERE NOT EXISTS (SELECT 1 FROM vcSysAccess v WHERE v.Suite = 'CORVANE' AND v.ModCode = 'POS' AND v.AccessNo = a.n);

-- The ledger account of the tills' cash-out and cash-in payouts, which the
-- cash office's close of day posts.
INSERT INTO vcSysParmControl (Suite, ParmType, ModCode, ParmNo, ParmName, DefaultValue)
VALUES ('CORVANE', 'M', 'GLG', 40, 'Contra account of till cash-out and cash-in payouts', '');
