<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
<context>
    <name>CDialogLatLon</name>
    <message>
        <source>Lat/Lon</source>
        <translation>Lat/Lon</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>&apos;</source>
        <translation>&apos;</translation>
    </message>
    <message>
        <source>&quot;</source>
        <translation>&quot;</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
</context>
<context>
    <name>CDialogNav</name>
    <message>
        <source>NAVAID</source>
        <translation>NAVAID</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Clé unique</source>
        <translation>Unique key</translation>
    </message>
    <message>
        <source>Identifiant</source>
        <translation>Identifier</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Pays</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>VOR</source>
        <translation>VOR</translation>
    </message>
    <message>
        <source>TACAN</source>
        <translation>TACAN</translation>
    </message>
    <message>
        <source>NDB</source>
        <translation>NDB</translation>
    </message>
    <message>
        <source>VOR DME</source>
        <translation>VOR DME</translation>
    </message>
    <message>
        <source>NDB DME</source>
        <translation>NDB DME</translation>
    </message>
    <message>
        <source>Usage</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>RNAV</source>
        <translation>RNAV</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>Mise à jour DB</source>
        <translation>Update DB</translation>
    </message>
    <message>
        <source>Enregistrement CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Nouveau NAVAID</source>
        <translation>New NAVAID</translation>
    </message>
    <message>
        <source>Le navaid %1 existe déja.
Voulez vous continuer ?</source>
        <translation>The navaid %1 already exists.
Do you want to go on?</translation>
    </message>
    <message>
        <source>Création NDB</source>
        <translation>NDB creation</translation>
    </message>
    <message>
        <source>La fréquence doit être comprise entre 180 et 1750 Khz.</source>
        <translation>The frequency must be between 180 and 1750 kHz.</translation>
    </message>
    <message>
        <source>Création VOR</source>
        <translation>VOR creation</translation>
    </message>
    <message>
        <source>La fréquence doit être comprise entre 108.000 et 117.95 Mhz.</source>
        <translation>The frequency must be between 108.000 and 117.95 MHz.</translation>
    </message>
    <message>
        <source>Nouveau NAVAID: export</source>
        <translation>New NAVAID: export</translation>
    </message>
    <message>
        <source>Le fichier d&apos;export pour %1 ne peut pas être enregistré:
une valeur contient un &quot;;&quot; ou un retour à la ligne.</source>
        <translation>The export file for %1 cannot be saved:
a value holds a &quot;;&quot; or a line break.</translation>
    </message>
    <message>
        <source>%1 a été modifié/ajouté à la base GEN.db</source>
        <translation>%1 was changed/added in the database GEN.db</translation>
    </message>
    <message>
        <source>Le fichier d&apos;export pour %1
a été enregistré dans %2</source>
        <translation>The export file for %1
was saved in %2</translation>
    </message>
    <message>
        <source>Le fichier d&apos;export pour %1
n&apos;a pas pu être enregistré dans %2</source>
        <translation>The export file for %1
could not be saved in %2</translation>
    </message>
    <message>
        <source>%1 n&apos;a pas été modifié/ajouté à la base GEN.db</source>
        <translation>%1 was not changed/added in the database GEN.db</translation>
    </message>
    <message>
        <source>Le champ %1 ne peut pas contenir de &quot;;&quot; ni de retour à la ligne.</source>
        <translation>The field %1 cannot hold a &quot;;&quot; or a line break.</translation>
    </message>
    <message>
        <source>La clé unique est vide.</source>
        <translation>The unique key is empty.</translation>
    </message>
    <message>
        <source>La position n&apos;est pas valable : la latitude doit être comprise entre -90° et 90°, la longitude entre -180° et 180°.</source>
        <translation>The position is not valid: the latitude must lie between -90° and 90°, the longitude between -180° and 180°.</translation>
    </message>
    <message>
        <source>Le champ %1 ne peut pas commencer ni finir par un blanc.</source>
        <translation>The field %1 cannot begin or end with a blank.</translation>
    </message>
