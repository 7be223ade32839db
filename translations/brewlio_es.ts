<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>BackupsDialog</name>
    <message>
        <source>Restore from Backup</source>
        <translation>Restaurar desde una copia de seguridad</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Copias de seguridad</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Recipes</source>
        <translation>Recetas</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>dañada</translation>
    </message>
    <message>
        <source>not a Brewlio database</source>
        <translation>no es una base de datos de Brewlio</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Uso: %1 [opciones]</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Pruebe «%1 --help» para más información.</translation>
    </message>
    <message>
        <source>Keeps the drink recipes of a coffee bar.</source>
        <translation>Guarda las recetas de bebidas de una cafetería.</translation>
    </message>
    <message>
        <source>The recipe book for this run: a PostgreSQL connection URI or a file.</source>
        <translation>El libro de recetas de esta ejecución: una URI de conexión de PostgreSQL o un archivo.</translation>
    </message>
    <message>
        <source>Shows this help and ends.</source>
        <translation>Muestra esta ayuda y termina.</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>Muestra la versión y termina.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argumento inesperado «%1».</translation>
    </message>
</context>
<context>
    <name>DeletedRecipesWindow</name>
    <message>
        <source>Deleted Recipes</source>
        <translation>Recetas eliminadas</translation>
    </message>
    <message>
        <source>Deleted recipes</source>
        <translation>Recetas eliminadas</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Categoría</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Eliminada</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Por</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>No se puede leer el historial: %1</translation>
    </message>
</context>
<context>
    <name>FailureReporter</name>
    <message>
        <source>The shared book cannot be reached: %1</source>
        <translation>No se puede acceder al libro compartido: %1</translation>
    </message>
    <message>
        <source>The recipe database is damaged: %1</source>
        <translation>La base de datos de recetas está dañada: %1</translation>
    </message>
    <message>
        <source>

There is no verified backup to restore.</source>
        <translation>

No hay ninguna copia de seguridad verificada para restaurar.</translation>
    </message>
    <message>
        <source>

Restore the newest verified backup, of %1 with %2 recipes?</source>
        <translation>

¿Restaurar la copia de seguridad verificada más reciente, del %1, con %2 recetas?</translation>
    </message>
</context>
<context>
    <name>FindWindow</name>
    <message>
        <source>Find Recipes</source>
        <translation>Buscar recetas</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Buscar:</translation>
    </message>
    <message>
        <source>Recipes found</source>
        <translation>Recetas encontradas</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>No se encontró nada</translation>
    </message>
    <message>
        <source>The recipes could not be searched: %1</source>
        <translation>No se pudo buscar en las recetas: %1</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Date and Time</source>
        <translation>Fecha y hora</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Quién</translation>
    </message>
    <message>
        <source>What Changed</source>
        <translation>Qué cambió</translation>
    </message>
    <message>
        <source>Kept when the history began</source>
        <translation>Presente al empezar el historial</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Añadida</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Eliminada</translation>
    </message>
    <message>
        <source>Edited</source>
        <translation>Editada</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Categoría</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Serves</source>
        <translation>Raciones</translation>
    </message>
    <message>
        <source>Ingredients</source>
        <translation>Ingredientes</translation>
    </message>
    <message>
        <source>Directions</source>
        <translation>Preparación</translation>
    </message>
    <message>
        <source>Edited: %1</source>
        <translation>Editada: %1</translation>
    </message>
    <message>
        <source>Recipe History</source>
        <translation>Historial de la receta</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Versiones</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Categoría:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Rinde:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingredientes:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Preparación:</translation>
    </message>
    <message>
        <source>Restore This Version</source>
        <translation>Restaurar esta versión</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>No se puede leer el historial: %1</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>otro programa</translation>
    </message>
