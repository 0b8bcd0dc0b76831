-- The sortie database: the thirteen lesson tables, bases, the database version and the lookup
-- tables with their rows. Every lesson-table column is text; numbers, flags and choices are stored
-- as text by the pages that edit them. Keys compare without case, as the editor's finds do.
--
--   sqlite3 sortie.mdb < kettleby/schema/sortie.sql
--
-- (The file keeps the name the stations know it by; it is an SQLite database.)
BEGIN;
CREATE TABLE "Sortie Table" (
  "Base ID" TEXT,
  "Lesson ID" TEXT,
  "Miscellaneous Notes" TEXT,
  "Part Task ID" TEXT,
  "Sortie Description" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Aircraft Config" (
  "Lesson ID" TEXT,
  "Base ID" TEXT,
  "Master Light Level" TEXT,
  "Master Light Level Activate" TEXT,
  "External Power" TEXT,
  "Wheel Chocks" TEXT,
  "Number of Pilots" TEXT,
  "Overspeed Mute" TEXT,
  "Gear Warning Mute" TEXT,
  "Left Fuel Quantity" TEXT,
  "Right Fuel Quantity" TEXT,
  "Chatter Rate" TEXT,
  "Quickstart" TEXT,
  "Display Propeller" TEXT,
  "Rear Seat View" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Weather Globals" (
  "Lesson ID" TEXT,
  "Base ID" TEXT,
  "Surface Wind Altitude AGL" TEXT,
  "Cruise Wind Altitude MSL" TEXT,
  "Weather Mode" TEXT,
  "Windshear Model" TEXT,
  "Windshear Intensity" TEXT,
  "Windshear Enable" TEXT,
  "Microburst Model" TEXT,
  "Microburst Intensity" TEXT,
  "Microburst Position" TEXT,
  "Microburst Enable" TEXT,
  "Cruise Wind Direction" TEXT,
  "Cruise Wind Speed - knots" TEXT,
  "Turbulence Enable" TEXT,
  "Turbulence Intensity" TEXT,
  "Moon Azimuth" TEXT,
  "Moon Elevation" TEXT,
  "Moon Phase" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Maps" (
  "Approach Plot Scale" TEXT,
  "Area Map Auto Center" TEXT,
  "Area Map Auto Scale" TEXT,
  "Area Map Center Airport ID" TEXT,
  "Area Map Center On Aircraft" TEXT,
  "Area Map Center On Airport" TEXT,
  "Area Map Scale" TEXT,
  "Area Map Spider Web Airport ID" TEXT,
  "Area Map Spider Web Navaid ID" TEXT,
  "Area Map Spider Web Type" TEXT,
  "Base ID" TEXT,
  "Lesson ID" TEXT,
  "Plotara Init Data" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Reposition" (
  "Active Airport" TEXT,
  "Active Runway" TEXT,
  "Base ID" TEXT,
  "Lesson ID" TEXT,
  "Reposition Airspeed" TEXT,
  "Reposition Altitude MSL" TEXT,
  "Reposition Command" TEXT,
  "Reposition Heading" TEXT,
  "Reposition Latitude" TEXT,
  "Reposition Longitude" TEXT,
  "Reposition Navaid Distance" TEXT,
  "Reposition Navaid ID" TEXT,
  "Reposition Navaid Radial" TEXT,
  "Formation Command" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Symbol Display" (
  "Lesson ID" TEXT,
  "Base ID" TEXT,
  "Symbol Display ILS" TEXT,
  "Symbol Display ILS Text" TEXT,
  "Symbol Display VOR" TEXT,
  "Symbol Display VOR Text" TEXT,
  "Symbol Display NDB" TEXT,
  "Symbol Display NDB Text" TEXT,
  "Symbol Display Airports" TEXT,
  "Symbol Display Airport Text" TEXT,
  "Symbol Display Markers" TEXT,
  "Symbol Display Waypoints" TEXT,
  "Symbol Display Jet Routes" TEXT,
  "Symbol Display Victor Routes" TEXT,
  "Symbol Display Lead Aircraft" TEXT,
  "Symbol Display Wing Aircraft" TEXT,
  "Symbol Display LatLon Grid" TEXT,
  "Symbol Display Mouse LatLon" TEXT,
  "Symbol Display Weather Areas" TEXT,
  "Symbol Display Decimal Degrees" TEXT,
  "Symbol Display Obstacles Text" TEXT,
  "Symbol Display Lines Text" TEXT,
  "Symbol Display Lines" TEXT,
  "Symbol Display Obstacles" TEXT,
  "Symbol Display Practice Areas Text" TEXT,
  "Symbol Display Practice Areas" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Threats" (
  "Lesson ID" TEXT,
  "Base ID" TEXT,
  "Threat 1 Aircraft Type" TEXT,
  "Threat 1 Bearing" TEXT,
  "Threat 1 Relative Altitude" TEXT,
  "Threat 1 Distance" TEXT,
  "Threat 1 Time" TEXT,
  "Threat 1 Vertical Start Position" TEXT,
  "Threat 1 Speed" TEXT,
  "Threat 1 Vertical Closure Rate" TEXT,
  "Threat 1 Display on NACWS" TEXT,
  "Threat 1 Enable" TEXT,
  "Threat 2 Aircraft Type" TEXT,
  "Threat 2 Bearing" TEXT,
  "Threat 2 Relative Altitude" TEXT,
  "Threat 2 Distance" TEXT,
  "Threat 2 Time" TEXT,
  "Threat 2 Vertical Start Position" TEXT,
  "Threat 2 Speed" TEXT,
  "Threat 2 Vertical Closure Rate" TEXT,
  "Threat 2 Display on NACWS" TEXT,
  "Threat 2 Enable" TEXT,
  "Ground Hazard Vehicle Type" TEXT,
  "Ground Hazard Path" TEXT,
  "Ground Hazard Enable" TEXT,
  "Ground Hazard Pause" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Weather Area 1" (
  "Lesson ID" TEXT,
  "Base ID" TEXT,
  "Use Weather Area 1" TEXT,
  "Weather Area Radius 1" TEXT,
  "Active Airport 1" TEXT,
  "Active Runway 1" TEXT,
  "Field Pressure Hg 1" TEXT,
  "Field Temperature F 1" TEXT,
  "RVR Feet 1" TEXT,
  "Visibility sm 1" TEXT,
  "Time of Day 1" TEXT,
  "Upper Cloud Top 1" TEXT,
  "Upper Cloud Bottom 1" TEXT,
  "Upper Cloud Type 1" TEXT,
  "Lower Cloud Top 1" TEXT,
  "Lower Cloud Bottom 1" TEXT,
  "Lower Cloud Type 1" TEXT,
  "Cirrus 1" TEXT,
  "Scud 1" TEXT,
  "Fog Type 1" TEXT,
  "Fog Top 1" TEXT,
  "Surface Wind Direction 1" TEXT,
  "Surface Wind Speed 1" TEXT,
  "Wind Gust Speed 1" TEXT,
  "Wind Gust Variation 1" TEXT,
  "Precipitation Type 1" TEXT,
  "Precipitation Intensity 1" TEXT,
  "Lightning 1" TEXT,
  "Hail 1" TEXT,
  "Runway Condition Rating 1" TEXT,
  "Runway Contamination 1" TEXT,
  "Blowing Contaminant 1" TEXT,
  "Runway Skidmarks 1" TEXT,
  "Ice Quantity 1" TEXT,
  "Ice Time 1" TEXT,
  "Turbulence Intensity 1" TEXT,
  "Turbulence Enable 1" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Weather Area 2" (
  "Lesson ID" TEXT,
  "Base ID" TEXT,
  "Use Weather Area 2" TEXT,
  "Weather Area Radius 2" TEXT,
  "Active Airport 2" TEXT,
  "Active Runway 2" TEXT,
  "Field Pressure Hg 2" TEXT,
  "Field Temperature F 2" TEXT,
  "RVR Feet 2" TEXT,
  "Visibility sm 2" TEXT,
  "Time of Day 2" TEXT,
  "Upper Cloud Top 2" TEXT,
  "Upper Cloud Bottom 2" TEXT,
  "Upper Cloud Type 2" TEXT,
  "Lower Cloud Top 2" TEXT,
  "Lower Cloud Bottom 2" TEXT,
  "Lower Cloud Type 2" TEXT,
  "Cirrus 2" TEXT,
  "Scud 2" TEXT,
  "Fog Type 2" TEXT,
  "Fog Top 2" TEXT,
  "Surface Wind Direction 2" TEXT,
  "Surface Wind Speed 2" TEXT,
  "Wind Gust Speed 2" TEXT,
  "Wind Gust Variation 2" TEXT,
  "Precipitation Type 2" TEXT,
  "Precipitation Intensity 2" TEXT,
  "Lightning 2" TEXT,
  "Hail 2" TEXT,
  "Runway Condition Rating 2" TEXT,
  "Runway Contamination 2" TEXT,
  "Blowing Contaminant 2" TEXT,
  "Runway Skidmarks 2" TEXT,
  "Ice Quantity 2" TEXT,
  "Ice Time 2" TEXT,
  "Turbulence Intensity 2" TEXT,
  "Turbulence Enable 2" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Weather Area 3" (
  "Lesson ID" TEXT,
  "Base ID" TEXT,
  "Use Weather Area 3" TEXT,
  "Weather Area Radius 3" TEXT,
  "Active Airport 3" TEXT,
  "Active Runway 3" TEXT,
  "Field Pressure Hg 3" TEXT,
  "Field Temperature F 3" TEXT,
  "RVR Feet 3" TEXT,
  "Visibility sm 3" TEXT,
  "Time of Day 3" TEXT,
  "Upper Cloud Top 3" TEXT,
  "Upper Cloud Bottom 3" TEXT,
  "Upper Cloud Type 3" TEXT,
  "Lower Cloud Top 3" TEXT,
  "Lower Cloud Bottom 3" TEXT,
  "Lower Cloud Type 3" TEXT,
  "Cirrus 3" TEXT,
  "Scud 3" TEXT,
  "Fog Type 3" TEXT,
  "Fog Top 3" TEXT,
  "Surface Wind Direction 3" TEXT,
  "Surface Wind Speed 3" TEXT,
  "Wind Gust Speed 3" TEXT,
  "Wind Gust Variation 3" TEXT,
  "Precipitation Type 3" TEXT,
  "Precipitation Intensity 3" TEXT,
  "Lightning 3" TEXT,
  "Hail 3" TEXT,
  "Runway Condition Rating 3" TEXT,
  "Runway Contamination 3" TEXT,
  "Blowing Contaminant 3" TEXT,
  "Runway Skidmarks 3" TEXT,
  "Ice Quantity 3" TEXT,
  "Ice Time 3" TEXT,
  "Turbulence Intensity 3" TEXT,
  "Turbulence Enable 3" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Weather Area 4" (
  "Lesson ID" TEXT,
  "Base ID" TEXT,
  "Use Weather Area 4" TEXT,
  "Weather Area Radius 4" TEXT,
  "Active Airport 4" TEXT,
  "Active Runway 4" TEXT,
  "Field Pressure Hg 4" TEXT,
  "Field Temperature F 4" TEXT,
  "RVR Feet 4" TEXT,
  "Visibility sm 4" TEXT,
  "Time of Day 4" TEXT,
  "Upper Cloud Top 4" TEXT,
  "Upper Cloud Bottom 4" TEXT,
  "Upper Cloud Type 4" TEXT,
  "Lower Cloud Top 4" TEXT,
  "Lower Cloud Bottom 4" TEXT,
  "Lower Cloud Type 4" TEXT,
  "Cirrus 4" TEXT,
  "Scud 4" TEXT,
  "Fog Type 4" TEXT,
  "Fog Top 4" TEXT,
  "Surface Wind Direction 4" TEXT,
  "Surface Wind Speed 4" TEXT,
  "Wind Gust Speed 4" TEXT,
  "Wind Gust Variation 4" TEXT,
  "Precipitation Type 4" TEXT,
  "Precipitation Intensity 4" TEXT,
  "Lightning 4" TEXT,
  "Hail 4" TEXT,
  "Runway Condition Rating 4" TEXT,
  "Runway Contamination 4" TEXT,
  "Blowing Contaminant 4" TEXT,
  "Runway Skidmarks 4" TEXT,
  "Ice Quantity 4" TEXT,
  "Ice Time 4" TEXT,
  "Turbulence Intensity 4" TEXT,
  "Turbulence Enable 4" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Recordings" (
  "Lesson ID" TEXT,
  "Base ID" TEXT,
  "Demo File 1" TEXT,
  "Demo File 2" TEXT,
  "Demo File 3" TEXT,
  "Demo File 4" TEXT,
  "Demo File 5" TEXT,
  "Demo File 6" TEXT,
  "Demo File 7" TEXT,
  "Demo File 8" TEXT,
  "Demo File 9" TEXT,
  "Demo File 10" TEXT,
  "Formation Lead File 1" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Malfunctions" (
  "Lesson ID" TEXT,
  "Base ID" TEXT,
  "Malfunction 1 Label" TEXT,
  "Malfunction 1 Description" TEXT,
  "Malfunction 1 Activation" TEXT,
  "Malfunction 1 Preselect 1 Type" TEXT,
  "Malfunction 1 Preselect 1 Operator" TEXT,
  "Malfunction 1 Preselect 1 Value" TEXT,
  "Malfunction 1 Preselect Logical" TEXT,
  "Malfunction 1 Preselect 2 Type" TEXT,
  "Malfunction 1 Preselect 2 Operator" TEXT,
  "Malfunction 1 Preselect 2 Value" TEXT,
  "Malfunction 2 Label" TEXT,
  "Malfunction 2 Description" TEXT,
  "Malfunction 2 Activation" TEXT,
  "Malfunction 2 Preselect 1 Type" TEXT,
  "Malfunction 2 Preselect 1 Operator" TEXT,
  "Malfunction 2 Preselect 1 Value" TEXT,
  "Malfunction 2 Preselect Logical" TEXT,
  "Malfunction 2 Preselect 2 Type" TEXT,
  "Malfunction 2 Preselect 2 Operator" TEXT,
  "Malfunction 2 Preselect 2 Value" TEXT,
  "Malfunction 3 Label" TEXT,
  "Malfunction 3 Description" TEXT,
  "Malfunction 3 Activation" TEXT,
  "Malfunction 3 Preselect 1 Type" TEXT,
  "Malfunction 3 Preselect 1 Operator" TEXT,
  "Malfunction 3 Preselect 1 Value" TEXT,
  "Malfunction 3 Preselect Logical" TEXT,
  "Malfunction 3 Preselect 2 Type" TEXT,
  "Malfunction 3 Preselect 2 Operator" TEXT,
  "Malfunction 3 Preselect 2 Value" TEXT,
  "Malfunction 4 Label" TEXT,
  "Malfunction 4 Description" TEXT,
  "Malfunction 4 Activation" TEXT,
  "Malfunction 4 Preselect 1 Type" TEXT,
  "Malfunction 4 Preselect 1 Operator" TEXT,
  "Malfunction 4 Preselect 1 Value" TEXT,
  "Malfunction 4 Preselect Logical" TEXT,
  "Malfunction 4 Preselect 2 Type" TEXT,
  "Malfunction 4 Preselect 2 Operator" TEXT,
  "Malfunction 4 Preselect 2 Value" TEXT,
  "Malfunction 5 Label" TEXT,
  "Malfunction 5 Description" TEXT,
  "Malfunction 5 Activation" TEXT,
  "Malfunction 5 Preselect 1 Type" TEXT,
  "Malfunction 5 Preselect 1 Operator" TEXT,
  "Malfunction 5 Preselect 1 Value" TEXT,
  "Malfunction 5 Preselect Logical" TEXT,
  "Malfunction 5 Preselect 2 Type" TEXT,
  "Malfunction 5 Preselect 2 Operator" TEXT,
  "Malfunction 5 Preselect 2 Value" TEXT,
  UNIQUE("Base ID" COLLATE NOCASE, "Lesson ID" COLLATE NOCASE)
);
CREATE TABLE "Bases" (
  "Base ID" TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  "Base Name" TEXT
);
CREATE TABLE "DatabaseVersion" (
  "Version" TEXT
);
INSERT INTO "DatabaseVersion" VALUES ('1.0');

