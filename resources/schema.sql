-- The catalogue "imageDB.dat": one row of title-block attributes per
-- described file, shipped empty beside the program.
--
-- Every attribute is text. F9, the issue date, holds "yyyy-MM-dd" (or NULL
-- or "" for none), so that text comparisons order dates. Fname, the full
-- path, is the key of every lookup; nothing makes it unique, and it is
-- compared exactly (names on Linux differ by case). The columns lie in the
-- order Fid, F1 to F10, FPath, Fname, F11, the order in which the copy of a
-- record with attributes lists them.
CREATE TABLE dwc (
  Fid   INTEGER,
  F1    TEXT,
  F2    TEXT,
  F3    TEXT,
  F4    TEXT,
  F5    TEXT,
  F6    TEXT,
  F7    TEXT,
  F8    TEXT,
  F9    TEXT,
  F10   TEXT,
  FPath TEXT,
  Fname TEXT,
  F11   TEXT
);
CREATE INDEX dwc_Fname ON dwc (Fname);
