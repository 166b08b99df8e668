-- The right to resend trigger rows or mark them successful or failed on the
-- trigger monitor (module "POS", access number 46). Until a group or user is
-- given it, those changes need a supervisor's over-ride or are refused.
INSERT INTO vcSysAccess (Suite, ModCode, AccessNo, AccessName)
SELECT 'CORVANE', 'POS', 46, 'Trigger monitor: resend or settle triggers'
 WHERE NOT EXISTS (SELECT 1 FROM vcSysAccess WHERE Suite = 'CORVANE' AND ModCode = 'POS' AND AccessNo = 46);
