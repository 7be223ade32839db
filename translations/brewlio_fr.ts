<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BackupsDialog</name>
    <message>
        <source>Restore from Backup</source>
        <translation>Restaurer une sauvegarde</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Sauvegardes</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Recipes</source>
        <translation>Recettes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>endommagée</translation>
    </message>
    <message>
        <source>not a Brewlio database</source>
        <translation>pas une base de données Brewlio</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Utilisation&#xa0;: %1 [options]</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Essayez «&#xa0;%1 --help&#xa0;» pour plus d’informations.</translation>
    </message>
    <message>
        <source>Keeps the drink recipes of a coffee bar.</source>
        <translation>Conserve les recettes de boissons d’un café.</translation>
    </message>
    <message>
        <source>The recipe book for this run: a PostgreSQL connection URI or a file.</source>
        <translation>Le livre de recettes de cette exécution&#xa0;: une URI de connexion PostgreSQL ou un fichier.</translation>
    </message>
    <message>
        <source>Shows this help and ends.</source>
        <translation>Affiche cette aide et quitte.</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>Affiche la version et quitte.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argument inattendu «&#xa0;%1&#xa0;».</translation>
    </message>
</context>
<context>
    <name>DeletedRecipesWindow</name>
    <message>
        <source>Deleted Recipes</source>
        <translation>Recettes supprimées</translation>
    </message>
    <message>
        <source>Deleted recipes</source>
        <translation>Recettes supprimées</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Catégorie</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Supprimée</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>L&apos;historique ne peut pas être lu : %1</translation>
    </message>
</context>
<context>
    <name>FailureReporter</name>
    <message>
        <source>The shared book cannot be reached: %1</source>
        <translation>Le livre partagé est injoignable&#xa0;: %1</translation>
    </message>
    <message>
        <source>The recipe database is damaged: %1</source>
        <translation>La base de données des recettes est endommagée&#xa0;: %1</translation>
    </message>
    <message>
        <source>

There is no verified backup to restore.</source>
        <translation>

Aucune sauvegarde vérifiée ne peut être restaurée.</translation>
    </message>
    <message>
        <source>

Restore the newest verified backup, of %1 with %2 recipes?</source>
        <translation>

Restaurer la sauvegarde vérifiée la plus récente, du %1, avec %2 recettes&#xa0;?</translation>
    </message>
</context>
<context>
    <name>FindWindow</name>
    <message>
        <source>Find Recipes</source>
        <translation>Rechercher des recettes</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Texte&#xa0;:</translation>
    </message>
    <message>
        <source>Recipes found</source>
        <translation>Recettes trouvées</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Aucun résultat</translation>
    </message>
    <message>
        <source>The recipes could not be searched: %1</source>
        <translation>Impossible de rechercher dans les recettes&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Date and Time</source>
        <translation>Date et heure</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Qui</translation>
    </message>
    <message>
        <source>What Changed</source>
        <translation>Ce qui a changé</translation>
    </message>
    <message>
        <source>Kept when the history began</source>
        <translation>Présente au début de l&apos;historique</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Ajoutée</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Supprimée</translation>
    </message>
    <message>
        <source>Edited</source>
        <translation>Modifiée</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Catégorie</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Serves</source>
        <translation>Portions</translation>
    </message>
    <message>
        <source>Ingredients</source>
        <translation>Ingrédients</translation>
    </message>
    <message>
        <source>Directions</source>
        <translation>Préparation</translation>
    </message>
    <message>
        <source>Edited: %1</source>
        <translation>Modifiée : %1</translation>
    </message>
    <message>
        <source>Recipe History</source>
        <translation>Historique de la recette</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Versions</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Catégorie&#xa0;:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom&#xa0;:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Pour&#xa0;:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingrédients&#xa0;:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Préparation&#xa0;:</translation>
    </message>
    <message>
        <source>Restore This Version</source>
        <translation>Restaurer cette version</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>L&apos;historique ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>un autre programme</translation>
    </message>
