-- Company database: a block of document numbers in one call.

-- Advances one sequence by p_count under its row lock and answers the first
-- and last number of the block; no row when the sequence is not defined or
-- p_count is below 1. The numbers of a block are given once, as those of
-- corvane_generate_number.
CREATE OR REPLACE FUNCTION corvane_generate_numbers(p_co varchar, p_branch varchar, p_modcode varchar,
                                                    p_txtp varchar, p_count integer)
RETURNS TABLE (first_number integer, last_number integer)
LANGUAGE sql AS $$
    UPDATE SYSNumbers AS n
       SET Number = n.Number + p_count
     WHERE rtrim(n.CO) = rtrim(p_co) AND rtrim(n.Branch) = rtrim(p_branch)
       AND rtrim(n.ModCode) = rtrim(p_modcode) AND rtrim(n.TxTp) = rtrim(p_txtp)
       AND p_count >= 1
    RETURNING n.Number - p_count + 1, n.Number;
$$;
