-- Company database: branch sales statistics. The rounding routine's rule in
-- SQL, the daily statistics by item, the indexes the statistics read by, and
-- the stock, creditor tables whose day totals the branch day view shows.

-- The rounding routine's rule (sg_RoundTo): Value rounded to |Decimals|
-- decimals (at most 20), a tie to the even neighbour, judged on the value's
-- decimal form at 15 significant digits (float8 -> numeric gives that form):
-- 2.675 is a tie and rounds to 2.68, 0.7 + 0.105 rounds as 0.805. When the
-- last decimal lies beyond those 15 digits the value comes back unchanged.
-- Never a negative zero.
CREATE OR REPLACE FUNCTION corvane_roundto(decimals integer, value double precision)
RETURNS double precision
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    d     integer := least(abs(decimals), 20);
    p     double precision;
    x     double precision;
    f     double precision;
    n     numeric;
    s     numeric;
    r     numeric;
BEGIN
    IF value = 0 THEN
        RETURN 0;
    END IF;
    IF value = 'NaN'::float8 OR value = 'Infinity'::float8 OR value = '-Infinity'::float8 THEN
        RETURN value;
    END IF;
    -- Most values lie well clear of a tie: the scaled double tells the
    -- direction, and the whole number over the power of ten is the double
    -- nearest the rounded decimal. Near a tie, or near the 15th digit, the
    -- decimal form decides.
    p := power(10::float8, d);
    IF abs(value) < 0.999999 * power(10::float8, 14 - d) THEN
        x := value * p;
        f := x - floor(x);
        IF abs(f - 0.5) > abs(x) * 1e-12 + 1e-9 THEN
            RETURN (CASE WHEN f > 0.5 THEN ceil(x) ELSE floor(x) END) / p + 0.0;
        END IF;
    END IF;
    n := value::numeric;
    -- the last decimal lies beyond the 15 significant digits: nothing to round
    IF abs(n) >= power(10::numeric, 14 - d) THEN
        RETURN value;
    END IF;
    s := n * power(10::numeric, d);
    IF abs(s - trunc(s)) = 0.5 THEN
        r := 2 * round(s / 2);
    ELSE
        r := round(s);
    END IF;
    IF r = 0 THEN
        RETURN 0;
    END IF;
    RETURN (r / power(10::numeric, d))::float8;
END;
$$;

-- A percentage of the statistics: Part / Base x 100 rounded to two decimals
-- by the rounding routine's rule; 0 when either is 0 (not worked out).
CREATE OR REPLACE FUNCTION pos_stats_percent(part double precision, base double precision)
RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN coalesce(part, 0) = 0 OR coalesce(base, 0) = 0 THEN 0
                ELSE corvane_roundto(2, part / base * 100) END
$$;

-- Sales statistics read document headers and lines by the branch they belong
-- to, the day and the type; the summed columns ride in the index.
CREATE INDEX IF NOT EXISTS DOCHeader_stats_idx ON DOCHeader (CO, SourceBranch, TranDate, TxTp)
    INCLUDE (TotalExcl, TotalVAT, TotalIncl, TotalCostExcl, TotalCostIncl, Profit, TotalExempt, TotalTaxable,
             TotalRebAmnt, DocDiscount, RoundingDown, RoundingUp, DetailLines);
CREATE INDEX IF NOT EXISTS DOCDetails_stats_idx ON DOCDetails (CO, SourceBranch, TranDate, TxTp)
    INCLUDE (StockCode, LinkCode, Description1, Units, Quantity, LinkQty, TotalCostExcl, LineTotalExcl, Profit,
             RebAmnt);

-- The daily statistics by item of a branch over a range of days (both
-- included): the document lines of the branch (their SourceBranch), one row
-- per type, stock code, link code, description and units with the summed
-- figures; LineRebates is the rebate amount times the quantity. Return lines
-- ("POSCSR", "POSART") come negative, so sales and returns together add up
-- to sales less returns. No document status is tested.
CREATE OR REPLACE FUNCTION pos_dailystats(p_co text, p_branch text, p_from text, p_to text,
                                          p_sales boolean, p_returns boolean)
