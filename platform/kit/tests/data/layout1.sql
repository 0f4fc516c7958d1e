-- A plain data file of the keyed store as files were written before records
-- were kept beside their keys: every record in `records`, the keys apart.
-- Records are NUL-terminated texts, keys 40 characters padded with blanks.
PRAGMA application_id = 1364871985;
PRAGMA user_version = 1;
BEGIN;
CREATE TABLE store(kind INTEGER NOT NULL);
CREATE TABLE members(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE,
    kind INTEGER NOT NULL,
    compress INTEGER NOT NULL DEFAULT 0);
CREATE TABLE records(
    pos INTEGER PRIMARY KEY AUTOINCREMENT,
    member INTEGER NOT NULL,
    data BLOB NOT NULL);
CREATE TABLE keys(
    member INTEGER NOT NULL,
    key BLOB NOT NULL,
    pos INTEGER NOT NULL,
    PRIMARY KEY(member, key)) WITHOUT ROWID;
CREATE TABLE resources(
    member INTEGER NOT NULL,
    type INTEGER NOT NULL,
    number INTEGER NOT NULL,
    name BLOB NOT NULL,
    value BLOB NOT NULL,
    PRIMARY KEY(member, type, number, name)) WITHOUT ROWID;
INSERT INTO store(kind) VALUES(1);
INSERT INTO members(id, name, kind) VALUES(1, 'OLD.DAT', 1), (2, 'OLD.IDX', 2);
-- ALPHA: first record
INSERT INTO records(pos, member, data) VALUES(1, 1, x'6669727374207265636F726400');
INSERT INTO keys(member, key, pos) VALUES(2, x'414C5048412020202020202020202020202020202020202020202020202020202020202020202020', 1);
-- BRAVO: second record
INSERT INTO records(pos, member, data) VALUES(2, 1, x'7365636F6E64207265636F726400');
INSERT INTO keys(member, key, pos) VALUES(2, x'425241564F2020202020202020202020202020202020202020202020202020202020202020202020', 2);
-- DELTA: third record
INSERT INTO records(pos, member, data) VALUES(5, 1, x'7468697264207265636F726400');
INSERT INTO keys(member, key, pos) VALUES(2, x'44454C54412020202020202020202020202020202020202020202020202020202020202020202020', 5);
COMMIT;
