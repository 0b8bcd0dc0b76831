-- The malfunction database: one description per malfunction the stations can insert. The sortie
-- editor reads every row, in row order, to list the malfunctions of a lesson.
--
--   sqlite3 kwill-malf.mdb < kettleby/schema/malfunctions.sql
BEGIN;
CREATE TABLE "tblMalfDesc" (
  "MalfDescID" INTEGER PRIMARY KEY,
  "mfPgTitle" TEXT,
  "mfTitle" TEXT,
  "mfPopTitle" TEXT,
  "mfFPTitle0" TEXT,
  "mfFPTitle1" TEXT,
  "mfFPTitle2" TEXT,
  "mfType" INTEGER,
  "mfLabel" TEXT,
  "mfElmt" INTEGER,
  "mfVLabel" TEXT,
  "mfVElmt" INTEGER,
  "mfVDataType" INTEGER,
  "mfVMax0" TEXT,
  "mfVMax1" TEXT,
  "mfVMin0" TEXT,
  "mfVMin1" TEXT,
  "mfVDefault0" TEXT,
  "mfVDefault1" TEXT,
  "mfVUnits0" TEXT,
  "mfVUnits1" TEXT,
  "MalfDescPageNumber" TEXT,
  "mfCause" TEXT,
  "mfEffects" TEXT,
  "mfPagePosn0" INTEGER,
  "mfPagePosn1" INTEGER,
  "mfPopPosn" INTEGER,
  "mfATA" TEXT
);
INSERT INTO "tblMalfDesc" ("MalfDescID", "mfPgTitle", "mfTitle", "mfPopTitle", "mfType", "mfLabel", "mfElmt",
                           "MalfDescPageNumber", "mfCause", "mfEffects", "mfPagePosn0", "mfPopPosn", "mfATA") VALUES
  (1, 'Engine', 'Engine Fire', 'ENG FIRE', 1, 'ENG_FIRE', 1, '1',
   'A fuel line in the engine compartment leaks onto the exhaust manifold and ignites.',
   'The fire warning light comes on, smoke enters the cabin and engine power falls.', 1, 1, '26'),
  (2, 'Engine', 'Partial Power Loss', 'PWR LOSS', 1, 'ENG_PWR', 2, '1',
   'Carburettor icing restricts the air flow to the engine.',
   'RPM drops slowly; the engine runs rough until carburettor heat is applied.', 2, 2, '73'),
  (3, 'Electrical', 'Alternator Failure', 'ALT FAIL', 2, 'ELEC_ALT', 3, '2',
   'The alternator drive belt breaks.',
   'The ammeter shows a discharge and the low-voltage light comes on; the battery carries the load.', 1, 3, '24'),
  (4, 'Instruments', 'Vacuum Pump Failure', 'VAC FAIL', 2, 'INST_VAC', 4, '2',
   'The vacuum pump vanes shear.',
   'The attitude and heading indicators slowly drift and topple; the vacuum gauge reads zero.', 2, 4, '37'),
  (5, 'Instruments', 'Pitot Tube Blocked', 'PITOT BLK', 2, 'INST_PITOT', 5, '2',
   'Ice blocks the pitot tube; the drain hole stays open.',
   'The airspeed indicator falls to zero.', 3, 5, '34'),
  (6, 'Flight Controls', 'Flap Asymmetry', 'FLAP ASYM', 3, 'FCS_FLAP', 6, '3',
   'A flap actuator rod on the right wing fails.',
   'When flaps are extended the aircraft rolls to the left.', 1, 6, '27');
COMMIT;
