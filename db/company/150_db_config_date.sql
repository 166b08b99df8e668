-- The date the company database's schema was last upgraded, shown beside its
-- version on the system information screen.
ALTER TABLE SYSDBConfig ADD COLUMN IF NOT EXISTS DBUpdateDate varchar(10);
