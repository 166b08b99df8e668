-- The installation's "TimeZone" setting when the server does not know it as
-- a zone (every business date read would fail), else NULL. A blank setting
-- is the server's own zone and always known.
CREATE OR REPLACE FUNCTION corvane_unknown_time_zone() RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
    zone varchar;
BEGIN
    SELECT NULLIF(trim(SetValue), '') INTO zone FROM vcInstallSettings WHERE SetKey = 'TimeZone';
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