-- Lookup tables: the lists of the lesson pages, read in row order; a page stores the
-- position of the choice in that order, not its [Ordinal].
CREATE TABLE "wx_cloudType" (
  "Ordinal" TEXT,
  "Text" TEXT
);
INSERT INTO "wx_cloudType" VALUES
  ('0', 'None'),
  ('1', 'Cumulus'),
  ('2', 'Stratus'),
  ('3', 'Cumulonimbus'),
  ('4', 'Altostratus'),
  ('5', 'Stratocumulus');
CREATE TABLE "wx_fogType" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "wx_fogType" VALUES
  (0, 'None'),
  (1, 'Ground Fog'),
  (2, 'Patchy Fog'),
  (3, 'Layered Fog');
CREATE TABLE "wx_icing_quantity" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "wx_icing_quantity" VALUES
  (0, 'None'),
  (1, 'Trace'),
  (2, 'Light'),
  (3, 'Moderate'),
  (4, 'Severe');
CREATE TABLE "wx_icing_time" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "wx_icing_time" VALUES
  (0, 'Off'),
  (1, '1 Minute'),
  (2, '5 Minutes'),
  (3, '10 Minutes'),
  (4, '30 Minutes');
CREATE TABLE "wx_precipIntensity" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "wx_precipIntensity" VALUES
  (1, 'Light'),
  (2, 'Moderate'),
  (3, 'Heavy');