</context>
<context>
    <name>CDialogWpt</name>
    <message>
        <source>WAYPOINT</source>
        <translation>WAYPOINT</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Clé unique</source>
        <translation>Unique key</translation>
    </message>
    <message>
        <source>Identifiant</source>
        <translation>Identifier</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Pays</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source> 1 UNAMED</source>
        <translation> 1 UNAMED</translation>
    </message>
    <message>
        <source>4 NDB</source>
        <translation>4 NDB</translation>
    </message>
    <message>
        <source>6 NAMED</source>
        <translation>6 NAMED</translation>
    </message>
    <message>
        <source>9 OFF ROUTE</source>
        <translation>9 OFF ROUTE</translation>
    </message>
    <message>
        <source>10 VFR</source>
        <translation>10 VFR</translation>
    </message>
    <message>
        <source>12 RNAV</source>
        <translation>12 RNAV</translation>
    </message>
    <message>
        <source>Usage</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>1 HIGH LEVEL</source>
        <translation>1 HIGH LEVEL</translation>
    </message>
    <message>
        <source>2 LOW LEVEL</source>
        <translation>2 LOW LEVEL</translation>
    </message>
    <message>
        <source>3 BOTH</source>
        <translation>3 BOTH</translation>
    </message>
    <message>
        <source>4 RNAV</source>
        <translation>4 RNAV</translation>
    </message>
    <message>
        <source>5 TERMINAL</source>
        <translation>5 TERMINAL</translation>
    </message>
    <message>
        <source>6 VFR</source>
        <translation>6 VFR</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>Mise à jour DB</source>
        <translation>Update DB</translation>
    </message>
    <message>
        <source>Enregistrement CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Nouveau WAYPOINT: export</source>
        <translation>New WAYPOINT: export</translation>
    </message>
    <message>
        <source>Le fichier d&apos;export pour %1 ne peut pas être enregistré:
une valeur contient un &quot;;&quot; ou un retour à la ligne.</source>
        <translation>The export file for %1 cannot be saved:
a value holds a &quot;;&quot; or a line break.</translation>
    </message>
    <message>
        <source>Nouveau WAYPOINT</source>
        <translation>New WAYPOINT</translation>
    </message>
    <message>
        <source>%1 a été modifié/ajouté à la base WPT.db</source>
        <translation>%1 was changed/added in the database WPT.db</translation>
    </message>
    <message>
        <source>Le fichier d&apos;export pour %1
a été enregistré dans %2</source>
        <translation>The export file for %1
was saved in %2</translation>
    </message>
    <message>
        <source>Le fichier d&apos;export pour %1
n&apos;a pas pu être enregistré dans %2</source>
        <translation>The export file for %1
could not be saved in %2</translation>
    </message>
    <message>
        <source>%1 n&apos;a pas été modifié/ajouté à la base WPT.db</source>
        <translation>%1 was not changed/added in the database WPT.db</translation>
    </message>
    <message>
        <source>Le champ %1 ne peut pas contenir de &quot;;&quot; ni de retour à la ligne.</source>
        <translation>The field %1 cannot hold a &quot;;&quot; or a line break.</translation>
    </message>
    <message>
        <source>La clé unique est vide.</source>
        <translation>The unique key is empty.</translation>
    </message>
    <message>
        <source>La position n&apos;est pas valable : la latitude doit être comprise entre -90° et 90°, la longitude entre -180° et 180°.</source>
        <translation>The position is not valid: the latitude must lie between -90° and 90°, the longitude between -180° and 180°.</translation>
    </message>
    <message>
        <source>Le waypoint %1 existe déja.
Voulez vous continuer ?</source>
        <translation>The waypoint %1 already exists.
Do you want to go on?</translation>
    </message>
    <message>
        <source>Le champ %1 ne peut pas commencer ni finir par un blanc.</source>
        <translation>The field %1 cannot begin or end with a blank.</translation>
    </message>
</context>
<context>
    <name>CGlobalVar</name>
    <message>
        <source>%1 : aucun fichier %1*.db dans %2</source>
        <translation>%1: no %1*.db file in %2</translation>
    </message>
    <message>
        <source>%1 : %2 n&apos;est pas un fichier</source>
        <translation>%1: %2 is not a file</translation>
    </message>
</context>
<context>
    <name>CIODataBase</name>
    <message>
        <source>Attention</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Le fichier %1 existe déja.
Voulez vous l&apos;écraser ?</source>
        <translation>The file %1 already exists.
Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>Erreur CSV</source>
        <translation>CSV error</translation>
    </message>
    <message>
        <source>table %1, clé %2</source>
        <translation>table %1, key %2</translation>
    </message>
    <message>
        <source>%1: Erreur d&apos;écriture dans le fichier %2
%3</source>
        <translation>%1: Error writing to the file %2