RETURNS TABLE (TxTp varchar, StockCode varchar, LinkCode varchar, Description1 varchar, Units integer,
               Quantity double precision, LinkQty double precision, TotalCostExcl double precision,
               LineTotalExcl double precision, Profit double precision, LineRebates double precision)
LANGUAGE sql STABLE AS $$
    SELECT d.TxTp, d.StockCode, d.LinkCode, d.Description1, d.Units,
           SUM(d.Quantity) * g.sign, SUM(d.LinkQty) * g.sign, SUM(d.TotalCostExcl) * g.sign,
           SUM(d.LineTotalExcl) * g.sign, SUM(d.Profit) * g.sign, SUM(d.RebAmnt * d.Quantity) * g.sign
      FROM DOCDetails d
      JOIN (VALUES ('POSCSH'::varchar, 1.0::float8, true), ('POSASL', 1.0, true),
                   ('POSCSR', -1.0, false), ('POSART', -1.0, false)) AS g (txtp, sign, sale)
        ON g.txtp = d.TxTp
     WHERE d.CO = p_co AND d.SourceBranch = p_branch AND d.TranDate BETWEEN p_from AND p_to
       AND d.TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')
       AND ((g.sale AND p_sales) OR (NOT g.sale AND p_returns))
     GROUP BY d.TxTp, d.StockCode, d.LinkCode, d.Description1, d.Units, g.sign
$$;

CREATE OR REPLACE FUNCTION pos_dailystats_sales(p_co text, p_branch text, p_from text, p_to text)
RETURNS TABLE (TxTp varchar, StockCode varchar, LinkCode varchar, Description1 varchar, Units integer,
               Quantity double precision, LinkQty double precision, TotalCostExcl double precision,
               LineTotalExcl double precision, Profit double precision, LineRebates double precision)
LANGUAGE sql STABLE AS $$ SELECT * FROM pos_dailystats(p_co, p_branch, p_from, p_to, true, false) $$;

CREATE OR REPLACE FUNCTION pos_dailystats_returns(p_co text, p_branch text, p_from text, p_to text)
RETURNS TABLE (TxTp varchar, StockCode varchar, LinkCode varchar, Description1 varchar, Units integer,
               Quantity double precision, LinkQty double precision, TotalCostExcl double precision,
               LineTotalExcl double precision, Profit double precision, LineRebates double precision)
LANGUAGE sql STABLE AS $$ SELECT * FROM pos_dailystats(p_co, p_branch, p_from, p_to, false, true) $$;

CREATE OR REPLACE FUNCTION pos_dailystats_all(p_co text, p_branch text, p_from text, p_to text)
RETURNS TABLE (TxTp varchar, StockCode varchar, LinkCode varchar, Description1 varchar, Units integer,
               Quantity double precision, LinkQty double precision, TotalCostExcl double precision,
               LineTotalExcl double precision, Profit double precision, LineRebates double precision)
LANGUAGE sql STABLE AS $$ SELECT * FROM pos_dailystats(p_co, p_branch, p_from, p_to, true, true) $$;

