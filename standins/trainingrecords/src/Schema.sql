-- The stand-in training-records database. Values become variants by the column's declared type:
-- TEXT columns answer VT_BSTR, INTEGER columns VT_I4, DATE columns VT_DATE (from a number, or
-- from text "YYYY-MM-DD HH:MM[:SS[.fff]]"); NULL answers VT_NULL; a value of another kind answers
-- its own type (text VT_BSTR, integer VT_I4, real VT_R8; a TEXT column keeps numbers as text,
-- so write them as literals there); a blob is a typed literal: "EMPTY",
-- "NULL", "NULLBSTR", "I2 n", "I4 n", "R8 x", "DATE x" (x may be "nan"), "OBJECT" (VT_UNKNOWN: an
-- object of the server, counted among its live objects), "BYTES text" (VT_ARRAY | VT_UI1 holding
-- the bytes of text).
CREATE TABLE sched_events (instructor TEXT, student TEXT, event TEXT, sortiefile TEXT,
                           start DATE, duration INTEGER, end_time DATE, device TEXT);
CREATE TABLE training_orgs (name TEXT);
CREATE TABLE students (organisation TEXT, student TEXT, resid TEXT, sylid INTEGER, sylindex INTEGER,
                       acttime DATE, notacttime DATE);
CREATE TABLE syllabus_events (syl_id INTEGER, syl_evnt_name TEXT, syl_evnt_index INTEGER, rsrc_type TEXT);
CREATE TABLE product_syllabi (name TEXT, version TEXT, sylid INTEGER);
CREATE TABLE device_events (syllabus_id INTEGER, sylevent TEXT, sortiefile TEXT);
-- The instructor check answers `answer` for the user the server runs as, 0 when not listed.
CREATE TABLE instructors (user_name TEXT PRIMARY KEY, answer INTEGER NOT NULL);
-- Scripted faults by step: the creation steps DllGetClassObject, CreateInstance, Run and
-- QueryInterface (for the server's interface); each server operation by its name (About,
-- GetSchedEvents, ..., IsInstructor), where hresult 0 makes a list query answer no record set;
-- the record set steps EOF, MoveFirst, MoveNext and Collect, which fail once after_rows records
-- have been passed. source and description, when set, come with the failure as error information.
CREATE TABLE faults (step TEXT PRIMARY KEY, hresult INTEGER NOT NULL, source TEXT, description TEXT,
                     after_rows INTEGER NOT NULL DEFAULT 0);

INSERT INTO sched_events VALUES
  ('J. Okafor', 'M. Lindqvist', 'IFR-03 Holding', 'sorties\ifr03.srt', '2024-03-05 09:30', 15000, '2024-03-05 11:00', 'FTD-2'),
  ('J. Okafor', 'A. Brennan', 'VFR-01 Circuits', 'sorties\vfr01.srt', '2024-03-05 13:00', NULL, '2024-03-05 14:30', 'FTD-1'),
  ('R. Castellano', 'T. Nakamura', 'NAV-02 Cross-country', 'nav02.srt', NULL, 20000, NULL, 'FFS-A'),
  ('R. Castellano', 'Zoë Ødegård', 'EMER | Engine failure', 'emer 01.srt', '2024-03-06 08:29:59.6', 12345, '2024-03-06 08:29:59.4', 'FTD-1'),
  ('Historic', 'Wright', 'First flight', 'kitty.srt', '1899-12-29 06:00', 10000, -1.75, 'Glider'),
  (X'49322037', X'4934203432', 'Wrong types', X'4E554C4C42535452', 'not a date', 'I4 text', X'44415445206E616E', X'49342037');

INSERT INTO training_orgs VALUES ('  Høgfjell Aero  '), ('North | South Academy'), ('Ridgeway Flight School'), (NULL);

INSERT INTO students VALUES
  ('Høgfjell Aero', 'Zoë Ødegård', 'R-1001', 12, 3, '1899-12-30 01:30', '1899-12-30 00:45'),
  ('Høgfjell Aero', 'T. Nakamura', 'R-1002', 14, NULL, NULL, '1899-12-30 02:15'),
  ('Høgfjell Aero', NULL, 'R-1003', 12, 1, '1899-12-30 00:10', NULL),
  ('Ridgeway Flight School', 'A. Brennan', 'R-2001', 21, 5, '1899-12-30 10:05', '1899-12-30 03:00'),
  ('Ridgeway Flight School', 'M. Lindqvist', 'R-2002', -7, -2, '1899-12-30 00:00', '1899-12-30 23:59:59.7');

INSERT INTO syllabus_events VALUES
  (12, 'Basic handling', 1, 'FTD'),
  (12, 'Steep turns', 2, 'FTD'),
  (12, 'Stalls | spins', 3, NULL),
  (14, 'Radio navigation', 1, 'FFS'),
  (21, 'Circuits', 1, 'FTD');

INSERT INTO product_syllabi VALUES
  ('Private Pilot', '2.1', 12),
  ('Instrument Rating', '1.0', 14),
  ('Multi-Crew Cooperation', NULL, 21),
  ('Type Rating', '3', 99);

INSERT INTO device_events VALUES
  (12, 'Basic handling', 'ppl\handling.srt'),
  (12, 'Steep turns', 'ppl\turns.srt'),
  (14, 'Radio navigation', 'ir\radionav.srt'),
  (21, 'Circuits', NULL);
