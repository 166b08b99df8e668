-- The module code a main-menu row belongs to: the module switch finds a
-- module's window title by it.
ALTER TABLE vcMainMenu ADD COLUMN IF NOT EXISTS MenuCode varchar(10);
CREATE INDEX IF NOT EXISTS vcMainMenu_idx02 ON vcMainMenu (MenuCode);
