-- Common control database: the pictures the password log-in screen shows as
-- its background for a database entry (Img02 wins when both are set).
ALTER TABLE vcSettings ADD COLUMN IF NOT EXISTS Img01 bytea;
ALTER TABLE vcSettings ADD COLUMN IF NOT EXISTS Img02 bytea;