CREATE TABLE "wx_precipType" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "wx_precipType" VALUES
  (0, 'None'),
  (1, 'Rain'),
  (2, 'Snow'),
  (3, 'Sleet'),
  (4, 'Hail'),
  (5, 'Freezing Rain');
CREATE TABLE "wx_runway_conditions" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "wx_runway_conditions" VALUES
  (0, 'Dry'),
  (1, 'Wet'),
  (2, 'Standing Water'),
  (3, 'Slush'),
  (4, 'Snow'),
  (5, 'Ice');
CREATE TABLE "wx_timeOfDay" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "wx_timeOfDay" VALUES
  (1, 'Dawn'),
  (2, 'Day'),
  (3, 'Dusk'),
  (4, 'Night');
CREATE TABLE "microburst_model" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "microburst_model" VALUES
  (0, 'Model 1 - Dry'),
  (1, 'Model 2 - Wet'),
  (2, 'Model 3 - Gust Front');
CREATE TABLE "microburst_position" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "microburst_position" VALUES
  (0, 'Takeoff Path'),
  (1, 'Approach Path'),
  (2, 'Overhead Field');
CREATE TABLE "microburst_windshear_intensity" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "microburst_windshear_intensity" VALUES
  (0, 'Light'),
  (1, 'Moderate'),
  (2, 'Severe');