-- Fills a session work table of the item statistics screen in one
-- statement from one of the three functions above (p_kind "S" sales, "R"
-- returns, anything else both), with the four ratios worked out by
-- pos_stats_percent; answers the rows written. The table is the session's
-- own work table (tmp_...), named as an identifier, never as SQL text.
CREATE OR REPLACE FUNCTION pos_dailystats_fill(p_table text, p_kind text, p_co text, p_branch text,
                                               p_from text, p_to text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    fn   text := CASE p_kind WHEN 'S' THEN 'pos_dailystats_sales' WHEN 'R' THEN 'pos_dailystats_returns'
                             ELSE 'pos_dailystats_all' END;
    rows integer;
BEGIN
    IF p_table !~ '^tmp_[A-Za-z0-9_]+$' THEN
        RAISE EXCEPTION 'not a work table: %', p_table;
    END IF;
    EXECUTE format(
        'INSERT INTO %I (Type, TxTp, StockCode, LinkCode, Description1, Units, Quantity, LinkQty, CostExcl,'
        '                SalesExcl, Profit, GP, Rebates, NetProfit, NetGP, MUP, NetMUP)'
        ' SELECT CASE WHEN s.TxTp IN (''POSCSH'', ''POSASL'') THEN ''0'' ELSE ''1'' END, coalesce(s.TxTp, ''''),'
        '        coalesce(s.StockCode, ''''), coalesce(s.LinkCode, ''''), coalesce(s.Description1, ''''),'
        '        coalesce(s.Units, 0), s.Quantity, s.LinkQty, s.TotalCostExcl, s.LineTotalExcl, s.Profit,'
        '        pos_stats_percent(s.Profit, s.LineTotalExcl), s.LineRebates, s.Profit + s.LineRebates,'
        '        pos_stats_percent(s.Profit + s.LineRebates, s.LineTotalExcl),'
        '        pos_stats_percent(s.Profit, s.TotalCostExcl),'
        '        pos_stats_percent(s.Profit + s.LineRebates, s.TotalCostExcl)'
        '   FROM %I($1, $2, $3, $4) s',
        lower(p_table), fn)
    USING p_co, p_branch, p_from, p_to;
    GET DIAGNOSTICS rows = ROW_COUNT;
    RETURN rows;
END;
$$;

-- Goods received and returned to suppliers, stock documents and creditor
-- transactions: the columns the branch day view sums.
CREATE TABLE IF NOT EXISTS STKGRVHead (
    RecID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY
);
ALTER TABLE STKGRVHead
    ADD COLUMN IF NOT EXISTS CO           varchar(10),
    ADD COLUMN IF NOT EXISTS Branch       varchar(10),
    ADD COLUMN IF NOT EXISTS TxTp         varchar(6),
    ADD COLUMN IF NOT EXISTS GRVNo        varchar(15),
    ADD COLUMN IF NOT EXISTS GRVDate      varchar(10),
    ADD COLUMN IF NOT EXISTS GRVTotalIncl double precision DEFAULT 0 NOT NULL;
CREATE INDEX IF NOT EXISTS STKGRVHead_stats_idx ON STKGRVHead (CO, Branch, GRVDate, TxTp);

CREATE TABLE IF NOT EXISTS STKDocHdr (
    RecID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY
);
ALTER TABLE STKDocHdr
    ADD COLUMN IF NOT EXISTS CO        varchar(10),
    ADD COLUMN IF NOT EXISTS Branch    varchar(10),
    ADD COLUMN IF NOT EXISTS TxTp      varchar(6),
    ADD COLUMN IF NOT EXISTS DocNo     varchar(15),
    ADD COLUMN IF NOT EXISTS TranDate  varchar(10),
    ADD COLUMN IF NOT EXISTS TotalIncl double precision DEFAULT 0 NOT NULL;
CREATE INDEX IF NOT EXISTS STKDocHdr_stats_idx ON STKDocHdr (CO, Branch, TranDate, TxTp);

CREATE TABLE IF NOT EXISTS CRDTxans (
    RecID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY
);
ALTER TABLE CRDTxans
    ADD COLUMN IF NOT EXISTS CO       varchar(10),
    ADD COLUMN IF NOT EXISTS Branch   varchar(10),
    ADD COLUMN IF NOT EXISTS Account  varchar(20),
    ADD COLUMN IF NOT EXISTS TxTp     varchar(6),
    ADD COLUMN IF NOT EXISTS DocNo    varchar(15),
    ADD COLUMN IF NOT EXISTS TranDate varchar(10),
    ADD COLUMN IF NOT EXISTS Amount   double precision DEFAULT 0 NOT NULL;
CREATE INDEX IF NOT EXISTS CRDTxans_stats_idx ON CRDTxans (CO, Branch, TranDate);