</context>
<context>
    <name>LibPq</name>
    <message>
        <source>%1 is not the PostgreSQL client library libpq: it has no function %2.</source>
        <translation>%1 n’est pas la bibliothèque cliente PostgreSQL libpq&#xa0;: la fonction %2 y manque.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Recipes</source>
        <translation>Recettes</translation>
    </message>
    <message>
        <source>New...</source>
        <translation>Nouvelle...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Catégorie&#xa0;:</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Coffee cup picture</source>
        <translation>Image d’une tasse de café</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifier</translation>
    </message>
    <message>
        <source>&amp;Recipe</source>
        <translation>&amp;Recette</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Recipe &amp;Book...</source>
        <translation>&amp;Livre de recettes...</translation>
    </message>
    <message>
        <source>&amp;Copy This Computer&apos;s Recipes to the Shared Book...</source>
        <translation>&amp;Copier les recettes de cet ordinateur dans le livre partagé...</translation>
    </message>
    <message>
        <source>&amp;Export Recipes...</source>
        <translation>&amp;Exporter les recettes...</translation>
    </message>
    <message>
        <source>&amp;Import Recipes...</source>
        <translation>&amp;Importer des recettes...</translation>
    </message>
    <message>
        <source>Export Recipe Book as &amp;PDF...</source>
        <translation>Exporter le livre de recettes en &amp;PDF...</translation>
    </message>
    <message>
        <source>Restore from Backup...</source>
        <translation>Restaurer une sauvegarde...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Rechercher...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Nouvelle...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Afficher</translation>
    </message>
    <message>
        <source>D&amp;uplicate</source>
        <translation>D&amp;upliquer</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>About Brewlio</source>
        <translation>À propos de Brewlio</translation>
    </message>
    <message>
        <source>Brewlio 1.0
Written by Tamsworth
https://brewlio.example.org</source>
        <translation>Brewlio 1.0
Écrit par Tamsworth
https://brewlio.example.org</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>Connexion impossible</translation>
    </message>
    <message>
        <source>Replace all recipes with the %1 recipes of the backup of %2? A copy of the recipes as they are now is kept beside them.</source>
        <translation>Remplacer toutes les recettes par les %1 recettes de la sauvegarde du %2&#xa0;? Une copie des recettes dans leur état actuel est conservée à côté.</translation>
    </message>
    <message>
        <source>The backup was restored; the recipes it replaced are kept in %1.</source>
        <translation>La sauvegarde a été restaurée&#xa0;; les recettes remplacées sont conservées dans %1.</translation>
    </message>
    <message>
        <source>Brewlio opens this recipe book from its next start on.</source>
        <translation>Brewlio ouvrira ce livre de recettes à partir de son prochain démarrage.</translation>
    </message>
    <message>
        <source> (copy)</source>
        <translation> (copie)</translation>
    </message>
    <message>
        <source>The recipe could not be shown: another program deleted it since it was found.</source>
        <translation>Impossible d’afficher la recette&#xa0;: un autre programme l’a supprimée depuis qu’elle a été trouvée.</translation>
    </message>
    <message>
        <source>The recipe could not be shown: another program changed or replaced it since it was found.</source>
        <translation>Impossible d’afficher la recette&#xa0;: un autre programme l’a modifiée ou remplacée depuis qu’elle a été trouvée.</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>menu bar</comment>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>The recipes could not be backed up: %1</source>
        <translation>Impossible de sauvegarder les recettes&#xa0;: %1</translation>
    </message>
    <message>
        <source>The backup could not be restored: %1</source>
        <translation>Impossible de restaurer la sauvegarde&#xa0;: %1</translation>
    </message>
    <message>
        <source>The recipe could not be duplicated: %1</source>
        <translation>Impossible de dupliquer la recette&#xa0;: %1</translation>
    </message>
    <message>
        <source>The recipe could not be edited: %1</source>
        <translation>Impossible de modifier la recette&#xa0;: %1</translation>
    </message>
    <message>
        <source>The recipe could not be shown: %1</source>
        <translation>Impossible d’afficher la recette&#xa0;: %1</translation>
    </message>
    <message>
        <source>This category lists no recipe to show in service mode.</source>
        <translation>Cette catégorie ne contient aucune recette à afficher en mode service.</translation>
    </message>
    <message>
        <source>Service Mode</source>
        <translation>Mode service</translation>
    </message>
    <message>
        <source>The shared book lets this user read the recipes but not change them, so the commands that change recipes are turned off.</source>
        <translation>Le livre partagé permet à cet utilisateur de lire les recettes mais pas de les modifier&#xa0;; les commandes qui modifient les recettes sont donc désactivées.</translation>
    </message>
    <message>
        <source>Deleted Recipes...</source>
        <translation>Recettes supprimées...</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Historique...</translation>
    </message>
    <message>
        <source>The recipe book could not be kept for the next start: the settings file %1 cannot be written.</source>
        <translation>Le livre de recettes n’a pas pu être retenu pour le prochain démarrage&#xa0;: le fichier de réglages %1 ne peut pas être écrit.</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Valeur manquante après «&#xa0;%1&#xa0;».</translation>
    </message>
