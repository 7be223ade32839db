<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>BackupsDialog</name>
    <message>
        <source>Restore from Backup</source>
        <translation>Ripristina da backup</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Recipes</source>
        <translation>Ricette</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>danneggiato</translation>
    </message>
    <message>
        <source>not a Brewlio database</source>
        <translation>non è un database di Brewlio</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Uso: %1 [opzioni]</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Prova «%1 --help» per ulteriori informazioni.</translation>
    </message>
    <message>
        <source>Keeps the drink recipes of a coffee bar.</source>
        <translation>Conserva le ricette delle bevande di un bar.</translation>
    </message>
    <message>
        <source>The recipe book for this run: a PostgreSQL connection URI or a file.</source>
        <translation>Il libro delle ricette per questa esecuzione: un URI di connessione PostgreSQL o un file.</translation>
    </message>
    <message>
        <source>Shows this help and ends.</source>
        <translation>Mostra questo aiuto ed esce.</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>Mostra la versione ed esce.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argomento inatteso «%1».</translation>
    </message>
</context>
<context>
    <name>DeletedRecipesWindow</name>
    <message>
        <source>Deleted Recipes</source>
        <translation>Ricette eliminate</translation>
    </message>
    <message>
        <source>Deleted recipes</source>
        <translation>Ricette eliminate</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Categoria</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Eliminata</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Da</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>Impossibile leggere la cronologia: %1</translation>
    </message>
</context>
<context>
    <name>FailureReporter</name>
    <message>
        <source>The shared book cannot be reached: %1</source>
        <translation>Il libro condiviso non è raggiungibile: %1</translation>
    </message>
    <message>
        <source>The recipe database is damaged: %1</source>
        <translation>Il database delle ricette è danneggiato: %1</translation>
    </message>
    <message>
        <source>

There is no verified backup to restore.</source>
        <translation>

Non c&apos;è alcun backup verificato da ripristinare.</translation>
    </message>
    <message>
        <source>

Restore the newest verified backup, of %1 with %2 recipes?</source>
        <translation>

Ripristinare il backup verificato più recente, del %1, con %2 ricette?</translation>
    </message>
</context>
<context>
    <name>FindWindow</name>
    <message>
        <source>Find Recipes</source>
        <translation>Trova ricette</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Trova:</translation>
    </message>
    <message>
        <source>Recipes found</source>
        <translation>Ricette trovate</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nessun risultato</translation>
    </message>
    <message>
        <source>The recipes could not be searched: %1</source>
        <translation>Impossibile cercare nelle ricette: %1</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Date and Time</source>
        <translation>Data e ora</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Chi</translation>
    </message>
    <message>
        <source>What Changed</source>
        <translation>Cosa è cambiato</translation>
    </message>
    <message>
        <source>Kept when the history began</source>
        <translation>Presente all&apos;inizio della cronologia</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Aggiunta</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Eliminata</translation>
    </message>
    <message>
        <source>Edited</source>
        <translation>Modificata</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Categoria</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Serves</source>
        <translation>Porzioni</translation>
    </message>
    <message>
        <source>Ingredients</source>
        <translation>Ingredienti</translation>
    </message>
    <message>
        <source>Directions</source>
        <translation>Preparazione</translation>
    </message>
    <message>
        <source>Edited: %1</source>
        <translation>Modificata: %1</translation>
    </message>
    <message>
        <source>Recipe History</source>
        <translation>Cronologia della ricetta</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Versioni</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Categoria:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Dosi:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingredienti:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Preparazione:</translation>
    </message>
    <message>
        <source>Restore This Version</source>
        <translation>Ripristina questa versione</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>Impossibile leggere la cronologia: %1</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>un altro programma</translation>
    </message>
