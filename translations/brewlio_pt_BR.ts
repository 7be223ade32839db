<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>BackupsDialog</name>
    <message>
        <source>Restore from Backup</source>
        <translation>Restaurar de um backup</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Recipes</source>
        <translation>Receitas</translation>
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
        <translation>danificado</translation>
    </message>
    <message>
        <source>not a Brewlio database</source>
        <translation>não é um banco de dados do Brewlio</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Uso: %1 [opções]</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Tente &quot;%1 --help&quot; para mais informações.</translation>
    </message>
    <message>
        <source>Keeps the drink recipes of a coffee bar.</source>
        <translation>Guarda as receitas de bebidas de uma cafeteria.</translation>
    </message>
    <message>
        <source>The recipe book for this run: a PostgreSQL connection URI or a file.</source>
        <translation>O livro de receitas desta execução: uma URI de conexão do PostgreSQL ou um arquivo.</translation>
    </message>
    <message>
        <source>Shows this help and ends.</source>
        <translation>Mostra esta ajuda e encerra.</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>Mostra a versão e encerra.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argumento inesperado &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>DeletedRecipesWindow</name>
    <message>
        <source>Deleted Recipes</source>
        <translation>Receitas excluídas</translation>
    </message>
    <message>
        <source>Deleted recipes</source>
        <translation>Receitas excluídas</translation>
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
        <translation>Excluída</translation>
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
        <translation>Fechar</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>Não é possível ler o histórico: %1</translation>
    </message>
</context>
<context>
    <name>FailureReporter</name>
    <message>
        <source>The shared book cannot be reached: %1</source>
        <translation>O livro compartilhado não pode ser acessado: %1</translation>
    </message>
    <message>
        <source>The recipe database is damaged: %1</source>
        <translation>O banco de dados de receitas está danificado: %1</translation>
    </message>
    <message>
        <source>

There is no verified backup to restore.</source>
        <translation>

Não há nenhum backup verificado para restaurar.</translation>
    </message>
    <message>
        <source>

Restore the newest verified backup, of %1 with %2 recipes?</source>
        <translation>

Restaurar o backup verificado mais recente, de %1, com %2 receitas?</translation>
    </message>
</context>
<context>
    <name>FindWindow</name>
    <message>
        <source>Find Recipes</source>
        <translation>Localizar receitas</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Busca:</translation>
    </message>
    <message>
        <source>Recipes found</source>
        <translation>Receitas encontradas</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nada encontrado</translation>
    </message>
    <message>
        <source>The recipes could not be searched: %1</source>
        <translation>Não foi possível pesquisar as receitas: %1</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Date and Time</source>
        <translation>Data e hora</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Quem</translation>
    </message>
    <message>
        <source>What Changed</source>
        <translation>O que mudou</translation>
    </message>
    <message>
        <source>Kept when the history began</source>
        <translation>Presente quando o histórico começou</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Adicionada</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Excluída</translation>
    </message>
    <message>
        <source>Edited</source>
        <translation>Editada</translation>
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
        <translation>Porções</translation>
    </message>
    <message>
        <source>Ingredients</source>
        <translation>Ingredientes</translation>
    </message>
    <message>
        <source>Directions</source>
        <translation>Modo de preparo</translation>
    </message>
    <message>
        <source>Edited: %1</source>
        <translation>Editada: %1</translation>
    </message>
    <message>
        <source>Recipe History</source>
        <translation>Histórico da receita</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Versões</translation>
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
        <translation>Rende:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingredientes:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Modo de preparo:</translation>
    </message>
    <message>
        <source>Restore This Version</source>
        <translation>Restaurar esta versão</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>Não é possível ler o histórico: %1</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>outro programa</translation>
    </message>
