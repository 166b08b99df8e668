-- Company database: password expiry per user group. A group with PswdExp
-- "Y" makes its users change their password PswdExpDays days after the last
-- change (SYSUser.PswdDate).
ALTER TABLE SYSUserGroup ADD COLUMN IF NOT EXISTS PswdExp varchar(1);
ALTER TABLE SYSUserGroup ADD COLUMN IF NOT EXISTS PswdExpDays integer DEFAULT 0 NOT NULL;
