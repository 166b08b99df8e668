-- The rights that guard the side effects of the administration screens
-- (module "POS"): deleting a day-end run, refreshing the release notes from
-- the cloud, upgrading the till database on request and reloading the
-- session's parameters. Until a group or user is given one, the action needs
-- a supervisor's over-ride or is refused.
INSERT INTO vcSysAccess (Suite, ModCode, AccessNo, AccessName)
SELECT 'CORVANE', 'POS', n, name
  FROM (VALUES (47, 'Day-end log: delete a run'),
               (48, 'Release notes: refresh from the cloud'),
               (49, 'System information: upgrade the till database'),
               (50, 'System information: reload parameters and rights')) AS a(n, name)
 WHERE NOT EXISTS (SELECT 1 FROM vcSysAccess v WHERE v.Suite = 'CORVANE' AND v.ModCode = 'POS' AND v.AccessNo = a.n);
