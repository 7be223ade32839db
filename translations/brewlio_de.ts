<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BackupsDialog</name>
    <message>
        <source>Restore from Backup</source>
        <translation>Aus Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Sicherungen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Recipes</source>
        <translation>Rezepte</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Einspielen</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>beschädigt</translation>
    </message>
    <message>
        <source>not a Brewlio database</source>
        <translation>keine Brewlio-Datenbank</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Aufruf: %1 [Optionen]</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>»%1 --help« zeigt weitere Informationen.</translation>
    </message>
    <message>
        <source>Keeps the drink recipes of a coffee bar.</source>
        <translation>Verwaltet die Getränkerezepte einer Kaffeebar.</translation>
    </message>
    <message>
        <source>The recipe book for this run: a PostgreSQL connection URI or a file.</source>
        <translation>Das Rezeptbuch für diesen Start: eine PostgreSQL-Verbindungs-URI oder eine Datei.</translation>
    </message>
    <message>
        <source>Shows this help and ends.</source>
        <translation>Zeigt diese Hilfe und beendet sich.</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>Zeigt die Version und beendet sich.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument »%1«.</translation>
    </message>
</context>
<context>
    <name>DeletedRecipesWindow</name>
    <message>
        <source>Deleted Recipes</source>
        <translation>Gelöschte Rezepte</translation>
    </message>
    <message>
        <source>Deleted recipes</source>
        <translation>Gelöschte Rezepte</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>Der Verlauf kann nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>FailureReporter</name>
    <message>
        <source>The shared book cannot be reached: %1</source>
        <translation>Das gemeinsame Buch ist nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>The recipe database is damaged: %1</source>
        <translation>Die Rezeptdatenbank ist beschädigt: %1</translation>
    </message>
    <message>
        <source>

There is no verified backup to restore.</source>
        <translation>

Es gibt keine geprüfte Sicherung, die wiederhergestellt werden könnte.</translation>
    </message>
    <message>
        <source>

Restore the newest verified backup, of %1 with %2 recipes?</source>
        <translation>

Die neueste geprüfte Sicherung vom %1 mit %2 Rezepten wiederherstellen?</translation>
    </message>
</context>
<context>
    <name>FindWindow</name>
    <message>
        <source>Find Recipes</source>
        <translation>Rezepte suchen</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suche:</translation>
    </message>
    <message>
        <source>Recipes found</source>
        <translation>Gefundene Rezepte</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message>
        <source>The recipes could not be searched: %1</source>
        <translation>Die Rezepte konnten nicht durchsucht werden: %1</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Date and Time</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Wer</translation>
    </message>
    <message>
        <source>What Changed</source>
        <translation>Was sich änderte</translation>
    </message>
    <message>
        <source>Kept when the history began</source>
        <translation>Bei Beginn des Verlaufs vorhanden</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Hinzugefügt</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Edited</source>
        <translation>Bearbeitet</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Serves</source>
        <translation>Portionen</translation>
    </message>
    <message>
        <source>Ingredients</source>
        <translation>Zutaten</translation>
    </message>
    <message>
        <source>Directions</source>
        <translation>Zubereitung</translation>
    </message>
    <message>
        <source>Edited: %1</source>
        <translation>Bearbeitet: %1</translation>
    </message>
    <message>
        <source>Recipe History</source>
        <translation>Rezeptverlauf</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Fassungen</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Kategorie:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Ergibt:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Zutaten:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Zubereitung:</translation>
    </message>
    <message>
        <source>Restore This Version</source>
        <translation>Diese Fassung wiederherstellen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>Der Verlauf kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>ein anderes Programm</translation>
    </message>
