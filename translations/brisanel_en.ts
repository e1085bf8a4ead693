<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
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
</context>
</TS>