</context>
<context>
    <name>LibPq</name>
    <message>
        <source>%1 is not the PostgreSQL client library libpq: it has no function %2.</source>
        <translation>%1 não é a biblioteca cliente do PostgreSQL libpq: falta a função %2.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Recipes</source>
        <translation>Receitas</translation>
    </message>
    <message>
        <source>New...</source>
        <translation>Nova...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Categoria:</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Coffee cup picture</source>
        <translation>Imagem de uma xícara de café</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Recipe</source>
        <translation>&amp;Receita</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>Recipe &amp;Book...</source>
        <translation>&amp;Livro de receitas...</translation>
    </message>
    <message>
        <source>&amp;Copy This Computer&apos;s Recipes to the Shared Book...</source>
        <translation>&amp;Copiar as receitas deste computador para o livro compartilhado...</translation>
    </message>
    <message>
        <source>&amp;Export Recipes...</source>
        <translation>&amp;Exportar receitas...</translation>
    </message>
    <message>
        <source>&amp;Import Recipes...</source>
        <translation>&amp;Importar receitas...</translation>
    </message>
    <message>
        <source>Export Recipe Book as &amp;PDF...</source>
        <translation>Exportar o livro de receitas como &amp;PDF...</translation>
    </message>
    <message>
        <source>Restore from Backup...</source>
        <translation>Restaurar de um backup...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Localizar...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Nova...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Visualizar</translation>
    </message>
    <message>
        <source>D&amp;uplicate</source>
        <translation>D&amp;uplicar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>E&amp;xcluir</translation>
    </message>
    <message>
        <source>About Brewlio</source>
        <translation>Sobre o Brewlio</translation>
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
        <translation>Não foi possível conectar</translation>
    </message>
    <message>
        <source>Replace all recipes with the %1 recipes of the backup of %2? A copy of the recipes as they are now is kept beside them.</source>
        <translation>Substituir todas as receitas pelas %1 receitas do backup de %2? Uma cópia das receitas como estão agora é guardada ao lado.</translation>
    </message>
    <message>
        <source>The backup was restored; the recipes it replaced are kept in %1.</source>
        <translation>O backup foi restaurado; as receitas substituídas estão guardadas em %1.</translation>
    </message>
    <message>
        <source>Brewlio opens this recipe book from its next start on.</source>
        <translation>O Brewlio abrirá este livro de receitas a partir da próxima inicialização.</translation>
    </message>
    <message>
        <source> (copy)</source>
        <translation> (cópia)</translation>
    </message>
    <message>
        <source>The recipe could not be shown: another program deleted it since it was found.</source>
        <translation>Não foi possível mostrar a receita: outro programa a excluiu depois que ela foi encontrada.</translation>
    </message>
    <message>
        <source>The recipe could not be shown: another program changed or replaced it since it was found.</source>
        <translation>Não foi possível mostrar a receita: outro programa a alterou ou substituiu depois que ela foi encontrada.</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>menu bar</comment>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>The recipes could not be backed up: %1</source>
        <translation>Não foi possível fazer o backup das receitas: %1</translation>
    </message>
    <message>
        <source>The backup could not be restored: %1</source>
        <translation>Não foi possível restaurar o backup: %1</translation>
    </message>
    <message>
        <source>The recipe could not be duplicated: %1</source>
        <translation>Não foi possível duplicar a receita: %1</translation>
    </message>
    <message>
        <source>The recipe could not be edited: %1</source>
        <translation>Não foi possível editar a receita: %1</translation>
    </message>
    <message>
        <source>The recipe could not be shown: %1</source>
        <translation>Não foi possível mostrar a receita: %1</translation>
    </message>
    <message>
        <source>This category lists no recipe to show in service mode.</source>
        <translation>Esta categoria não lista nenhuma receita para mostrar no modo de serviço.</translation>
    </message>
    <message>
        <source>Service Mode</source>
        <translation>Modo de serviço</translation>
    </message>
    <message>
        <source>The shared book lets this user read the recipes but not change them, so the commands that change recipes are turned off.</source>
        <translation>O livro compartilhado permite que este usuário leia as receitas, mas não as altere; por isso os comandos que alteram receitas estão desativados.</translation>
    </message>
    <message>
        <source>Deleted Recipes...</source>
        <translation>Receitas excluídas...</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Histórico...</translation>
    </message>
    <message>
        <source>The recipe book could not be kept for the next start: the settings file %1 cannot be written.</source>
        <translation>Não foi possível guardar o livro de receitas para a próxima inicialização: o arquivo de configurações %1 não pode ser gravado.</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Valor ausente após &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>RecipeBookDialog</name>
    <message>
        <source>Recipe Book</source>
        <translation>Livro de receitas</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Este computador</translation>
    </message>
    <message>
        <source>Shared server</source>
        <translation>Servidor compartilhado</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Testar conexão</translation>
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
        <translation>Banco de dados:</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Usuário:</translation>
    </message>
    <message>
        <source>Password for the shared recipe book:</source>
        <translation>Senha do livro de receitas compartilhado:</translation>
    </message>
    <message>
        <source>The shared book can be reached.</source>
        <translation>O livro compartilhado pode ser acessado.</translation>
    </message>
    <message>
        <source>Could not connect: </source>
        <translation>Não foi possível conectar: </translation>
    </message>
    <message>
        <source>Require an encrypted connection</source>
        <translation>Exigir uma conexão criptografada</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Procurar...</translation>
    </message>
    <message>
        <source>Certificate authority:</source>
        <translation>Autoridade certificadora:</translation>
    </message>
    <message>
        <source>Certificates (*.crt *.pem *.cer);;All files (*)</source>
        <translation>Certificados (*.crt *.pem *.cer);;Todos os arquivos (*)</translation>
    </message>