</context>
<context>
    <name>RecipeBookDialog</name>
    <message>
        <source>Recipe Book</source>
        <translation>Livre de recettes</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Cet ordinateur</translation>
    </message>
    <message>
        <source>Shared server</source>
        <translation>Serveur partagé</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Tester la connexion</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>Hôte&#xa0;:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port&#xa0;:</translation>
    </message>
    <message>
        <source>Database:</source>
        <translation>Base de données&#xa0;:</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Utilisateur&#xa0;:</translation>
    </message>
    <message>
        <source>Password for the shared recipe book:</source>
        <translation>Mot de passe du livre de recettes partagé&#xa0;:</translation>
    </message>
    <message>
        <source>The shared book can be reached.</source>
        <translation>Le livre partagé est joignable.</translation>
    </message>
    <message>
        <source>Could not connect: </source>
        <translation>Connexion impossible&#xa0;: </translation>
    </message>
    <message>
        <source>Require an encrypted connection</source>
        <translation>Exiger une connexion chiffrée</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <source>Certificate authority:</source>
        <translation>Autorité de certification&#xa0;:</translation>
    </message>
    <message>
        <source>Certificates (*.crt *.pem *.cer);;All files (*)</source>
        <translation>Certificats (*.crt *.pem *.cer);;Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>RecipeCategory</name>
    <message>
        <source>Non-Alcoholic</source>
        <translation>Sans alcool</translation>
    </message>
    <message>
        <source>Alcoholic</source>
        <translation>Avec alcool</translation>
    </message>
</context>
<context>
    <name>RecipeEditDialog</name>
    <message>
        <source>Mokkaroo - Edit recipe</source>
        <translation>Mokkaroo - Modifier la recette</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Catégorie&#xa0;:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom&#xa0;:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Pour&#xa0;:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingrédients&#xa0;:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Préparation&#xa0;:</translation>
    </message>
</context>
<context>
    <name>RecipeEditing</name>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>The expense could not be edited: %1</source>
        <translation>Impossible de modifier l’entrée&#xa0;: %1</translation>
    </message>
    <message>
        <source>Add &quot;%1&quot;</source>
        <translation>l’ajout de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Error adding new recipe to database: %1</source>
        <translation>Erreur lors de l’ajout de la nouvelle recette à la base de données&#xa0;: %1</translation>
    </message>
    <message>
        <source>The recipe could not be edited: %1</source>
        <translation>Impossible de modifier la recette&#xa0;: %1</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>la modification de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>The recipe was deleted by another program since you opened it. Nothing was stored.</source>
        <translation>La recette a été supprimée par un autre programme depuis que vous l’avez ouverte. Rien n’a été enregistré.</translation>
    </message>
    <message>
        <source>Save as New Recipe</source>
        <translation>Enregistrer comme nouvelle recette</translation>
    </message>
    <message>
        <source>Back to the Recipe</source>
        <translation>Revenir à la recette</translation>
    </message>
    <message>
        <source>Keep My Version</source>
        <translation>Garder ma version</translation>
    </message>
    <message>
        <source>Take the Stored Version</source>
        <translation>Prendre la version enregistrée</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Catégorie</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Serves</source>
        <translation>Portions</translation>
    </message>
    <message>
        <source>Ingredients</source>
        <translation>Ingrédients</translation>
    </message>
    <message>
        <source>Directions</source>
        <translation>Préparation</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(vide)</translation>
    </message>
    <message>
        <source>The recipe was changed by another program since you opened it.</source>
        <translation>La recette a été modifiée par un autre programme depuis que vous l’avez ouverte.</translation>
    </message>
    <message>
        <source>It is stored now under the name &quot;%1&quot;.</source>
        <translation>Elle est désormais enregistrée sous le nom «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>%1 stored now:
%2</source>
        <translation>%1, version enregistrée&#xa0;:
%2</translation>
    </message>
    <message>
        <source>%1 you typed:
%2</source>
        <translation>%1, votre saisie&#xa0;:
%2</translation>
    </message>
    <message>
        <source>Couldn&apos;t find expense in database: %1</source>
        <translation>Entrée introuvable dans la base de données&#xa0;: %1</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation>la suppression de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>The recipe could not be deleted: %1</source>
        <translation>Impossible de supprimer la recette&#xa0;: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed or deleted by another program meanwhile. Nothing was changed.</source>
        <translation>«&#xa0;%1&#xa0;» a été modifiée ou supprimée entre-temps par un autre programme. Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>The change could not be undone: %1</source>
        <translation>Impossible d’annuler la modification&#xa0;: %1</translation>
    </message>
    <message>
        <source>The change could not be redone: %1</source>
        <translation>Impossible de rétablir la modification&#xa0;: %1</translation>
    </message>
    <message>
        <source>Restore &quot;%1&quot;</source>
        <translation>Restaurer « %1 »</translation>
    </message>
    <message>
        <source>The recipe could not be restored: %1</source>
        <translation>La recette n&apos;a pas pu être restaurée : %1</translation>
    </message>
</context>
<context>
    <name>RecipeExchange</name>
    <message>
        <source>%1 recipes imported, %2 already present</source>
        <translation>%1 recettes importées, %2 déjà présentes</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>its pages could not be painted</source>
        <translation>ses pages n’ont pas pu être dessinées</translation>
    </message>
    <message>
        <source>The recipe book could not be written to %1: %2</source>
        <translation>Impossible d’écrire le livre de recettes dans %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>This computer has no recipe book to copy.</source>
        <translation>Cet ordinateur n’a aucun livre de recettes à copier.</translation>
    </message>
    <message>
        <source>%1 recipes copied to the shared book; %2 were there already.</source>
        <translation>%1 recettes copiées dans le livre partagé&#xa0;; %2 y étaient déjà.</translation>
    </message>
    <message>
        <source>The recipes could not be read: %1</source>
        <translation>Impossible de lire les recettes&#xa0;: %1</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <translation>Impossible de lire le fichier&#xa0;: %1</translation>
    </message>
    <message>
        <source>Nothing was imported. %1</source>
        <translation>Rien n’a été importé. %1</translation>
    </message>
    <message>
        <source>Nothing was imported: %1</source>
        <translation>Rien n’a été importé&#xa0;: %1</translation>
    </message>
    <message>
        <source>This computer&apos;s recipes could not be read: %1</source>
        <translation>Impossible de lire les recettes de cet ordinateur&#xa0;: %1</translation>
    </message>
    <message>
        <source>Nothing was copied: %1</source>
        <translation>Rien n’a été copié&#xa0;: %1</translation>
    </message>
    <message>
        <source>Brewlio recipes (*.json)</source>
        <translation>Recettes Brewlio (*.json)</translation>
    </message>
    <message>
        <source>The recipes could not be written to %1: %2</source>
        <translation>Impossible d’écrire les recettes dans %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>it is not a file of its own but a folder, a device or a pipe.</source>
        <translation>ce n’est pas un fichier à part entière, mais un dossier, un périphérique ou un tube.</translation>
    </message>
    <message>
        <source>it is the file of the recipe book itself.</source>
        <translation>c’est le fichier du livre de recettes lui-même.</translation>
    </message>
</context>
<context>
    <name>RecipeFile</name>
    <message>
        <source>The file ends before its recipes do, at byte %1: it is truncated.</source>
        <translation>Le fichier se termine avant ses recettes, à l’octet %1&#xa0;: il est tronqué.</translation>
    </message>
    <message>
        <source>The file is not JSON: %1 at byte %2.</source>
        <translation>Le fichier n’est pas du JSON&#xa0;: %1 à l’octet %2.</translation>
    </message>
    <message>
        <source>The file is not a Brewlio recipe file: its &quot;format&quot; is not &quot;%1&quot;.</source>
        <translation>Le fichier n’est pas un fichier de recettes Brewlio&#xa0;: son &quot;format&quot; n’est pas &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The file&apos;s &quot;version&quot; is not a number.</source>
        <translation>La &quot;version&quot; du fichier n’est pas un nombre.</translation>
    </message>
    <message>
        <source>The file is of version %1; this Brewlio reads version %2.</source>
        <translation>Le fichier est en version %1&#xa0;; ce Brewlio lit la version %2.</translation>
    </message>
    <message>
        <source>The file has no list &quot;recipes&quot;.</source>
        <translation>Le fichier n’a pas de liste &quot;recipes&quot;.</translation>
    </message>
    <message>
        <source>Recipe %1 is not an object.</source>
        <translation>La recette %1 n’est pas un objet.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; is missing.</source>
        <translation>Recette %1&#xa0;: le champ &quot;%2&quot; est absent.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; is not a string.</source>
        <translation>Recette %1&#xa0;: le champ &quot;%2&quot; n’est pas une chaîne.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; holds half of a surrogate pair (a lone \u escape), which is no character.</source>
        <translation>Recette %1&#xa0;: le champ &quot;%2&quot; contient la moitié d’une paire de substitution (un échappement \u isolé), qui n’est pas un caractère.</translation>
    </message>
    <message>
        <source>The file is in UTF-16 or UTF-32; recipe files are in UTF-8.</source>
        <translation>Le fichier est en UTF-16 ou UTF-32&#xa0;; les fichiers de recettes sont en UTF-8.</translation>
    </message>
