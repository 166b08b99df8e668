-- The installation's "TimeZone" setting, trimmed; NULL when blank (the
-- database server's own zone). The business date and the zone check both
-- take the zone from here.
CREATE OR REPLACE FUNCTION corvane_install_zone() RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT NULLIF(trim(SetValue), '')::varchar FROM vcInstallSettings WHERE SetKey = 'TimeZone'
$$;

-- The business date in the installation's zone, whatever TimeZone the
-- client session runs with (PGTZ, SET TimeZone). The server's own zone is
-- its log_timezone, which clients cannot change.
CREATE OR REPLACE FUNCTION corvane_server_date() RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT to_char((now() AT TIME ZONE COALESCE(corvane_install_zone(), current_setting('log_timezone')))::date,
                   'YYYY/MM/DD')::varchar
$$;

-- The installation's zone when the server does not know it as a zone
-- (every business date read would fail), else NULL. A blank setting is the
-- server's own zone and always known.
CREATE OR REPLACE FUNCTION corvane_unknown_time_zone() RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
    zone varchar := corvane_install_zone();
BEGIN
    IF zone IS NULL THEN
        RETURN NULL;
    END IF;
    BEGIN
        PERFORM now() AT TIME ZONE zone;
    EXCEPTION WHEN invalid_parameter_value OR feature_not_supported THEN
        RETURN zone;
    END;
    RETURN NULL;
END
$$;