</context>
<context>
    <name>RecipeCategory</name>
    <message>
        <source>Non-Alcoholic</source>
        <translation>Sem álcool</translation>
    </message>
    <message>
        <source>Alcoholic</source>
        <translation>Com álcool</translation>
    </message>
</context>
<context>
    <name>RecipeEditDialog</name>
    <message>
        <source>Mokkaroo - Edit recipe</source>
        <translation>Mokkaroo - Editar receita</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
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
        <translation>Rende:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingredientes:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Modo de preparo:</translation>
    </message>
</context>
<context>
    <name>RecipeEditing</name>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>The expense could not be edited: %1</source>
        <translation>Não foi possível editar o registro: %1</translation>
    </message>
    <message>
        <source>Add &quot;%1&quot;</source>
        <translation>adicionar &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Error adding new recipe to database: %1</source>
        <translation>Erro ao adicionar a nova receita ao banco de dados: %1</translation>
    </message>
    <message>
        <source>The recipe could not be edited: %1</source>
        <translation>Não foi possível editar a receita: %1</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>editar &quot;%1&quot;</translation>
    </message>
    <message>
        <source>The recipe was deleted by another program since you opened it. Nothing was stored.</source>
        <translation>A receita foi excluída por outro programa depois que você a abriu. Nada foi salvo.</translation>
    </message>
    <message>
        <source>Save as New Recipe</source>
        <translation>Salvar como nova receita</translation>
    </message>
    <message>
        <source>Back to the Recipe</source>
        <translation>Voltar à receita</translation>
    </message>
    <message>
        <source>Keep My Version</source>
        <translation>Manter minha versão</translation>
    </message>
    <message>
        <source>Take the Stored Version</source>
        <translation>Usar a versão salva</translation>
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
        <translation>Porções</translation>
    </message>
    <message>
        <source>Ingredients</source>
        <translation>Ingredientes</translation>
    </message>
    <message>
        <source>Directions</source>
        <translation>Modo de preparo</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(vazio)</translation>
    </message>
    <message>
        <source>The recipe was changed by another program since you opened it.</source>
        <translation>A receita foi alterada por outro programa depois que você a abriu.</translation>
    </message>
    <message>
        <source>It is stored now under the name &quot;%1&quot;.</source>
        <translation>Agora ela está salva com o nome &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 stored now:
%2</source>
        <translation>%1, versão salva:
%2</translation>
    </message>
    <message>
        <source>%1 you typed:
%2</source>
        <translation>%1, o que você digitou:
%2</translation>
    </message>
    <message>
        <source>Couldn&apos;t find expense in database: %1</source>
        <translation>Registro não encontrado no banco de dados: %1</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation>excluir &quot;%1&quot;</translation>
    </message>
    <message>
        <source>The recipe could not be deleted: %1</source>
        <translation>Não foi possível excluir a receita: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed or deleted by another program meanwhile. Nothing was changed.</source>
        <translation>&quot;%1&quot; foi alterada ou excluída por outro programa nesse meio-tempo. Nada foi alterado.</translation>
    </message>
    <message>
        <source>The change could not be undone: %1</source>
        <translation>Não foi possível desfazer a alteração: %1</translation>
    </message>
    <message>
        <source>The change could not be redone: %1</source>
        <translation>Não foi possível refazer a alteração: %1</translation>
    </message>
    <message>
        <source>Restore &quot;%1&quot;</source>
        <translation>Restaurar “%1”</translation>
    </message>
    <message>
        <source>The recipe could not be restored: %1</source>
        <translation>Não foi possível restaurar a receita: %1</translation>
    </message>