%3</translation>
    </message>
    <message>
        <source>La clé %2 de la table %1 contient &quot;;&quot; ou un retour à la ligne : elle ne peut pas être exportée.</source>
        <translation>The key %2 of the table %1 holds &quot;;&quot; or a line break: it cannot be exported.</translation>
    </message>
    <message>
        <source>exportNAV: Impossible d&apos;ouvrir le fichier %1</source>
        <translation>exportNAV: Cannot open the file %1</translation>
    </message>
    <message>
        <source>%2 NAVAID ont été exportés dans %1</source>
        <translation>%2 NAVAIDs were exported to %1</translation>
    </message>
    <message>
        <source>exportWPT: Impossible d&apos;ouvrir le fichier %1</source>
        <translation>exportWPT: Cannot open the file %1</translation>
    </message>
    <message>
        <source>%2 WAYPOINT ont été exportés dans %1</source>
        <translation>%2 WAYPOINTs were exported to %1</translation>
    </message>
    <message>
        <source>Exportation</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Erreur SQL</source>
        <translation>SQL error</translation>
    </message>
    <message>
        <source>Impossible de trouver l&apos;objet %1 dans la base de donnée %2</source>
        <translation>Cannot find the object %1 in the database %2</translation>
    </message>
    <message>
        <source>exportM3D: Impossible d&apos;ouvrir le fichier %1</source>
        <translation>exportM3D: Cannot open the file %1</translation>
    </message>
    <message>
        <source>L&apos;objet 3D %1 a été enregistré dans %2</source>
        <translation>The 3D object %1 was saved in %2</translation>
    </message>
    <message>
        <source>Impossible de trouver le projet %1 dans la base de donnée %2</source>
        <translation>Cannot find the project %1 in the database %2</translation>
    </message>
    <message>
        <source>exportOBJ: Impossible d&apos;ouvrir le fichier %1</source>
        <translation>exportOBJ: Cannot open the file %1</translation>
    </message>
    <message>
        <source>Le projet 3D %1 a été enregistré dans %2</source>
        <translation>The 3D project %1 was saved in %2</translation>
    </message>
    <message>
        <source>Ouvrir un fichier d&apos;import</source>
        <translation>Open an import file</translation>
    </message>
    <message>
        <source>Fichier Tolmar Export (*.CSV);;Tous (*.*)</source>
        <translation>Tolmar Export file (*.CSV);;All (*.*)</translation>
    </message>
    <message>
        <source>La base de données %1 est inconnue.
%2</source>
        <translation>The database %1 is unknown.
%2</translation>
    </message>
    <message>
        <source>Ligne %1 : %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>La table %1 est inconnue dans la base de données %2.
%3</source>
        <translation>The table %1 is unknown in the database %2.
%3</translation>
    </message>
    <message>
        <source>%1 champs au lieu de %2, enregistrement ignoré : %3</source>
        <translation>%1 fields instead of %2, record ignored: %3</translation>
    </message>
    <message>
        <source>la colonne %1 de la table %2 n&apos;est pas un texte hexadécimal valide, enregistrement ignoré</source>
        <translation>the column %1 of the table %2 is not valid hexadecimal text, record ignored</translation>
    </message>
    <message>
        <source>la colonne %1 n&apos;existe pas dans la table %2, enregistrement ignoré : %3</source>
        <translation>the column %1 does not exist in the table %2, record ignored: %3</translation>
    </message>
    <message>
        <source>enregistrement de suppression invalide, ignoré : %1</source>
        <translation>invalid deletion record, ignored: %1</translation>
    </message>
    <message>
        <source>Vous allez effacer la totalité des données de la table %1.
Voulez vous continuer ?</source>
        <translation>You are about to erase all the data of the table %1.
Do you want to continue?</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>L&apos;import a été annulé.</source>
        <translation>The import was cancelled.</translation>
    </message>
    <message>
        <source>La base de données OSM %1 n&apos;est pas un fichier du répertoire %2.
L&apos;import a été arrêté.</source>
        <translation>The OSM database %1 is not a file of the directory %2.
The import was stopped.</translation>
    </message>
    <message>
        <source>Ligne %1 : échec de la suppression de %2 : %3</source>
        <translation>Line %1: deleting %2 failed: %3</translation>
    </message>
    <message>
        <source>Ligne %1 : échec de l&apos;instruction SQL sur la table %2 : %3</source>
        <translation>Line %1: the SQL statement on the table %2 failed: %3</translation>
    </message>
    <message>
        <source>%1 enregistrement(s) appliqué(s), %2 en échec :</source>
        <translation>%1 record(s) applied, %2 failed:</translation>
    </message>
    <message>
        <source>... et %1 autre(s)</source>
        <translation>... and %1 other(s)</translation>
    </message>
    <message>
        <source>Il y a eu des erreurs à l&apos;importation
%1</source>
        <translation>There were errors during the import