</context>
<context>
    <name>LibPq</name>
    <message>
        <source>%1 is not the PostgreSQL client library libpq: it has no function %2.</source>
        <translation>%1 ist nicht die PostgreSQL-Clientbibliothek libpq: ihr fehlt die Funktion %2.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Recipes</source>
        <translation>Rezepte</translation>
    </message>
    <message>
        <source>New...</source>
        <translation>Neu...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Kategorie:</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Coffee cup picture</source>
        <translation>Bild einer Kaffeetasse</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Recipe</source>
        <translation>&amp;Rezept</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Recipe &amp;Book...</source>
        <translation>&amp;Rezeptbuch...</translation>
    </message>
    <message>
        <source>&amp;Copy This Computer&apos;s Recipes to the Shared Book...</source>
        <translation>Rezepte dieses Computers ins gemeinsame Buch &amp;kopieren...</translation>
    </message>
    <message>
        <source>&amp;Export Recipes...</source>
        <translation>Rezepte &amp;exportieren...</translation>
    </message>
    <message>
        <source>&amp;Import Recipes...</source>
        <translation>Rezepte &amp;importieren...</translation>
    </message>
    <message>
        <source>Export Recipe Book as &amp;PDF...</source>
        <translation>Rezeptbuch als &amp;PDF exportieren...</translation>
    </message>
    <message>
        <source>Restore from Backup...</source>
        <translation>Aus Sicherung wiederherstellen...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Neu...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>D&amp;uplicate</source>
        <translation>&amp;Duplizieren</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>About Brewlio</source>
        <translation>Über Brewlio</translation>
    </message>
    <message>
        <source>Brewlio 1.0
Written by Tamsworth
https://brewlio.example.org</source>
        <translation>Brewlio 1.0
Geschrieben von Tamsworth
https://brewlio.example.org</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>Keine Verbindung möglich</translation>
    </message>
    <message>
        <source>Replace all recipes with the %1 recipes of the backup of %2? A copy of the recipes as they are now is kept beside them.</source>
        <translation>Alle Rezepte durch die %1 Rezepte der Sicherung vom %2 ersetzen? Eine Kopie der Rezepte, wie sie jetzt sind, wird daneben aufbewahrt.</translation>
    </message>
    <message>
        <source>The backup was restored; the recipes it replaced are kept in %1.</source>
        <translation>Die Sicherung wurde wiederhergestellt; die ersetzten Rezepte liegen in %1.</translation>
    </message>
    <message>
        <source>Brewlio opens this recipe book from its next start on.</source>
        <translation>Brewlio öffnet dieses Rezeptbuch ab dem nächsten Start.</translation>
    </message>
    <message>
        <source> (copy)</source>
        <translation> (Kopie)</translation>
    </message>
    <message>
        <source>The recipe could not be shown: another program deleted it since it was found.</source>
        <translation>Das Rezept konnte nicht angezeigt werden: Ein anderes Programm hat es gelöscht, seit es gefunden wurde.</translation>
    </message>
    <message>
        <source>The recipe could not be shown: another program changed or replaced it since it was found.</source>
        <translation>Das Rezept konnte nicht angezeigt werden: Ein anderes Programm hat es geändert oder ersetzt, seit es gefunden wurde.</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>menu bar</comment>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>The recipes could not be backed up: %1</source>
        <translation>Die Rezepte konnten nicht gesichert werden: %1</translation>
    </message>
    <message>
        <source>The backup could not be restored: %1</source>
        <translation>Die Sicherung konnte nicht wiederhergestellt werden: %1</translation>
    </message>
    <message>
        <source>The recipe could not be duplicated: %1</source>
        <translation>Das Rezept konnte nicht dupliziert werden: %1</translation>
    </message>
    <message>
        <source>The recipe could not be edited: %1</source>
        <translation>Das Rezept konnte nicht bearbeitet werden: %1</translation>
    </message>
    <message>
        <source>The recipe could not be shown: %1</source>
        <translation>Das Rezept konnte nicht angezeigt werden: %1</translation>
    </message>
    <message>
        <source>This category lists no recipe to show in service mode.</source>
        <translation>Diese Kategorie enthält kein Rezept, das im Thekenmodus angezeigt werden könnte.</translation>
    </message>
    <message>
        <source>Service Mode</source>
        <translation>Thekenmodus</translation>
    </message>
    <message>
        <source>The shared book lets this user read the recipes but not change them, so the commands that change recipes are turned off.</source>
        <translation>Das gemeinsame Buch lässt diesen Benutzer die Rezepte lesen, aber nicht ändern; die Befehle, die Rezepte ändern, sind darum ausgeschaltet.</translation>
    </message>
    <message>
        <source>Deleted Recipes...</source>
        <translation>Gelöschte Rezepte...</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Verlauf...</translation>
    </message>
    <message>
        <source>The recipe book could not be kept for the next start: the settings file %1 cannot be written.</source>
        <translation>Das Rezeptbuch konnte nicht für den nächsten Start gespeichert werden: Die Einstellungsdatei %1 kann nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Fehlender Wert nach &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>RecipeBookDialog</name>
    <message>
        <source>Recipe Book</source>
        <translation>Rezeptbuch</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Dieser Computer</translation>
    </message>
    <message>
        <source>Shared server</source>
        <translation>Gemeinsamer Server</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Verbindung testen</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Database:</source>
        <translation>Datenbank:</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Benutzer:</translation>
    </message>
    <message>
        <source>Password for the shared recipe book:</source>
        <translation>Passwort für das gemeinsame Rezeptbuch:</translation>
    </message>
    <message>
        <source>The shared book can be reached.</source>
        <translation>Das gemeinsame Buch ist erreichbar.</translation>
    </message>
    <message>
        <source>Could not connect: </source>
        <translation>Keine Verbindung möglich: </translation>
    </message>
    <message>
        <source>Require an encrypted connection</source>
        <translation>Verschlüsselte Verbindung verlangen</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Certificate authority:</source>
        <translation>Zertifizierungsstelle:</translation>
    </message>
    <message>
        <source>Certificates (*.crt *.pem *.cer);;All files (*)</source>
        <translation>Zertifikate (*.crt *.pem *.cer);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>RecipeCategory</name>
    <message>
        <source>Non-Alcoholic</source>
        <translation>Alkoholfrei</translation>
    </message>
    <message>
        <source>Alcoholic</source>
        <translation>Alkoholisch</translation>
    </message>