</context>
<context>
    <name>LibPq</name>
    <message>
        <source>%1 is not the PostgreSQL client library libpq: it has no function %2.</source>
        <translation>%1 non è la libreria client di PostgreSQL libpq: manca la funzione %2.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Recipes</source>
        <translation>Ricette</translation>
    </message>
    <message>
        <source>New...</source>
        <translation>Nuova...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Categoria:</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>Coffee cup picture</source>
        <translation>Immagine di una tazza di caffè</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Recipe</source>
        <translation>&amp;Ricetta</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aiuto</translation>
    </message>
    <message>
        <source>Recipe &amp;Book...</source>
        <translation>&amp;Libro delle ricette...</translation>
    </message>
    <message>
        <source>&amp;Copy This Computer&apos;s Recipes to the Shared Book...</source>
        <translation>&amp;Copia le ricette di questo computer nel libro condiviso...</translation>
    </message>
    <message>
        <source>&amp;Export Recipes...</source>
        <translation>&amp;Esporta ricette...</translation>
    </message>
    <message>
        <source>&amp;Import Recipes...</source>
        <translation>&amp;Importa ricette...</translation>
    </message>
    <message>
        <source>Export Recipe Book as &amp;PDF...</source>
        <translation>Esporta il libro delle ricette in &amp;PDF...</translation>
    </message>
    <message>
        <source>Restore from Backup...</source>
        <translation>Ripristina da backup...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>E&amp;sci</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Trova...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Nuova...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Visualizza</translation>
    </message>
    <message>
        <source>D&amp;uplicate</source>
        <translation>D&amp;uplica</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>About Brewlio</source>
        <translation>Informazioni su Brewlio</translation>
    </message>
    <message>
        <source>Brewlio 1.0
Written by Tamsworth
https://brewlio.example.org</source>
        <translation>Brewlio 1.0
Scritto da Tamsworth
https://brewlio.example.org</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>Impossibile connettersi</translation>
    </message>
    <message>
        <source>Replace all recipes with the %1 recipes of the backup of %2? A copy of the recipes as they are now is kept beside them.</source>
        <translation>Sostituire tutte le ricette con le %1 ricette del backup del %2? Una copia delle ricette così come sono ora viene conservata accanto.</translation>
    </message>
    <message>
        <source>The backup was restored; the recipes it replaced are kept in %1.</source>
        <translation>Il backup è stato ripristinato; le ricette sostituite sono conservate in %1.</translation>
    </message>
    <message>
        <source>Brewlio opens this recipe book from its next start on.</source>
        <translation>Brewlio aprirà questo libro delle ricette dal prossimo avvio.</translation>
    </message>
    <message>
        <source> (copy)</source>
        <translation> (copia)</translation>
    </message>
    <message>
        <source>The recipe could not be shown: another program deleted it since it was found.</source>
        <translation>Impossibile mostrare la ricetta: un altro programma l&apos;ha eliminata dopo che è stata trovata.</translation>
    </message>
    <message>
        <source>The recipe could not be shown: another program changed or replaced it since it was found.</source>
        <translation>Impossibile mostrare la ricetta: un altro programma l&apos;ha modificata o sostituita dopo che è stata trovata.</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>menu bar</comment>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>The recipes could not be backed up: %1</source>
        <translation>Impossibile eseguire il backup delle ricette: %1</translation>
    </message>
    <message>
        <source>The backup could not be restored: %1</source>
        <translation>Impossibile ripristinare il backup: %1</translation>
    </message>
    <message>
        <source>The recipe could not be duplicated: %1</source>
        <translation>Impossibile duplicare la ricetta: %1</translation>
    </message>
    <message>
        <source>The recipe could not be edited: %1</source>
        <translation>Impossibile modificare la ricetta: %1</translation>
    </message>
    <message>
        <source>The recipe could not be shown: %1</source>
        <translation>Impossibile mostrare la ricetta: %1</translation>
    </message>
    <message>
        <source>This category lists no recipe to show in service mode.</source>
        <translation>Questa categoria non elenca alcuna ricetta da mostrare in modalità servizio.</translation>
    </message>
    <message>
        <source>Service Mode</source>
        <translation>Modalità servizio</translation>
    </message>
    <message>
        <source>The shared book lets this user read the recipes but not change them, so the commands that change recipes are turned off.</source>
        <translation>Il libro condiviso consente a questo utente di leggere le ricette ma non di modificarle; i comandi che modificano le ricette sono quindi disattivati.</translation>
    </message>
    <message>
        <source>Deleted Recipes...</source>
        <translation>Ricette eliminate...</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Cronologia...</translation>
    </message>
    <message>
        <source>The recipe book could not be kept for the next start: the settings file %1 cannot be written.</source>
        <translation>Non è stato possibile memorizzare il ricettario per il prossimo avvio: il file delle impostazioni %1 non può essere scritto.</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Valore mancante dopo &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>RecipeBookDialog</name>
    <message>
        <source>Recipe Book</source>
        <translation>Libro delle ricette</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Questo computer</translation>
    </message>
    <message>
        <source>Shared server</source>
        <translation>Server condiviso</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Verifica connessione</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Porta:</translation>
    </message>
    <message>
        <source>Database:</source>
        <translation>Database:</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Utente:</translation>
    </message>
    <message>
        <source>Password for the shared recipe book:</source>
        <translation>Password del libro delle ricette condiviso:</translation>
    </message>
    <message>
        <source>The shared book can be reached.</source>
        <translation>Il libro condiviso è raggiungibile.</translation>
    </message>
    <message>
        <source>Could not connect: </source>
        <translation>Impossibile connettersi: </translation>
    </message>
    <message>
        <source>Require an encrypted connection</source>
        <translation>Richiedi una connessione cifrata</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Sfoglia...</translation>
    </message>
    <message>
        <source>Certificate authority:</source>
        <translation>Autorità di certificazione:</translation>
    </message>
    <message>
        <source>Certificates (*.crt *.pem *.cer);;All files (*)</source>
        <translation>Certificati (*.crt *.pem *.cer);;Tutti i file (*)</translation>
    </message>