CREATE TABLE "windshear_model" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "windshear_model" VALUES
  (0, 'Headwind Shear'),
  (1, 'Tailwind Shear'),
  (2, 'Crosswind Shear'),
  (3, 'Downdraft');
CREATE TABLE "Reposition_Select" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "Reposition_Select" VALUES
  (0, 'None'),
  (1, 'Runway Threshold'),
  (2, 'Takeoff Position'),
  (3, '1 NM Final'),
  (4, '3 NM Final'),
  (5, '5 NM Final'),
  (6, '10 NM Final'),
  (7, 'Downwind'),
  (8, 'Base Leg'),
  (9, 'Crosswind'),
  (10, 'Upwind'),
  (11, 'Holding Short'),
  (12, 'Ramp'),
  (13, 'Overhead 1500 ft'),
  (14, 'Initial Approach Fix'),
  (15, 'Final Approach Fix'),
  (16, 'Missed Approach Point'),
  (17, 'Circling Area'),
  (18, 'Departure End'),
  (19, 'Parking'),
  (20, 'Latitude / Longitude'),
  (21, 'Navaid Radial / Distance'),
  (22, 'Formation');
CREATE TABLE "Formation_Select" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "Formation_Select" VALUES
  (0, 'None'),
  (1, 'Fingertip Left'),
  (2, 'Fingertip Right'),
  (3, 'Echelon Left'),
  (4, 'Echelon Right'),
  (5, 'Trail');
