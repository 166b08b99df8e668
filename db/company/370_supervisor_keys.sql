-- A user's number is what a supervisor key is made from: no two users may
-- share one (0 means "not numbered yet").
CREATE UNIQUE INDEX SYSUser_UserID ON SYSUser (UserID) WHERE UserID <> 0;
