-- SPDX-License-Identifier: MIT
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

-- What a file operation of the program is about to do, written before it
-- touches a file and removed in the transaction of the catalogue change
-- that follows it. A row still here at a start was left by a run that was
-- killed half way; the start settles it by where the file is now, so that
-- every record follows its file. Names are kept as dwc keeps Fname: the
-- text, or the bytes of a name that is not UTF-8.
--   Kind 'rename': Path was to become Target.
--   Kind 'delete': Path was to go to the trash.
--   Kind 'copy':   Path was to be copied to Target with its record, whose
--                  FPath is Folder.
--   Kind 'folder': copies and moves were to write temporaries into Path.
-- Device and Inode name the file a rename or a delete acts on, and what a
-- copy's target was before it (NULL: nothing was there). Trash, for a
-- delete, notes the info files the trash held under the file's name before
-- the delete began: those are another program's (NULL: not known).
CREATE TABLE journal (
  Id     INTEGER PRIMARY KEY,
  Kind   TEXT NOT NULL,
  Path   BLOB NOT NULL,
  Target BLOB,
  Folder BLOB,
  Device INTEGER,
  Inode  INTEGER,
  Trash  BLOB
);