</context>
<context>
    <name>RecipeCategory</name>
    <message>
        <source>Non-Alcoholic</source>
        <translation>Analcolici</translation>
    </message>
    <message>
        <source>Alcoholic</source>
        <translation>Alcolici</translation>
    </message>
</context>
<context>
    <name>RecipeEditDialog</name>
    <message>
        <source>Mokkaroo - Edit recipe</source>
        <translation>Mokkaroo - Modifica ricetta</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Categoria:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Dosi:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingredienti:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Preparazione:</translation>
    </message>
</context>
<context>
    <name>RecipeEditing</name>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>The expense could not be edited: %1</source>
        <translation>Impossibile modificare la voce: %1</translation>
    </message>
    <message>
        <source>Add &quot;%1&quot;</source>
        <translation>aggiunta di «%1»</translation>
    </message>
    <message>
        <source>Error adding new recipe to database: %1</source>
        <translation>Errore durante l&apos;aggiunta della nuova ricetta al database: %1</translation>
    </message>
    <message>
        <source>The recipe could not be edited: %1</source>
        <translation>Impossibile modificare la ricetta: %1</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>modifica di «%1»</translation>
    </message>
    <message>
        <source>The recipe was deleted by another program since you opened it. Nothing was stored.</source>
        <translation>La ricetta è stata eliminata da un altro programma dopo che l&apos;hai aperta. Non è stato salvato nulla.</translation>
    </message>
    <message>
        <source>Save as New Recipe</source>
        <translation>Salva come nuova ricetta</translation>
    </message>
    <message>
        <source>Back to the Recipe</source>
        <translation>Torna alla ricetta</translation>
    </message>
    <message>
        <source>Keep My Version</source>
        <translation>Mantieni la mia versione</translation>
    </message>
    <message>
        <source>Take the Stored Version</source>
        <translation>Usa la versione salvata</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Categoria</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Serves</source>
        <translation>Porzioni</translation>
    </message>
    <message>
        <source>Ingredients</source>
        <translation>Ingredienti</translation>
    </message>
    <message>
        <source>Directions</source>
        <translation>Preparazione</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(vuoto)</translation>
    </message>
    <message>
        <source>The recipe was changed by another program since you opened it.</source>
        <translation>La ricetta è stata modificata da un altro programma dopo che l&apos;hai aperta.</translation>
    </message>
    <message>
        <source>It is stored now under the name &quot;%1&quot;.</source>
        <translation>Ora è salvata con il nome «%1».</translation>
    </message>
    <message>
        <source>%1 stored now:
%2</source>
        <translation>%1, versione salvata:
%2</translation>
    </message>
    <message>
        <source>%1 you typed:
%2</source>
        <translation>%1, quanto hai digitato:
%2</translation>
    </message>
    <message>
        <source>Couldn&apos;t find expense in database: %1</source>
        <translation>Voce non trovata nel database: %1</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation>eliminazione di «%1»</translation>
    </message>
    <message>
        <source>The recipe could not be deleted: %1</source>
        <translation>Impossibile eliminare la ricetta: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed or deleted by another program meanwhile. Nothing was changed.</source>
        <translation>«%1» è stata modificata o eliminata nel frattempo da un altro programma. Non è stato modificato nulla.</translation>
    </message>
    <message>
        <source>The change could not be undone: %1</source>
        <translation>Impossibile annullare la modifica: %1</translation>
    </message>
    <message>
        <source>The change could not be redone: %1</source>
        <translation>Impossibile ripetere la modifica: %1</translation>
    </message>
    <message>
        <source>Restore &quot;%1&quot;</source>
        <translation>Ripristina «%1»</translation>
    </message>
    <message>
        <source>The recipe could not be restored: %1</source>
        <translation>Impossibile ripristinare la ricetta: %1</translation>
    </message>
</context>
<context>
    <name>RecipeExchange</name>
    <message>
        <source>%1 recipes imported, %2 already present</source>
        <translation>%1 ricette importate, %2 già presenti</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>its pages could not be painted</source>
        <translation>non è stato possibile disegnarne le pagine</translation>
    </message>
    <message>
        <source>The recipe book could not be written to %1: %2</source>
        <translation>Impossibile scrivere il libro delle ricette in %1: %2</translation>
    </message>
    <message>
        <source>This computer has no recipe book to copy.</source>
        <translation>Questo computer non ha alcun libro delle ricette da copiare.</translation>
    </message>
    <message>
        <source>%1 recipes copied to the shared book; %2 were there already.</source>
        <translation>%1 ricette copiate nel libro condiviso; %2 erano già presenti.</translation>
    </message>
    <message>
        <source>The recipes could not be read: %1</source>
        <translation>Impossibile leggere le ricette: %1</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <translation>Impossibile leggere il file: %1</translation>
    </message>
    <message>
        <source>Nothing was imported. %1</source>
        <translation>Non è stato importato nulla. %1</translation>
    </message>
    <message>
        <source>Nothing was imported: %1</source>
        <translation>Non è stato importato nulla: %1</translation>
    </message>
    <message>
        <source>This computer&apos;s recipes could not be read: %1</source>
        <translation>Impossibile leggere le ricette di questo computer: %1</translation>
    </message>
    <message>
        <source>Nothing was copied: %1</source>
        <translation>Non è stato copiato nulla: %1</translation>
    </message>
    <message>
        <source>Brewlio recipes (*.json)</source>
        <translation>Ricette di Brewlio (*.json)</translation>
    </message>
    <message>
        <source>The recipes could not be written to %1: %2</source>
        <translation>Impossibile scrivere le ricette in %1: %2</translation>
    </message>
    <message>
        <source>it is not a file of its own but a folder, a device or a pipe.</source>
        <translation>non è un file vero e proprio, ma una cartella, un dispositivo o una pipe.</translation>
    </message>
    <message>
        <source>it is the file of the recipe book itself.</source>
        <translation>è il file del libro delle ricette stesso.</translation>
    </message>
</context>
<context>
    <name>RecipeFile</name>
    <message>
        <source>The file ends before its recipes do, at byte %1: it is truncated.</source>
        <translation>Il file finisce prima delle sue ricette, al byte %1: è troncato.</translation>
    </message>
    <message>
        <source>The file is not JSON: %1 at byte %2.</source>
        <translation>Il file non è JSON: %1 al byte %2.</translation>
    </message>
    <message>
        <source>The file is not a Brewlio recipe file: its &quot;format&quot; is not &quot;%1&quot;.</source>
        <translation>Il file non è un file di ricette di Brewlio: il suo &quot;format&quot; non è &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The file&apos;s &quot;version&quot; is not a number.</source>
        <translation>La &quot;version&quot; del file non è un numero.</translation>
    </message>
    <message>
        <source>The file is of version %1; this Brewlio reads version %2.</source>
        <translation>Il file è della versione %1; questo Brewlio legge la versione %2.</translation>
    </message>
    <message>
        <source>The file has no list &quot;recipes&quot;.</source>
        <translation>Il file non ha alcuna lista &quot;recipes&quot;.</translation>
    </message>
    <message>
        <source>Recipe %1 is not an object.</source>
        <translation>La ricetta %1 non è un oggetto.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; is missing.</source>
        <translation>Ricetta %1: manca il campo &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; is not a string.</source>
        <translation>Ricetta %1: il campo &quot;%2&quot; non è una stringa.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; holds half of a surrogate pair (a lone \u escape), which is no character.</source>
        <translation>Ricetta %1: il campo &quot;%2&quot; contiene metà di una coppia surrogata (un escape \u isolato), che non è un carattere.</translation>
    </message>
    <message>
        <source>The file is in UTF-16 or UTF-32; recipe files are in UTF-8.</source>
        <translation>Il file è in UTF-16 o UTF-32; i file di ricette sono in UTF-8.</translation>
    </message>