</context>
<context>
    <name>LibPq</name>
    <message>
        <source>%1 is not the PostgreSQL client library libpq: it has no function %2.</source>
        <translation>%1 no es la biblioteca cliente de PostgreSQL libpq: le falta la función %2.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Recipes</source>
        <translation>Recetas</translation>
    </message>
    <message>
        <source>New...</source>
        <translation>Nueva...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Categoría:</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Coffee cup picture</source>
        <translation>Imagen de una taza de café</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Recipe</source>
        <translation>&amp;Receta</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>Recipe &amp;Book...</source>
        <translation>&amp;Libro de recetas...</translation>
    </message>
    <message>
        <source>&amp;Copy This Computer&apos;s Recipes to the Shared Book...</source>
        <translation>&amp;Copiar las recetas de este equipo al libro compartido...</translation>
    </message>
    <message>
        <source>&amp;Export Recipes...</source>
        <translation>&amp;Exportar recetas...</translation>
    </message>
    <message>
        <source>&amp;Import Recipes...</source>
        <translation>&amp;Importar recetas...</translation>
    </message>
    <message>
        <source>Export Recipe Book as &amp;PDF...</source>
        <translation>Exportar el libro de recetas como &amp;PDF...</translation>
    </message>
    <message>
        <source>Restore from Backup...</source>
        <translation>Restaurar desde una copia de seguridad...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Buscar...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Nueva...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>D&amp;uplicate</source>
        <translation>D&amp;uplicar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>E&amp;liminar</translation>
    </message>
    <message>
        <source>About Brewlio</source>
        <translation>Acerca de Brewlio</translation>
    </message>
    <message>
        <source>Brewlio 1.0
Written by Tamsworth
https://brewlio.example.org</source>
        <translation>Brewlio 1.0
Escrito por Tamsworth
https://brewlio.example.org</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>No se pudo conectar</translation>
    </message>
    <message>
        <source>Replace all recipes with the %1 recipes of the backup of %2? A copy of the recipes as they are now is kept beside them.</source>
        <translation>¿Sustituir todas las recetas por las %1 recetas de la copia de seguridad del %2? Se guarda al lado una copia de las recetas tal como están ahora.</translation>
    </message>
    <message>
        <source>The backup was restored; the recipes it replaced are kept in %1.</source>
        <translation>Se restauró la copia de seguridad; las recetas que sustituyó se guardan en %1.</translation>
    </message>
    <message>
        <source>Brewlio opens this recipe book from its next start on.</source>
        <translation>Brewlio abrirá este libro de recetas a partir del próximo inicio.</translation>
    </message>
    <message>
        <source> (copy)</source>
        <translation> (copia)</translation>
    </message>
    <message>
        <source>The recipe could not be shown: another program deleted it since it was found.</source>
        <translation>No se pudo mostrar la receta: otro programa la eliminó después de encontrarla.</translation>
    </message>
    <message>
        <source>The recipe could not be shown: another program changed or replaced it since it was found.</source>
        <translation>No se pudo mostrar la receta: otro programa la cambió o la sustituyó después de encontrarla.</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>menu bar</comment>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>The recipes could not be backed up: %1</source>
        <translation>No se pudo hacer una copia de seguridad de las recetas: %1</translation>
    </message>
    <message>
        <source>The backup could not be restored: %1</source>
        <translation>No se pudo restaurar la copia de seguridad: %1</translation>
    </message>
    <message>
        <source>The recipe could not be duplicated: %1</source>
        <translation>No se pudo duplicar la receta: %1</translation>
    </message>
    <message>
        <source>The recipe could not be edited: %1</source>
        <translation>No se pudo editar la receta: %1</translation>
    </message>
    <message>
        <source>The recipe could not be shown: %1</source>
        <translation>No se pudo mostrar la receta: %1</translation>
    </message>
    <message>
        <source>This category lists no recipe to show in service mode.</source>
        <translation>Esta categoría no tiene ninguna receta que mostrar en el modo servicio.</translation>
    </message>
    <message>
        <source>Service Mode</source>
        <translation>Modo servicio</translation>
    </message>
    <message>
        <source>The shared book lets this user read the recipes but not change them, so the commands that change recipes are turned off.</source>
        <translation>El libro compartido permite a este usuario leer las recetas, pero no cambiarlas; por eso las órdenes que cambian recetas están desactivadas.</translation>
    </message>
    <message>
        <source>Deleted Recipes...</source>
        <translation>Recetas eliminadas...</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Historial...</translation>
    </message>
    <message>
        <source>The recipe book could not be kept for the next start: the settings file %1 cannot be written.</source>
        <translation>No se pudo guardar el libro de recetas para el próximo inicio: no se puede escribir el archivo de configuración %1.</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Falta un valor después de &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>RecipeBookDialog</name>
    <message>
        <source>Recipe Book</source>
        <translation>Libro de recetas</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Este equipo</translation>
    </message>
    <message>
        <source>Shared server</source>
        <translation>Servidor compartido</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Probar la conexión</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>Servidor:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Puerto:</translation>
    </message>
    <message>
        <source>Database:</source>
        <translation>Base de datos:</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Usuario:</translation>
    </message>
    <message>
        <source>Password for the shared recipe book:</source>
        <translation>Contraseña del libro de recetas compartido:</translation>
    </message>
    <message>
        <source>The shared book can be reached.</source>
        <translation>Se puede acceder al libro compartido.</translation>
    </message>
    <message>
        <source>Could not connect: </source>
        <translation>No se pudo conectar: </translation>
    </message>
    <message>
        <source>Require an encrypted connection</source>
        <translation>Exigir una conexión cifrada</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Examinar...</translation>
    </message>
    <message>
        <source>Certificate authority:</source>
        <translation>Autoridad de certificación:</translation>
    </message>
    <message>
        <source>Certificates (*.crt *.pem *.cer);;All files (*)</source>
        <translation>Certificados (*.crt *.pem *.cer);;Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>RecipeCategory</name>
    <message>
        <source>Non-Alcoholic</source>
        <translation>Sin alcohol</translation>
    </message>
    <message>
        <source>Alcoholic</source>
        <translation>Con alcohol</translation>
    </message>