%1</translation>
    </message>
    <message>
        <source>Importation</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Importation terminée
 %1</source>
        <translation>Import finished
 %1</translation>
    </message>
    <message>
        <source>Des lignes du fichier ne sont pas en UTF-8 : elles ont été lues en Windows-1252.</source>
        <translation>Some lines of the file are not UTF-8: they were read as Windows-1252.</translation>
    </message>
    <message>
        <source>Ces enregistrements contiennent &quot;;&quot; ou un retour à la ligne : rien n&apos;a été exporté dans %1.
%2</source>
        <translation>These records hold &quot;;&quot; or a line break: nothing was exported to %1.
%2</translation>
    </message>
    <message>
        <source>table %1 : %2</source>
        <translation>table %1: %2</translation>
    </message>
    <message>
        <source>La base de données n&apos;a pas pu être lue en entier (%2) : rien n&apos;a été exporté dans %1, l&apos;ancien fichier est conservé.</source>
        <translation>The database could not be read whole (%2): nothing was exported to %1, the old file is kept.</translation>
    </message>
    <message>
        <source>La table %1 n&apos;a pas pu être lue (%2) : rien n&apos;a été exporté.</source>
        <translation>Table %1 could not be read (%2): nothing was exported.</translation>
    </message>
    <message>
        <source>Import arrêté à la ligne %1 pour la base de données %2 : ses %3 enregistrement(s) suivant(s) n&apos;ont pas été appliqué(s).</source>
        <translation>Import stopped at line %1 for database %2: its %3 following record(s) were not applied.</translation>
    </message>
