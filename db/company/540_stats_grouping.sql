-- Company database: the daily statistics by item grouped in memory.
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
-- fill has the memory to hash them instead of sorting its lines on disk.
ALTER FUNCTION pos_dailystats_fill(text, text, text, text, text, text) SET work_mem = '64MB';
