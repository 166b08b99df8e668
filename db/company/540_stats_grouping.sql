-- Company database: the daily statistics by item grouped in memory, and
-- their percentages worked out in the statement.
--
-- The lines of a branch and range are summed per type and item in one hashed
-- pass; the sign of a return is applied once per group, not per line. The
-- rows and figures are those of the earlier form of the function.
CREATE OR REPLACE FUNCTION pos_dailystats(p_co text, p_branch text, p_from text, p_to text,
                                          p_sales boolean, p_returns boolean)
RETURNS TABLE (TxTp varchar, StockCode varchar, LinkCode varchar, Description1 varchar, Units integer,
               Quantity double precision, LinkQty double precision, TotalCostExcl double precision,
               LineTotalExcl double precision, Profit double precision, LineRebates double precision)
LANGUAGE sql STABLE AS $$
    SELECT g.TxTp, g.StockCode, g.LinkCode, g.Description1, g.Units,
           g.Quantity * g.sign, g.LinkQty * g.sign, g.TotalCostExcl * g.sign, g.LineTotalExcl * g.sign,
           g.Profit * g.sign, g.LineRebates * g.sign
      FROM (SELECT d.TxTp, d.StockCode, d.LinkCode, d.Description1, d.Units,
                   CASE WHEN d.TxTp IN ('POSCSR', 'POSART') THEN -1.0::float8 ELSE 1.0::float8 END AS sign,
                   SUM(d.Quantity) AS Quantity, SUM(d.LinkQty) AS LinkQty, SUM(d.TotalCostExcl) AS TotalCostExcl,
                   SUM(d.LineTotalExcl) AS LineTotalExcl, SUM(d.Profit) AS Profit,
                   SUM(d.RebAmnt * d.Quantity) AS LineRebates
              FROM DOCDetails d
             WHERE d.CO = p_co AND d.SourceBranch = p_branch AND d.TranDate BETWEEN p_from AND p_to
               AND ((p_sales AND d.TxTp IN ('POSCSH', 'POSASL')) OR (p_returns AND d.TxTp IN ('POSCSR', 'POSART')))
             GROUP BY d.TxTp, d.StockCode, d.LinkCode, d.Description1, d.Units) g
$$;

-- A branch's year holds some tens of thousands of type and item groups: the
-- fill has the memory to hash them instead of sorting its lines on disk. Its
-- estimated cost passes the bar for compiling the statement, which then
-- takes longer than the few expressions it speeds up.
ALTER FUNCTION pos_dailystats_fill(text, text, text, text, text, text) SET work_mem = '64MB';
ALTER FUNCTION pos_dailystats_fill(text, text, text, text, text, text) SET jit = off;

-- The percentage of the statistics as before: Part / Base x 100 rounded to
-- two decimals by corvane_roundto, 0 when either is 0. Written as one
-- expression the planner folds into the calling statement, with
-- corvane_roundto's own first step (a value well clear of a tie, the scaled
-- double deciding) inline; a value near a tie or too large for it is handed
-- to corvane_roundto itself.
CREATE OR REPLACE FUNCTION pos_stats_percent(part double precision, base double precision)
RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN coalesce(part, 0) = 0 OR coalesce(base, 0) = 0 THEN 0
                WHEN abs(part / base * 100) < 0.999999::float8 * 1e12::float8
                     AND abs((part / base * 100 * 100) - floor(part / base * 100 * 100) - 0.5::float8)
                         > abs(part / base * 100 * 100) * 1e-12::float8 + 1e-9::float8
                THEN (CASE WHEN (part / base * 100 * 100) - floor(part / base * 100 * 100) > 0.5::float8
                           THEN ceil(part / base * 100 * 100) ELSE floor(part / base * 100 * 100) END) / 100::float8
                     + 0::float8
                ELSE corvane_roundto(2, part / base * 100) END
$$;