</context>
<context>
    <name>CNavGlobalVar</name>
    <message>
        <source>Enregistrement des paramètres</source>
        <translation>Saving the settings</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas pu être enregistré : les paramètres de cette session sont perdus.</source>
        <translation>The file %1 could not be saved: the settings of this session are lost.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Brisanel</source>
        <translation>Brisanel</translation>
    </message>
    <message>
        <source>Plan de vol</source>
        <translation>Flight plan</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>A propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Exact</source>
        <translation>Exact</translation>
    </message>
    <message>
        <source>Approx.</source>
        <translation>Approx.</translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Charger</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Départ</source>
        <translation>Departure</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>SID</source>
        <translation>SID</translation>
    </message>
    <message>
        <source>STAR</source>
        <translation>STAR</translation>
    </message>
    <message>
        <source>POD</source>
        <translation>POD</translation>
    </message>
    <message>
        <source>Trace</source>
        <translation>Trace</translation>
    </message>
    <message>
        <source>Centre avion</source>
        <translation>Centre aircraft</translation>
    </message>
    <message>
        <source>Point de report</source>
        <translation>Reporting point</translation>
    </message>
    <message>
        <source>Ajouter au plan de vol</source>
        <translation>Add to flight plan</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Supprimer tout</source>
        <translation>Delete all</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>toolBar</translation>
    </message>
    <message>
        <source>Avion</source>
        <translation>Aircraft</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Vitesse de croisère maxi(kts)</source>
        <translation>Maximum cruise speed (kts)</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Vitesse de croisière (kts)</source>
        <translation>Cruise speed (kts)</translation>
    </message>
    <message>
        <source>Vitesse en approche (kts)</source>
        <translation>Approach speed (kts)</translation>
    </message>
    <message>
        <source>Vitesse acensionnelle (ft/mn)</source>
        <translation>Climb rate (ft/min)</translation>
    </message>
    <message>
        <source>Plafond (ft)</source>
        <translation>Ceiling (ft)</translation>
    </message>
    <message>
        <source>Altitude maxi de croisière (ft)</source>
        <translation>Maximum cruise altitude (ft)</translation>
    </message>
    <message>
        <source>Immatriculation</source>
        <translation>Registration</translation>
    </message>
    <message>
        <source>Debug info</source>
        <translation>Debug info</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;Calibri&apos;; font-size:10pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; color:#0000ff;&quot;&gt;Chargement en cours..&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;Calibri&apos;; font-size:10pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; color:#0000ff;&quot;&gt;Loading..&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Nouveau plan de vol</source>
        <translation>New flight plan</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Enregistrer le plan de vol</source>
        <translation>Save flight plan</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Charger un plan de vol</source>
        <translation>Load a flight plan</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>A propos de Qt</source>
        <translation>About Qt</translation>
    </message>
    <message>
        <source>Importer mise à jour</source>
        <translation>Import update</translation>
    </message>
    <message>
        <source>Aéroport</source>
        <translation>Airport</translation>
    </message>
    <message>
        <source>Affiche les aéroports</source>
        <translation>Shows the airports</translation>
    </message>
    <message>
        <source>VOR</source>
        <translation>VOR</translation>
    </message>
    <message>
        <source>Affiche les VOR</source>
        <translation>Shows the VORs</translation>
    </message>
    <message>
        <source>NDB Rte</source>
        <translation>NDB Rte</translation>
    </message>
    <message>
        <source>Affiche les NDB en route</source>
        <translation>Shows the en-route NDBs</translation>
    </message>
    <message>
        <source>NDB Ter</source>
        <translation>NDB Term</translation>
    </message>
    <message>
        <source>Affiche les NDB terminaux</source>
        <translation>Shows the terminal NDBs</translation>
    </message>
    <message>
        <source>Waypoint en route</source>
        <translation>En-route waypoints</translation>
    </message>
    <message>
        <source>Affiche les points de report en route</source>
        <translation>Shows the en-route waypoints</translation>
    </message>
    <message>
        <source>Waypoint terminaux</source>
        <translation>Terminal waypoints</translation>
    </message>
    <message>
        <source>Affiche les points de report terminaux</source>
        <translation>Shows the terminal waypoints</translation>
    </message>
    <message>
        <source>Waypoint VFR</source>
        <translation>VFR waypoints</translation>
    </message>
    <message>
        <source>Affiche les points de report VFR</source>
        <translation>Shows the VFR reporting points</translation>
    </message>
    <message>
        <source>ATS Low</source>
        <translation>ATS Low</translation>
    </message>
    <message>
        <source>Affiche les routes basse altitude</source>
        <translation>Shows the low-altitude airways</translation>
    </message>
    <message>
        <source>ATS High</source>
        <translation>ATS High</translation>
    </message>
    <message>
        <source>Affiche les routes haute altitude</source>
        <translation>Shows the high-altitude airways</translation>
    </message>
    <message>
        <source>ATS High/Low</source>
        <translation>ATS High/Low</translation>
    </message>
    <message>
        <source>Affiche les routes mixtes</source>
        <translation>Shows the high/low airways</translation>
    </message>
    <message>
        <source>Zone de contôle</source>
        <translation>Control zone</translation>
    </message>
    <message>
        <source>Affiche les zones de contrôle</source>
        <translation>Shows the control zones</translation>
    </message>
    <message>
        <source>Plein écran</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Mode plein écran</source>
        <translation>Full-screen mode</translation>
    </message>
    <message>
        <source>Brisanel - Version %1</source>
        <translation>Brisanel - Version %1</translation>
    </message>
    <message>
        <source>OACI</source>
        <translation>ICAO</translation>
    </message>
    <message>
        <source>Pays</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Clé unique</source>
        <translation>Unique key</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Fréq.</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>Vitesse</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Route</source>
        <translation>Course</translation>
    </message>
    <message>
        <source>Dist</source>
        <translation>Dist</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Temps</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Centrer sur ce point</source>
        <translation>Centre on this point</translation>
    </message>
    <message>
        <source>Supprimer la ligne</source>
        <translation>Delete the line</translation>
    </message>
    <message>
        <source>Monter la ligne</source>
        <translation>Move the line up</translation>
    </message>
    <message>
        <source>Descendre la ligne</source>
        <translation>Move the line down</translation>
    </message>
    <message>
        <source>Chargement terminé</source>
        <translation>Loading finished</translation>
    </message>
    <message>
        <source>Airport: %1 éléments chargés</source>
        <translation>Airport: %1 items loaded</translation>
    </message>
    <message>
        <source>Navaid: %1 éléments chargés</source>
        <translation>Navaid: %1 items loaded</translation>
    </message>
    <message>
        <source>Waypoint: %1 élément chargés</source>
        <translation>Waypoint: %1 items loaded</translation>
    </message>
    <message>
        <source>ATS: %1 élément chargés</source>
        <translation>ATS: %1 items loaded</translation>
    </message>
    <message>
        <source>A propos de Brisanel</source>
        <translation>About Brisanel</translation>
    </message>
    <message>
        <source>version %1</source>
        <translation>version %1</translation>
    </message>
    <message>
        <source>Enregistrement point de départ</source>
        <translation>Saving the start point</translation>
    </message>
    <message>
        <source>Vous devez choisir un aéroport en première ligne.</source>
        <translation>You must choose an airport on the first line.</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas pu être enregistré.</source>
        <translation>The file %1 could not be saved.</translation>
    </message>
    <message>
        <source>Enregistrement position initiale</source>
        <translation>Saving the initial position</translation>
    </message>
    <message>
        <source>Voulez vous définir %1 comme départ dans Arvandel ?</source>
        <translation>Do you want to set %1 as the departure in Arvandel?</translation>
    </message>
    <message>
        <source>Ouvrir un POD</source>
        <translation>Open a POD</translation>
    </message>
    <message>
        <source>Fichier POD (*pod)</source>
        <translation>POD file (*pod)</translation>
    </message>
    <message>
        <source>Voulez vous effacer le plan de vol en cours ?</source>
        <translation>Do you want to discard the current flight plan?</translation>
    </message>
    <message>
        <source>Enregistrement plan de vol</source>
        <translation>Saving the flight plan</translation>
    </message>
    <message>
        <source>Un plan de vol doit comporté au moins deux points</source>
        <translation>A flight plan must have at least two points</translation>
    </message>
    <message>
        <source>Le plan de vol %1 a été enregistré</source>
        <translation>The flight plan %1 has been saved</translation>
    </message>
    <message>
        <source>Création d&apos;un STAR</source>
        <translation>Creating a STAR</translation>
    </message>
    <message>
        <source>Le nouveau STAR doit finir par un aéroport</source>
        <translation>The new STAR must end at an airport</translation>
    </message>
    <message>
        <source>Création d&apos;un SID</source>
        <translation>Creating a SID</translation>
    </message>
    <message>
        <source>Le nouveau SID doit commencé par un aéroport</source>
        <translation>The new SID must start at an airport</translation>
    </message>
    <message>
        <source>Nouveau STAR</source>
        <translation>New STAR</translation>
    </message>
    <message>
        <source>Nom du STAR</source>
        <translation>STAR name</translation>
    </message>
    <message>
        <source>Nouveau SID</source>
        <translation>New SID</translation>
    </message>
    <message>
        <source>Nom du SID</source>
        <translation>SID name</translation>
    </message>
    <message>
        <source>Enregistrement STAR</source>
        <translation>Saving the STAR</translation>
    </message>
    <message>
        <source>Le STAR %1 a été enregistré</source>
        <translation>The STAR %1 has been saved</translation>
    </message>
    <message>
        <source>Enregistrement SID</source>
        <translation>Saving the SID</translation>
    </message>
    <message>
        <source>Le SID %1 a été enregistré</source>
        <translation>The SID %1 has been saved</translation>
    </message>
    <message>
        <source>Voies aériennes</source>
        <translation>Airways</translation>
    </message>
    <message>
        <source>Le point %1 n&apos;appartient à aucune voie aérienne</source>
        <translation>The point %1 is on no airway</translation>
    </message>
    <message>
        <source>Voie aérienne</source>
        <translation>Airway</translation>
    </message>
    <message>
        <source>Liste des voies passant par le point %1</source>
        <translation>Airways through the point %1</translation>
    </message>
    <message>
        <source>Modification d&apos;un navaid</source>
        <translation>Editing a navaid</translation>
    </message>
    <message>
        <source>Le navaid %1 n&apos;existe pas dans la base</source>
        <translation>The navaid %1 is not in the database</translation>
    </message>
    <message>
        <source>Modification d&apos;un waypoint</source>
        <translation>Editing a waypoint</translation>
    </message>
    <message>
        <source>Le waypoint %1 n&apos;existe pas dans la base</source>
        <translation>The waypoint %1 is not in the database</translation>
    </message>
    <message>
        <source>Effacer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Effacer