CREATE TABLE "nacws_type" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "nacws_type" VALUES
  (0, 'Light Single'),
  (1, 'Light Twin'),
  (2, 'Business Jet'),
  (3, 'Airliner'),
  (4, 'Helicopter');
CREATE TABLE "nacws_vert_pos" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "nacws_vert_pos" VALUES
  (0, 'Level'),
  (1, 'Above'),
  (2, 'Below'),
  (3, 'Climbing'),
  (4, 'Descending');
CREATE TABLE "vis_ground_hazard_type" (
  "Ordinal" INTEGER,
  "Text" TEXT
);
INSERT INTO "vis_ground_hazard_type" VALUES
  (0, 'Fuel Truck'),
  (1, 'Baggage Cart'),
  (2, 'Tug'),
  (3, 'Fire Truck'),
  (4, 'Deer');
CREATE TABLE "malf_preselect_boolean" (
  "Ordinal" INTEGER,
  "Preselect Boolean" TEXT
);
INSERT INTO "malf_preselect_boolean" VALUES
  (0, 'None'),
  (1, 'AND'),
  (2, 'OR');
CREATE TABLE "malf_preselect_operator" (
  "Ordinal" INTEGER,
  "Preselect Operator" TEXT
);
INSERT INTO "malf_preselect_operator" VALUES
  (0, '<'),
  (1, '<='),
  (2, '='),
  (3, '>='),
  (4, '>');
CREATE TABLE "malf_preselect_type" (
  "Ordinal" INTEGER,
  "Preselect Type" TEXT
);
INSERT INTO "malf_preselect_type" VALUES
  (0, 'Altitude'),
  (1, 'Airspeed'),
  (2, 'Time'),
  (3, 'Heading'),
  (4, 'Distance');
COMMIT;