</context>
<context>
    <name>RecipeListModel</name>
    <message>
        <source>Recipe Name</source>
        <translation>Nome della ricetta</translation>
    </message>
</context>
<context>
    <name>RecipeStore</name>
    <message>
        <source>Could not connect</source>
        <translation>Impossibile connettersi</translation>
    </message>
</context>
<context>
    <name>RecipeViewDialog</name>
    <message>
        <source>Mokkaroo - View Recipe</source>
        <translation>Mokkaroo - Visualizza ricetta</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Recipe Name:</source>
        <translation>Nome della ricetta:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Dosi:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingredienti:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Preparazione:</translation>
    </message>
    <message>
        <source>Save As Text</source>
        <translation>Salva come testo</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>Text (*.txt)</source>
        <translation>Testo (*.txt)</translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>Salvataggio non riuscito</translation>
    </message>
</context>
<context>
    <name>ServiceWindow</name>
    <message>
        <source>Down or Space: next step   Up: previous step   Right or Page Down: next recipe   Left or Page Up: previous recipe   + and -: servings   T: timer   Ctrl+P: print   Escape: leave</source>
        <translation>Giù o Spazio: passo successivo   Su: passo precedente   Destra o Pag giù: ricetta successiva   Sinistra o Pag su: ricetta precedente   + e -: porzioni   T: timer   Ctrl+P: stampa   Esc: esci</translation>
    </message>
    <message>
        <source>This recipe was deleted.</source>
        <translation>Questa ricetta è stata eliminata.</translation>
    </message>
    <message>
        <source>The recipe cannot be read: %1</source>
        <translation>Impossibile leggere la ricetta: %1</translation>
    </message>
    <message>
        <source>Not scaled</source>
        <translation>Non ricalcolato</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>A recipe is shown in service mode.</source>
        <translation>Una ricetta è mostrata in modalità servizio.</translation>
    </message>
    <message>
        <source>Service Mode</source>
        <translation>Modalità servizio</translation>
    </message>
    <message>
        <source>Serves: %1</source>
        <translation>Porzioni: %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Finito</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Could not connect</source>
        <translation>Impossibile connettersi</translation>
    </message>
    <message>
        <source>Couldn&apos;t create Items table: %1</source>
        <translation>Impossibile creare la tabella Items: %1</translation>
    </message>
    <message>
        <source>Keep this password in the desktop&apos;s keyring?</source>
        <translation>Conservare questa password nel portachiavi del desktop?</translation>
    </message>
    <message>
        <source>Keep It</source>
        <translation>Conservala</translation>
    </message>
    <message>
        <source>Ask Each Time</source>
        <translation>Chiedi ogni volta</translation>
    </message>
    <message>
        <source>The desktop&apos;s keyring could not keep the password; Brewlio asks for it again at the next start.</source>
        <translation>Il portachiavi del desktop non ha potuto conservare la password; Brewlio la chiederà di nuovo al prossimo avvio.</translation>
    </message>
    <message>
        <source>Could not connect

%1 is neither a file nor a PostgreSQL connection URI (postgresql://... or postgres://...).</source>
        <translation>Impossibile connettersi

%1 non è né un file né un URI di connessione PostgreSQL (postgresql://... o postgres://...).</translation>
    </message>
    <message>
        <source>Could not connect

%1</source>
        <translation>Impossibile connettersi

%1</translation>
    </message>
    <message>
        <source>Open This Computer&apos;s Book</source>
        <translation>Apri il libro di questo computer</translation>
    </message>
    <message>
        <source>Keep the Shared Book</source>
        <translation>Mantieni il libro condiviso</translation>
    </message>
</context>
</TS>