&amp; Exporter</source>
        <translation>Delete
&amp; Export</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Suppression d&apos;un navaid</source>
        <translation>Deleting a navaid</translation>
    </message>
    <message>
        <source>Le point sélectionné n&apos;existe pas dans la base</source>
        <translation>The selected point is not in the database</translation>
    </message>
    <message>
        <source>Voulez vous effacer définitivement %1 ?</source>
        <translation>Do you want to delete %1 for good?</translation>
    </message>
    <message>
        <source>Suppression/export d&apos;un navaid</source>
        <translation>Deleting/exporting a navaid</translation>
    </message>
    <message>
        <source>Le navaid %1 a été effacé</source>
        <translation>The navaid %1 was deleted</translation>
    </message>
    <message>
        <source>Le navaid %1 a été effacé et enregistrer pour export 
dans %2</source>
        <translation>The navaid %1 was deleted and saved for export 
in %2</translation>
    </message>
    <message>
        <source>Le navaid %1 a été effacé mais l&apos;export à échoué</source>
        <translation>The navaid %1 was deleted but the export failed</translation>
    </message>
    <message>
        <source>Suppression d&apos;un waypoint</source>
        <translation>Deleting a waypoint</translation>
    </message>
    <message>
        <source>Le waypoint sélectionné n&apos;existe pas dans la base</source>
        <translation>The selected waypoint is not in the database</translation>
    </message>
    <message>
        <source>Le waypoint %1 a été effacé</source>
        <translation>The waypoint %1 was deleted</translation>
    </message>
    <message>
        <source>Le waypoint %1 a été effacé et enregistrer pour export 