</context>
<context>
    <name>RecipeExchange</name>
    <message>
        <source>%1 recipes imported, %2 already present</source>
        <translation>%1 receitas importadas, %2 já presentes</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>its pages could not be painted</source>
        <translation>não foi possível desenhar suas páginas</translation>
    </message>
    <message>
        <source>The recipe book could not be written to %1: %2</source>
        <translation>Não foi possível gravar o livro de receitas em %1: %2</translation>
    </message>
    <message>
        <source>This computer has no recipe book to copy.</source>
        <translation>Este computador não tem nenhum livro de receitas para copiar.</translation>
    </message>
    <message>
        <source>%1 recipes copied to the shared book; %2 were there already.</source>
        <translation>%1 receitas copiadas para o livro compartilhado; %2 já estavam lá.</translation>
    </message>
    <message>
        <source>The recipes could not be read: %1</source>
        <translation>Não foi possível ler as receitas: %1</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <translation>Não foi possível ler o arquivo: %1</translation>
    </message>
    <message>
        <source>Nothing was imported. %1</source>
        <translation>Nada foi importado. %1</translation>
    </message>
    <message>
        <source>Nothing was imported: %1</source>
        <translation>Nada foi importado: %1</translation>
    </message>
    <message>
        <source>This computer&apos;s recipes could not be read: %1</source>
        <translation>Não foi possível ler as receitas deste computador: %1</translation>
    </message>
    <message>
        <source>Nothing was copied: %1</source>
        <translation>Nada foi copiado: %1</translation>
    </message>
    <message>
        <source>Brewlio recipes (*.json)</source>
        <translation>Receitas do Brewlio (*.json)</translation>
    </message>
    <message>
        <source>The recipes could not be written to %1: %2</source>
        <translation>Não foi possível gravar as receitas em %1: %2</translation>
    </message>
    <message>
        <source>it is not a file of its own but a folder, a device or a pipe.</source>
        <translation>não é um arquivo propriamente dito, mas uma pasta, um dispositivo ou um pipe.</translation>
    </message>
    <message>
        <source>it is the file of the recipe book itself.</source>
        <translation>é o próprio arquivo do livro de receitas.</translation>
    </message>
</context>
<context>
    <name>RecipeFile</name>
    <message>
        <source>The file ends before its recipes do, at byte %1: it is truncated.</source>
        <translation>O arquivo termina antes de suas receitas, no byte %1: ele está truncado.</translation>
    </message>
    <message>
        <source>The file is not JSON: %1 at byte %2.</source>
        <translation>O arquivo não é JSON: %1 no byte %2.</translation>
    </message>
    <message>
        <source>The file is not a Brewlio recipe file: its &quot;format&quot; is not &quot;%1&quot;.</source>
        <translation>O arquivo não é um arquivo de receitas do Brewlio: seu &quot;format&quot; não é &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The file&apos;s &quot;version&quot; is not a number.</source>
        <translation>A &quot;version&quot; do arquivo não é um número.</translation>
    </message>
    <message>
        <source>The file is of version %1; this Brewlio reads version %2.</source>
        <translation>O arquivo é da versão %1; este Brewlio lê a versão %2.</translation>
    </message>
    <message>
        <source>The file has no list &quot;recipes&quot;.</source>
        <translation>O arquivo não tem nenhuma lista &quot;recipes&quot;.</translation>
    </message>
    <message>
        <source>Recipe %1 is not an object.</source>
        <translation>A receita %1 não é um objeto.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; is missing.</source>
        <translation>Receita %1: o campo &quot;%2&quot; está faltando.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; is not a string.</source>
        <translation>Receita %1: o campo &quot;%2&quot; não é uma string.</translation>
    </message>
    <message>
        <source>Recipe %1: the field &quot;%2&quot; holds half of a surrogate pair (a lone \u escape), which is no character.</source>
        <translation>Receita %1: o campo &quot;%2&quot; contém metade de um par substituto (um escape \u isolado), que não é um caractere.</translation>
    </message>
    <message>
        <source>The file is in UTF-16 or UTF-32; recipe files are in UTF-8.</source>
        <translation>O arquivo está em UTF-16 ou UTF-32; os arquivos de receitas estão em UTF-8.</translation>
    </message>
