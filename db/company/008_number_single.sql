-- Company database: the single number is a block of one.

-- Same signature and answers as before (the advanced NUMBER; no row when
-- the sequence is not defined), drawn through corvane_generate_numbers so
-- that one statement advances every sequence.
CREATE OR REPLACE FUNCTION corvane_generate_number(p_co varchar, p_branch varchar, p_modcode varchar, p_txtp varchar)
RETURNS TABLE (number integer)
LANGUAGE sql AS $$
    SELECT b.last_number FROM corvane_generate_numbers(p_co, p_branch, p_modcode, p_txtp, 1) AS b;
$$;