</context>
<context>
    <name>RecipeEditDialog</name>
    <message>
        <source>Mokkaroo - Edit recipe</source>
        <translation>Mokkaroo - Editar receta</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Categoría:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Rinde:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingredientes:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Preparación:</translation>
    </message>
</context>
<context>
    <name>RecipeEditing</name>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>The expense could not be edited: %1</source>
        <translation>No se pudo editar la entrada: %1</translation>
    </message>
    <message>
        <source>Add &quot;%1&quot;</source>
        <translation>añadir «%1»</translation>
    </message>
    <message>
        <source>Error adding new recipe to database: %1</source>
        <translation>Error al añadir la nueva receta a la base de datos: %1</translation>
    </message>
    <message>
        <source>The recipe could not be edited: %1</source>
        <translation>No se pudo editar la receta: %1</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>editar «%1»</translation>
    </message>
    <message>
        <source>The recipe was deleted by another program since you opened it. Nothing was stored.</source>
        <translation>Otro programa eliminó la receta después de que usted la abriera. No se guardó nada.</translation>
    </message>
    <message>
        <source>Save as New Recipe</source>
        <translation>Guardar como receta nueva</translation>
    </message>
    <message>
        <source>Back to the Recipe</source>
        <translation>Volver a la receta</translation>
    </message>
    <message>
        <source>Keep My Version</source>
        <translation>Conservar mi versión</translation>
    </message>
    <message>
        <source>Take the Stored Version</source>
        <translation>Tomar la versión guardada</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Categoría</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Serves</source>
        <translation>Raciones</translation>
    </message>
    <message>
        <source>Ingredients</source>
        <translation>Ingredientes</translation>
    </message>
    <message>
        <source>Directions</source>
        <translation>Preparación</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(vacío)</translation>
    </message>
    <message>
        <source>The recipe was changed by another program since you opened it.</source>
        <translation>Otro programa cambió la receta después de que usted la abriera.</translation>
    </message>
    <message>
        <source>It is stored now under the name &quot;%1&quot;.</source>
        <translation>Ahora está guardada con el nombre «%1».</translation>
    </message>
    <message>
        <source>%1 stored now:
%2</source>
        <translation>%1, versión guardada:
%2</translation>
    </message>
    <message>
        <source>%1 you typed:
%2</source>
        <translation>%1, lo que usted escribió:
%2</translation>
    </message>
    <message>
        <source>Couldn&apos;t find expense in database: %1</source>
        <translation>No se encontró la entrada en la base de datos: %1</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation>eliminar «%1»</translation>
    </message>
    <message>
        <source>The recipe could not be deleted: %1</source>
        <translation>No se pudo eliminar la receta: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed or deleted by another program meanwhile. Nothing was changed.</source>
        <translation>«%1» fue cambiada o eliminada entretanto por otro programa. No se cambió nada.</translation>
    </message>
    <message>
        <source>The change could not be undone: %1</source>
        <translation>No se pudo deshacer el cambio: %1</translation>
    </message>
    <message>
        <source>The change could not be redone: %1</source>
        <translation>No se pudo rehacer el cambio: %1</translation>
    </message>
    <message>
        <source>Restore &quot;%1&quot;</source>
        <translation>Restaurar «%1»</translation>
    </message>
    <message>
        <source>The recipe could not be restored: %1</source>
        <translation>No se pudo restaurar la receta: %1</translation>
    </message>
</context>
<context>
    <name>RecipeExchange</name>
    <message>
        <source>%1 recipes imported, %2 already present</source>
        <translation>%1 recetas importadas, %2 ya presentes</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>its pages could not be painted</source>
        <translation>no se pudieron dibujar sus páginas</translation>
    </message>
    <message>
        <source>The recipe book could not be written to %1: %2</source>
        <translation>No se pudo escribir el libro de recetas en %1: %2</translation>
    </message>
    <message>
        <source>This computer has no recipe book to copy.</source>
        <translation>Este equipo no tiene ningún libro de recetas que copiar.</translation>
    </message>
    <message>
        <source>%1 recipes copied to the shared book; %2 were there already.</source>
        <translation>%1 recetas copiadas al libro compartido; %2 ya estaban allí.</translation>
    </message>
    <message>
        <source>The recipes could not be read: %1</source>
        <translation>No se pudieron leer las recetas: %1</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <translation>No se pudo leer el archivo: %1</translation>
    </message>
    <message>
        <source>Nothing was imported. %1</source>
        <translation>No se importó nada. %1</translation>
    </message>
    <message>
        <source>Nothing was imported: %1</source>
        <translation>No se importó nada: %1</translation>
    </message>
    <message>
        <source>This computer&apos;s recipes could not be read: %1</source>
        <translation>No se pudieron leer las recetas de este equipo: %1</translation>
    </message>
    <message>
        <source>Nothing was copied: %1</source>
        <translation>No se copió nada: %1</translation>
    </message>
    <message>
        <source>Brewlio recipes (*.json)</source>
        <translation>Recetas de Brewlio (*.json)</translation>
    </message>
    <message>
        <source>The recipes could not be written to %1: %2</source>
        <translation>No se pudieron escribir las recetas en %1: %2</translation>
    </message>
    <message>
        <source>it is not a file of its own but a folder, a device or a pipe.</source>
        <translation>no es un archivo propiamente dicho, sino una carpeta, un dispositivo o una tubería.</translation>
    </message>
    <message>
        <source>it is the file of the recipe book itself.</source>
        <translation>es el archivo del propio libro de recetas.</translation>
    </message>
</context>
<context>
    <name>RecipeFile</name>
    <message>
        <source>The file ends before its recipes do, at byte %1: it is truncated.</source>
        <translation>El archivo termina antes que sus recetas, en el byte %1: está truncado.</translation>
    </message>
    <message>
        <source>The file is not JSON: %1 at byte %2.</source>
        <translation>El archivo no es JSON: %1 en el byte %2.</translation>
    </message>
    <message>
        <source>The file is not a Brewlio recipe file: its &quot;format&quot; is not &quot;%1&quot;.</source>
        <translation>El archivo no es un archivo de recetas de Brewlio: su &quot;format&quot; no es &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The file&apos;s &quot;version&quot; is not a number.</source>
        <translation>La &quot;version&quot; del archivo no es un número.</translation>
    </message>
    <message>
        <source>The file is of version %1; this Brewlio reads version %2.</source>
        <translation>El archivo es de la versión %1; este Brewlio lee la versión %2.</translation>
    </message>
    <message>
        <source>The file has no list &quot;recipes&quot;.</source>
        <translation>El archivo no tiene ninguna lista &quot;recipes&quot;.</translation>
    </message>
    <message>
        <source>Recipe %1 is not an object.</source>
        <translation>La receta %1 no es un objeto.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; is missing.</source>
        <translation>Receta %1: falta el campo &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; is not a string.</source>
        <translation>Receta %1: el campo &quot;%2&quot; no es una cadena.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; holds half of a surrogate pair (a lone \u escape), which is no character.</source>
        <translation>Receta %1: el campo &quot;%2&quot; contiene la mitad de un par sustituto (un escape \u suelto), que no es ningún carácter.</translation>
    </message>
    <message>
        <source>The file is in UTF-16 or UTF-32; recipe files are in UTF-8.</source>
        <translation>El archivo está en UTF-16 o UTF-32; los archivos de recetas están en UTF-8.</translation>
    </message>