dans %2</source>
        <translation>The waypoint %1 was deleted and saved for export 
in %2</translation>
    </message>
    <message>
        <source>Le waypoint %1 a été effacé mais l&apos;export à échoué</source>
        <translation>The waypoint %1 was deleted but the export failed</translation>
    </message>
    <message>
        <source>Effacer un SID/STAR</source>
        <translation>Delete a SID/STAR</translation>
    </message>
    <message>
        <source>Voulez vous effacer le SID/STAR %1 ?</source>
        <translation>Do you want to delete the SID/STAR %1?</translation>
    </message>
    <message>
        <source>Suppression/export d&apos;un SIDSTAR</source>
        <translation>Deleting/exporting a SIDSTAR</translation>
    </message>
    <message>
        <source>Effacement SID</source>
        <translation>SID deleted</translation>
    </message>
    <message>
        <source>Le SID %1 a été effacé</source>
        <translation>The SID %1 was deleted</translation>
    </message>
    <message>
        <source>Effacement STAR</source>
        <translation>STAR deleted</translation>
    </message>
    <message>
        <source>La STAR %1 a été effacé</source>
        <translation>The STAR %1 was deleted</translation>
    </message>
    <message>
        <source>Le SIDSTAR %1 a été effacé et enregistrer pour export 
dans %2</source>
        <translation>The SIDSTAR %1 was deleted and saved for export 
in %2</translation>
    </message>
    <message>
        <source>Le SIDSTAR %1 a été effacé mais l&apos;export à échoué</source>
        <translation>The SIDSTAR %1 was deleted but the export failed</translation>
    </message>
    <message>
        <source>Effacer les SID/STAR</source>
        <translation>Delete the SID/STARs</translation>
    </message>
    <message>
        <source>Voulez vous effacer tous les SID/STAR de %1 ?</source>
        <translation>Do you want to delete every SID/STAR of %1?</translation>
    </message>
    <message>
        <source>Effacement SID/STAR</source>
        <translation>SID/STARs deleted</translation>
    </message>
    <message>
        <source>Les SID/STAR de %1 ont été effacé</source>
        <translation>The SID/STARs of %1 were deleted</translation>
    </message>
    <message>
        <source>Les SIDSTAR de %1 ont été effacé et enregistrer pour export 
dans %2</source>
        <translation>The SIDSTARs of %1 were deleted and saved for export 
in %2</translation>
    </message>
    <message>
        <source>Trajectoire avion</source>
        <translation>Aircraft track</translation>
    </message>
    <message>
        <source>Impossible de se connecter à Arvandel.
Assurez vous de l&apos;avoir démarré.</source>
        <translation>Cannot connect to Arvandel.
Make sure it is running.</translation>
    </message>
    <message>
        <source>Des lignes du plan de vol ne sont pas en UTF-8 : elles ont été lues en Windows-1252.</source>
        <translation>Some lines of the flight plan are not UTF-8: they were read as Windows-1252.</translation>
    </message>
    <message>
        <source>Chargement plan de vol</source>
        <translation>Loading flight plan</translation>
    </message>
    <message>
        <source>%1 point(s) sans position valide n&apos;ont pas été chargés.</source>
        <translation>%1 point(s) without a valid position were not loaded.</translation>
    </message>
    <message>
        <source>La clé de %1 est vide : rien n&apos;a été effacé.</source>
        <translation>The key of %1 is empty: nothing was deleted.</translation>
    </message>
    <message>
        <source>Le SID/STAR %1 n&apos;existe pas dans la base</source>
        <translation>The SID/STAR %1 is not in the database</translation>
    </message>
    <message>
        <source>Aucun SID/STAR de %1 n&apos;existe dans la base</source>
        <translation>There is no SID/STAR of %1 in the database</translation>
    </message>
    <message>
        <source>Trace : bloc de navigation d&apos;Arvandel retrouvé.</source>
        <translation>Trace: Arvandel&apos;s navigation block is back.</translation>
    </message>
    <message>
        <source>Trace : bloc de navigation d&apos;Arvandel perdu, nouvel essai chaque seconde.</source>
        <translation>Trace: Arvandel&apos;s navigation block is lost, trying again every second.</translation>
    </message>
    <message>
        <source>Base de données absente</source>
        <translation>Database missing</translation>
    </message>
    <message>
        <source>Ces bases de données n&apos;ont pas été trouvées ; ce qui s&apos;en sert restera vide :