</context>
<context>
    <name>RecipeListModel</name>
    <message>
        <source>Recipe Name</source>
        <translation>Nome da receita</translation>
    </message>
</context>
<context>
    <name>RecipeStore</name>
    <message>
        <source>Could not connect</source>
        <translation>Não foi possível conectar</translation>
    </message>
</context>
<context>
    <name>RecipeViewDialog</name>
    <message>
        <source>Mokkaroo - View Recipe</source>
        <translation>Mokkaroo - Ver receita</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Recipe Name:</source>
        <translation>Nome da receita:</translation>
    </message>
    <message>
        <source>Serves:</source>
        <translation>Rende:</translation>
    </message>
    <message>
        <source>Ingredients:</source>
        <translation>Ingredientes:</translation>
    </message>
    <message>
        <source>Directions:</source>
        <translation>Modo de preparo:</translation>
    </message>
    <message>
        <source>Save As Text</source>
        <translation>Salvar como texto</translation>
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
        <translation>Falha ao salvar</translation>
    </message>
</context>
<context>
    <name>ServiceWindow</name>
    <message>
        <source>Down or Space: next step   Up: previous step   Right or Page Down: next recipe   Left or Page Up: previous recipe   + and -: servings   T: timer   Ctrl+P: print   Escape: leave</source>
        <translation>Baixo ou Espaço: próximo passo   Cima: passo anterior   Direita ou Page Down: próxima receita   Esquerda ou Page Up: receita anterior   + e -: porções   T: temporizador   Ctrl+P: imprimir   Esc: sair</translation>
    </message>
    <message>
        <source>This recipe was deleted.</source>
        <translation>Esta receita foi excluída.</translation>
    </message>
    <message>
        <source>The recipe cannot be read: %1</source>
        <translation>Não é possível ler a receita: %1</translation>
    </message>
    <message>
        <source>Not scaled</source>
        <translation>Não recalculado</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>A recipe is shown in service mode.</source>
        <translation>Uma receita está sendo mostrada no modo de serviço.</translation>
    </message>
    <message>
        <source>Service Mode</source>
        <translation>Modo de serviço</translation>
    </message>
    <message>
        <source>Serves: %1</source>
        <translation>Porções: %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Pronto</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Could not connect</source>
        <translation>Não foi possível conectar</translation>
    </message>
    <message>
        <source>Couldn&apos;t create Items table: %1</source>
        <translation>Não foi possível criar a tabela Items: %1</translation>
    </message>
    <message>
        <source>Keep this password in the desktop&apos;s keyring?</source>
        <translation>Guardar esta senha no chaveiro da área de trabalho?</translation>
    </message>
    <message>
        <source>Keep It</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Ask Each Time</source>
        <translation>Perguntar sempre</translation>
    </message>
    <message>
        <source>The desktop&apos;s keyring could not keep the password; Brewlio asks for it again at the next start.</source>
        <translation>O chaveiro da área de trabalho não conseguiu guardar a senha; o Brewlio vai pedi-la de novo na próxima inicialização.</translation>
    </message>
    <message>
        <source>Could not connect

%1 is neither a file nor a PostgreSQL connection URI (postgresql://... or postgres://...).</source>
        <translation>Não foi possível conectar

%1 não é nem um arquivo nem uma URI de conexão do PostgreSQL (postgresql://... ou postgres://...).</translation>
    </message>
    <message>
        <source>Could not connect

%1</source>
        <translation>Não foi possível conectar

%1</translation>
    </message>
    <message>
        <source>Open This Computer&apos;s Book</source>
        <translation>Abrir o livro deste computador</translation>
    </message>
    <message>
        <source>Keep the Shared Book</source>
        <translation>Manter o livro compartilhado</translation>
    </message>
</context>
</TS>