</context>
<context>
    <name>RecipeListModel</name>
    <message>
        <source>Recipe Name</source>
        <translation>Nombre de la receta</translation>
    </message>
</context>
<context>
    <name>RecipeStore</name>
    <message>
        <source>Could not connect</source>
        <translation>No se pudo conectar</translation>
    </message>
</context>
<context>
    <name>RecipeViewDialog</name>
    <message>
        <source>Mokkaroo - View Recipe</source>
        <translation>Mokkaroo - Ver receta</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Recipe Name:</source>
        <translation>Nombre de la receta:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Rinde:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingredientes:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Preparación:</translation>
    </message>
    <message>
        <source>Save As Text</source>
        <translation>Guardar texto</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Text (*.txt)</source>
        <translation>Texto (*.txt)</translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>Error al guardar</translation>
    </message>
</context>
<context>
    <name>ServiceWindow</name>
    <message>
        <source>Down or Space: next step   Up: previous step   Right or Page Down: next recipe   Left or Page Up: previous recipe   + and -: servings   T: timer   Ctrl+P: print   Escape: leave</source>
        <translation>Abajo o Espacio: paso siguiente   Arriba: paso anterior   Derecha o Av Pág: receta siguiente   Izquierda o Re Pág: receta anterior   + y -: raciones   T: temporizador   Ctrl+P: imprimir   Esc: salir</translation>
    </message>
    <message>
        <source>This recipe was deleted.</source>
        <translation>Esta receta se eliminó.</translation>
    </message>
    <message>
        <source>The recipe cannot be read: %1</source>
        <translation>No se puede leer la receta: %1</translation>
    </message>
    <message>
        <source>Not scaled</source>
        <translation>Sin recalcular</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>A recipe is shown in service mode.</source>
        <translation>Se muestra una receta en el modo servicio.</translation>
    </message>
    <message>
        <source>Service Mode</source>
        <translation>Modo servicio</translation>
    </message>
    <message>
        <source>Serves: %1</source>
        <translation>Raciones: %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Could not connect</source>
        <translation>No se pudo conectar</translation>
    </message>
    <message>
        <source>Couldn&apos;t create Items table: %1</source>
        <translation>No se pudo crear la tabla Items: %1</translation>
    </message>
    <message>
        <source>Keep this password in the desktop&apos;s keyring?</source>
        <translation>¿Guardar esta contraseña en el llavero del escritorio?</translation>
    </message>
    <message>
        <source>Keep It</source>
        <translation>Guardarla</translation>
    </message>
    <message>
        <source>Ask Each Time</source>
        <translation>Preguntar cada vez</translation>
    </message>
    <message>
        <source>The desktop&apos;s keyring could not keep the password; Brewlio asks for it again at the next start.</source>
        <translation>El llavero del escritorio no pudo guardar la contraseña; Brewlio la volverá a pedir en el próximo inicio.</translation>
    </message>
    <message>
        <source>Could not connect

%1 is neither a file nor a PostgreSQL connection URI (postgresql://... or postgres://...).</source>
        <translation>No se pudo conectar

%1 no es ni un archivo ni una URI de conexión de PostgreSQL (postgresql://... o postgres://...).</translation>
    </message>
    <message>
        <source>Could not connect

%1</source>
        <translation>No se pudo conectar

%1</translation>
    </message>
    <message>
        <source>Open This Computer&apos;s Book</source>
        <translation>Abrir el libro de este equipo</translation>
    </message>
    <message>
        <source>Keep the Shared Book</source>
        <translation>Mantener el libro compartido</translation>
    </message>
</context>
</TS>