%1</source>
        <translation>These databases were not found; what uses them will stay empty:
%1</translation>
    </message>
    <message>
        <source>Position non valable, point(s) non ajouté(s) au plan de vol : %1</source>
        <translation>Position not valid, point(s) not added to the flight plan: %1</translation>
    </message>
    <message>
        <source>L&apos;entrée %1 de l&apos;archive %2 fait %3 octets : seul son début (%4 octets au plus) a été lu.</source>
        <translation>The entry %1 of the archive %2 holds %3 bytes: only its beginning (%4 bytes at most) was read.</translation>
    </message>
    <message>
        <source>La clé &quot;%1&quot; ne peut pas être exportée (vide, commençant ou finissant par un blanc, ou contenant &quot;;&quot; ou un retour à la ligne).
Rien n&apos;a été effacé.</source>
        <translation>The key &quot;%1&quot; cannot be exported (empty, beginning or ending with a blank, or holding &quot;;&quot; or a line break).
Nothing was deleted.</translation>
    </message>
    <message>
        <source>Le SIDSTAR &quot;%1&quot; a été effacé. Son nom est vide ou blanc : aucun enregistrement pour export n&apos;a été écrit.</source>
        <translation>The SIDSTAR &quot;%1&quot; was deleted. Its name is empty or blank: no export record was written.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Sélectionner le répertoire de Arvandel</source>
        <translation>Select the Arvandel directory</translation>
    </message>
    <message>
        <source>Sélectionner le répertoire de travail</source>
        <translation>Select the work directory</translation>
    </message>
    <message>
        <source>Airport</source>
        <translation>Airport</translation>
    </message>
    <message>
        <source>Navaid</source>
        <translation>Navaid</translation>
    </message>
    <message>
        <source>Waypoint</source>
        <translation>Waypoint</translation>
    </message>
    <message>
        <source>Ouvrir un plan de vol existant</source>
        <translation>Open an existing flight plan</translation>
    </message>
    <message>
        <source>Fichier plan de vol (*.fpl)</source>
        <translation>Flight plan file (*.fpl)</translation>
    </message>
</context>
<context>
    <name>SqlMgr</name>
    <message>
        <source>Ouverture de la base de données impossible.</source>
        <translation>Cannot open the database.</translation>
    </message>
    <message>
        <source>Impossible d&quot;établir la connexion avec %1.</source>
        <translation>Cannot connect to %1.</translation>
    </message>
    <message>
        <source>Erreur de version de base de données</source>
        <translation>Database version error</translation>
    </message>
    <message>
        <source>%1 : La version attendue est %2.
La version trouvée est %3.
Le programme va s&apos;arréter.</source>
        <translation>%1: the expected version is %2.
The version found is %3.
The program will stop.</translation>
    </message>
    <message>
        <source>SQL Error</source>
        <translation>SQL Error</translation>
    </message>
    <message>
        <source>Base de données illisible</source>
        <translation>Unreadable database</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;est pas une base de données SQLite lisible (%2).
Il est ignoré.</source>
        <translation>The file %1 is not a readable SQLite database (%2).
It is ignored.</translation>
    </message>
    <message>
        <source>%1 octets, moins que les %2 de l&apos;en-tête d&apos;une base SQLite</source>
        <translation>%1 bytes, less than the %2 of an SQLite database header</translation>
    </message>
    <message>
        <source>l&apos;en-tête d&apos;une base SQLite manque</source>
        <translation>the SQLite database header is missing</translation>
    </message>
    <message>
        <source>Base de données occupée</source>
        <translation>Database in use</translation>
    </message>
    <message>
        <source>La base de données %1 est utilisée par un autre programme.
Elle sera lue dès qu&apos;il l&apos;aura libérée.</source>
        <translation>The database %1 is in use by another program.
It will be read as soon as that program releases it.</translation>
    </message>
    <message>
        <source>La base de données %1 n&apos;a pas pu être lue en entier (%2).
Les données qui suivent l&apos;erreur manquent à la carte et aux recherches.</source>
        <translation>The database %1 could not be read whole (%2).
The data after the error are missing from the map and the searches.</translation>
    </message>
</context>
</TS>