</context>
<context>
    <name>RecipeEditDialog</name>
    <message>
        <source>Mokkaroo - Edit recipe</source>
        <translation>Mokkaroo - Rezept bearbeiten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Kategorie:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Ergibt:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Zutaten:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Zubereitung:</translation>
    </message>
</context>
<context>
    <name>RecipeEditing</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>The expense could not be edited: %1</source>
        <translation>Der Eintrag konnte nicht bearbeitet werden: %1</translation>
    </message>
    <message>
        <source>Add &quot;%1&quot;</source>
        <translation>Hinzufügen von „%1“</translation>
    </message>
    <message>
        <source>Error adding new recipe to database: %1</source>
        <translation>Fehler beim Hinzufügen des neuen Rezepts zur Datenbank: %1</translation>
    </message>
    <message>
        <source>The recipe could not be edited: %1</source>
        <translation>Das Rezept konnte nicht bearbeitet werden: %1</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>Bearbeiten von „%1“</translation>
    </message>
    <message>
        <source>The recipe was deleted by another program since you opened it. Nothing was stored.</source>
        <translation>Das Rezept wurde von einem anderen Programm gelöscht, seit Sie es geöffnet haben. Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>Save as New Recipe</source>
        <translation>Als neues Rezept speichern</translation>
    </message>
    <message>
        <source>Back to the Recipe</source>
        <translation>Zurück zum Rezept</translation>
    </message>
    <message>
        <source>Keep My Version</source>
        <translation>Meine Fassung behalten</translation>
    </message>
    <message>
        <source>Take the Stored Version</source>
        <translation>Gespeicherte Fassung übernehmen</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Serves</source>
        <translation>Portionen</translation>
    </message>
    <message>
        <source>Ingredients</source>
        <translation>Zutaten</translation>
    </message>
    <message>
        <source>Directions</source>
        <translation>Zubereitung</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(leer)</translation>
    </message>
    <message>
        <source>The recipe was changed by another program since you opened it.</source>
        <translation>Das Rezept wurde von einem anderen Programm geändert, seit Sie es geöffnet haben.</translation>
    </message>
    <message>
        <source>It is stored now under the name &quot;%1&quot;.</source>
        <translation>Es ist jetzt unter dem Namen „%1“ gespeichert.</translation>
    </message>
    <message>
        <source>%1 stored now:
%2</source>
        <translation>%1, gespeicherte Fassung:
%2</translation>
    </message>
    <message>
        <source>%1 you typed:
%2</source>
        <translation>%1, Ihre Eingabe:
%2</translation>
    </message>
    <message>
        <source>Couldn&apos;t find expense in database: %1</source>
        <translation>Eintrag nicht in der Datenbank gefunden: %1</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation>Löschen von „%1“</translation>
    </message>
    <message>
        <source>The recipe could not be deleted: %1</source>
        <translation>Das Rezept konnte nicht gelöscht werden: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed or deleted by another program meanwhile. Nothing was changed.</source>
        <translation>„%1“ wurde inzwischen von einem anderen Programm geändert oder gelöscht. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The change could not be undone: %1</source>
        <translation>Die Änderung konnte nicht rückgängig gemacht werden: %1</translation>
    </message>
    <message>
        <source>The change could not be redone: %1</source>
        <translation>Die Änderung konnte nicht wiederholt werden: %1</translation>
    </message>
    <message>
        <source>Restore &quot;%1&quot;</source>
        <translation>Wiederherstellen von „%1“</translation>
    </message>
    <message>
        <source>The recipe could not be restored: %1</source>
        <translation>Das Rezept konnte nicht wiederhergestellt werden: %1</translation>
    </message>
</context>
<context>
    <name>RecipeExchange</name>
    <message>
        <source>%1 recipes imported, %2 already present</source>
        <translation>%1 Rezepte importiert, %2 bereits vorhanden</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>its pages could not be painted</source>
        <translation>seine Seiten konnten nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>The recipe book could not be written to %1: %2</source>
        <translation>Das Rezeptbuch konnte nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>This computer has no recipe book to copy.</source>
        <translation>Dieser Computer hat kein Rezeptbuch, das kopiert werden könnte.</translation>
    </message>
    <message>
        <source>%1 recipes copied to the shared book; %2 were there already.</source>
        <translation>%1 Rezepte in das gemeinsame Buch kopiert; %2 waren schon vorhanden.</translation>
    </message>
    <message>
        <source>The recipes could not be read: %1</source>
        <translation>Die Rezepte konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <translation>Die Datei konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Nothing was imported. %1</source>
        <translation>Es wurde nichts importiert. %1</translation>
    </message>
    <message>
        <source>Nothing was imported: %1</source>
        <translation>Es wurde nichts importiert: %1</translation>
    </message>
    <message>
        <source>This computer&apos;s recipes could not be read: %1</source>
        <translation>Die Rezepte dieses Computers konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Nothing was copied: %1</source>
        <translation>Es wurde nichts kopiert: %1</translation>
    </message>
    <message>
        <source>Brewlio recipes (*.json)</source>
        <translation>Brewlio-Rezepte (*.json)</translation>
    </message>
    <message>
        <source>The recipes could not be written to %1: %2</source>
        <translation>Die Rezepte konnten nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>it is not a file of its own but a folder, a device or a pipe.</source>
        <translation>es ist keine eigene Datei, sondern ein Ordner, ein Gerät oder eine Pipe.</translation>
    </message>
    <message>
        <source>it is the file of the recipe book itself.</source>
        <translation>es ist die Datei des Rezeptbuchs selbst.</translation>
    </message>
</context>
<context>
    <name>RecipeFile</name>
    <message>
        <source>The file ends before its recipes do, at byte %1: it is truncated.</source>
        <translation>Die Datei endet vor ihren Rezepten, bei Byte %1: Sie ist abgeschnitten.</translation>
    </message>
    <message>
        <source>The file is not JSON: %1 at byte %2.</source>
        <translation>Die Datei ist kein JSON: %1 bei Byte %2.</translation>
    </message>
    <message>
        <source>The file is not a Brewlio recipe file: its &quot;format&quot; is not &quot;%1&quot;.</source>
        <translation>Die Datei ist keine Brewlio-Rezeptdatei: Ihr &quot;format&quot; ist nicht &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The file&apos;s &quot;version&quot; is not a number.</source>
        <translation>Die &quot;version&quot; der Datei ist keine Zahl.</translation>
    </message>
    <message>
        <source>The file is of version %1; this Brewlio reads version %2.</source>
        <translation>Die Datei hat Version %1; dieses Brewlio liest Version %2.</translation>
    </message>
    <message>
        <source>The file has no list &quot;recipes&quot;.</source>
        <translation>Die Datei hat keine Liste &quot;recipes&quot;.</translation>
    </message>
    <message>
        <source>Recipe %1 is not an object.</source>
        <translation>Rezept %1 ist kein Objekt.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; is missing.</source>
        <translation>Rezept %1: Das Feld &quot;%2&quot; fehlt.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; is not a string.</source>
        <translation>Rezept %1: Das Feld &quot;%2&quot; ist keine Zeichenkette.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; holds half of a surrogate pair (a lone \u escape), which is no character.</source>
        <translation>Rezept %1: Das Feld &quot;%2&quot; enthält die Hälfte eines Surrogatpaars (ein einzelnes \u-Escape), also kein Zeichen.</translation>
    </message>
    <message>
        <source>The file is in UTF-16 or UTF-32; recipe files are in UTF-8.</source>
        <translation>Die Datei ist in UTF-16 oder UTF-32 gespeichert; Rezeptdateien sind in UTF-8.</translation>
    </message>
