-- Cloud control database ("CorvaneControl"): its tables come with the
-- release notes and report templates. This file marks the database as one
-- the schema tool manages.
CREATE TABLE IF NOT EXISTS corvane_cloud_info (
    Name  varchar(50) PRIMARY KEY,
    Value varchar(250)
);
INSERT INTO corvane_cloud_info (Name, Value) VALUES ('Database', 'CorvaneControl');
