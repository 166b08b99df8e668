-- Demo rows of the common control database. Run by scripts/run through psql
-- with the variables dbhost, dbname, dbuser and dbpswd naming the demo
-- company database.
INSERT INTO vcSettings (Suite, DisplayName, DisplaySeq, DBType, SvrCatCode, DBConnector, DBHost, DBDBase,
                        DBUser, DBPswd, DBOnAzure, VReportPath, DefCO, DefBranch)
VALUES ('CORVANE', 'Corvane Demo Trading', 1, 'QOR', '', 'PG', :'dbhost', :'dbname', :'dbuser', :'dbpswd',
        'N', '', '01', '01');