</context>
<context>
    <name>RecipeListModel</name>
    <message>
        <source>Recipe Name</source>
        <translation>Nom de la recette</translation>
    </message>
</context>
<context>
    <name>RecipeStore</name>
    <message>
        <source>Could not connect</source>
        <translation>Connexion impossible</translation>
    </message>
</context>
<context>
    <name>RecipeViewDialog</name>
    <message>
        <source>Mokkaroo - View Recipe</source>
        <translation>Mokkaroo - Afficher la recette</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Recipe Name:</source>
        <translation>Nom de la recette&#xa0;:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Pour&#xa0;:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingrédients&#xa0;:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Préparation&#xa0;:</translation>
    </message>
    <message>
        <source>Save As Text</source>
        <translation>Exporter en texte</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Text (*.txt)</source>
        <translation>Texte (*.txt)</translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>Échec de l’enregistrement</translation>
    </message>
</context>
<context>
    <name>ServiceWindow</name>
    <message>
        <source>Down or Space: next step   Up: previous step   Right or Page Down: next recipe   Left or Page Up: previous recipe   + and -: servings   T: timer   Ctrl+P: print   Escape: leave</source>
        <translation>Bas ou Espace&#xa0;: étape suivante   Haut&#xa0;: étape précédente   Droite ou Pg suiv&#xa0;: recette suivante   Gauche ou Pg préc&#xa0;: recette précédente   + et -&#xa0;: portions   T&#xa0;: minuteur   Ctrl+P&#xa0;: imprimer   Échap&#xa0;: quitter</translation>
    </message>
    <message>
        <source>This recipe was deleted.</source>
        <translation>Cette recette a été supprimée.</translation>
    </message>
    <message>
        <source>The recipe cannot be read: %1</source>
        <translation>Impossible de lire la recette&#xa0;: %1</translation>
    </message>
    <message>
        <source>Not scaled</source>
        <translation>Non recalculé</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>A recipe is shown in service mode.</source>
        <translation>Une recette est affichée en mode service.</translation>
    </message>
    <message>
        <source>Service Mode</source>
        <translation>Mode service</translation>
    </message>
    <message>
        <source>Serves: %1</source>
        <translation>Portions&#xa0;: %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Could not connect</source>
        <translation>Connexion impossible</translation>
    </message>
    <message>
        <source>Couldn&apos;t create Items table: %1</source>
        <translation>Impossible de créer la table Items&#xa0;: %1</translation>
    </message>
    <message>
        <source>Keep this password in the desktop&apos;s keyring?</source>
        <translation>Conserver ce mot de passe dans le trousseau du bureau&#xa0;?</translation>
    </message>
    <message>
        <source>Keep It</source>
        <translation>Le conserver</translation>
    </message>
    <message>
        <source>Ask Each Time</source>
        <translation>Demander à chaque fois</translation>
    </message>
    <message>
        <source>The desktop&apos;s keyring could not keep the password; Brewlio asks for it again at the next start.</source>
        <translation>Le trousseau du bureau n’a pas pu conserver le mot de passe&#xa0;; Brewlio le redemandera au prochain démarrage.</translation>
    </message>
    <message>
        <source>Could not connect

%1 is neither a file nor a PostgreSQL connection URI (postgresql://... or postgres://...).</source>
        <translation>Connexion impossible

%1 n’est ni un fichier ni une URI de connexion PostgreSQL (postgresql://... ou postgres://...).</translation>
    </message>
    <message>
        <source>Could not connect

%1</source>
        <translation>Connexion impossible

%1</translation>
    </message>
    <message>
        <source>Open This Computer&apos;s Book</source>
        <translation>Ouvrir le livre de cet ordinateur</translation>
    </message>
    <message>
        <source>Keep the Shared Book</source>
        <translation>Garder le livre partagé</translation>
    </message>
</context>
</TS>