</context>
<context>
    <name>RecipeListModel</name>
    <message>
        <source>Recipe Name</source>
        <translation>Rezeptname</translation>
    </message>
</context>
<context>
    <name>RecipeStore</name>
    <message>
        <source>Could not connect</source>
        <translation>Keine Verbindung möglich</translation>
    </message>
</context>
<context>
    <name>RecipeViewDialog</name>
    <message>
        <source>Mokkaroo - View Recipe</source>
        <translation>Mokkaroo - Rezept anzeigen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Recipe Name:</source>
        <translation>Rezeptname:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Ergibt:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Zutaten:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Zubereitung:</translation>
    </message>
    <message>
        <source>Save As Text</source>
        <translation>Als Text speichern</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Text (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>ServiceWindow</name>
    <message>
        <source>Down or Space: next step   Up: previous step   Right or Page Down: next recipe   Left or Page Up: previous recipe   + and -: servings   T: timer   Ctrl+P: print   Escape: leave</source>
        <translation>Pfeil ab oder Leertaste: nächster Schritt   Pfeil auf: voriger Schritt   Pfeil rechts oder Bild ab: nächstes Rezept   Pfeil links oder Bild auf: voriges Rezept   + und -: Portionen   T: Timer   Strg+P: Drucken   Esc: Verlassen</translation>
    </message>
    <message>
        <source>This recipe was deleted.</source>
        <translation>Dieses Rezept wurde gelöscht.</translation>
    </message>
    <message>
        <source>The recipe cannot be read: %1</source>
        <translation>Das Rezept kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Not scaled</source>
        <translation>Nicht umgerechnet</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>A recipe is shown in service mode.</source>
        <translation>Ein Rezept wird im Thekenmodus angezeigt.</translation>
    </message>
    <message>
        <source>Service Mode</source>
        <translation>Thekenmodus</translation>
    </message>
    <message>
        <source>Serves: %1</source>
        <translation>Portionen: %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Could not connect</source>
        <translation>Keine Verbindung möglich</translation>
    </message>
    <message>
        <source>Couldn&apos;t create Items table: %1</source>
        <translation>Die Tabelle Items konnte nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>Keep this password in the desktop&apos;s keyring?</source>
        <translation>Dieses Passwort im Schlüsselbund der Arbeitsumgebung aufbewahren?</translation>
    </message>
    <message>
        <source>Keep It</source>
        <translation>Aufbewahren</translation>
    </message>
    <message>
        <source>Ask Each Time</source>
        <translation>Jedes Mal fragen</translation>
    </message>
    <message>
        <source>The desktop&apos;s keyring could not keep the password; Brewlio asks for it again at the next start.</source>
        <translation>Der Schlüsselbund der Arbeitsumgebung konnte das Passwort nicht aufbewahren; Brewlio fragt beim nächsten Start erneut danach.</translation>
    </message>
    <message>
        <source>Could not connect

%1 is neither a file nor a PostgreSQL connection URI (postgresql://... or postgres://...).</source>
        <translation>Keine Verbindung möglich

%1 ist weder eine Datei noch eine PostgreSQL-Verbindungs-URI (postgresql://... oder postgres://...).</translation>
    </message>
    <message>
        <source>Could not connect

%1</source>
        <translation>Keine Verbindung möglich

%1</translation>
    </message>
    <message>
        <source>Open This Computer&apos;s Book</source>
        <translation>Buch dieses Computers öffnen</translation>
    </message>
    <message>
        <source>Keep the Shared Book</source>
        <translation>Beim gemeinsamen Buch bleiben</translation>
    </message>
</context>
</TS>
