#include "main_window/recipeediting.h"

#include "main_window/failurereporter.h"
#include "platform/desktop/desktop.h"

#include <QUndoStack>

// One change to one recipe, as the recipe's row before and after it; either is null where the
// recipe did not exist. Carried out once as the user asked for it, then taken back and made again
// by putting one row in the place of the other.
class RecipeChange : public QUndoCommand
{
public:
    enum class Step { Skipped, Taken, Refused };

    RecipeChange(RecipeStore &store, const QString &text) : QUndoCommand(text), m_store(store) { }

    void redo() override { take(false); }
    void undo() override { take(true); }

    void skipNextStep() { m_skip = true; }
    Step lastStep() const { return m_lastStep; }
    const Failure &refusal() const { return m_refusal; }
    // The recipe as the last step left it, or as it was when the step removed it.
    const Recipe &recipe() const { return m_recipe; }

protected:
    // The change as the user asked for it; sets the rows before and after it.
    virtual Outcome<void> carryOut() = 0;
    // A change whose rows cannot be read back cannot be taken back exactly either.
    virtual bool undoable() const { return m_before || m_after; }

    RecipeStore &m_store;
    RecipeStore::StoredRow m_before;
    RecipeStore::StoredRow m_after;

private:
    void take(bool back)
    {
        if (m_skip) {
            m_skip = false;
            m_lastStep = Step::Skipped;
            return;
        }
        const StoredRecipe *from = back ? m_after.get() : m_before.get();
        const StoredRecipe *to = back ? m_before.get() : m_after.get();
        const Outcome<void> done = m_carriedOut ? m_store.replace(from, to) : carryOut();
        // The first time, carrying out has just read the rows.
        to = back ? m_before.get() : m_after.get();
        from = back ? m_after.get() : m_before.get();
        if (const StoredRecipe *shown = to ? to : from)
            m_recipe = shown->recipe;
        m_lastStep = done ? Step::Taken : Step::Refused;
        if (!done)
            m_refusal = done.failure();
        if (!m_carriedOut)
            setObsolete(!done || !undoable());
        m_carriedOut = true;
    }

    Recipe m_recipe;
    Failure m_refusal;
    Step m_lastStep = Step::Skipped;
    bool m_carriedOut = false;
    bool m_skip = false;
};

namespace {

class AddRecipe : public RecipeChange
{
public:
    AddRecipe(RecipeStore &store, const QString &text, const Recipe &recipe)
        : RecipeChange(store, text), m_added(recipe)
    {
    }

private:
    Outcome<void> carryOut() override
    {
        const Outcome<qint64> id = m_store.add(m_added);
        if (!id)
            return id.failure();
        if (const Outcome<RecipeStore::StoredRow> after = m_store.snapshot(*id))
            m_after = *after;
        return {};
    }

    Recipe m_added;
};

class EditRecipe : public RecipeChange
{
public:
    EditRecipe(RecipeStore &store, const QString &text, const Recipe &from, const Recipe &to)
        : RecipeChange(store, text), m_from(from), m_to(to)
    {
    }

private:
    Outcome<void> carryOut() override
    {
        const Outcome<RecipeEdit> edit = m_store.update(m_from, m_to);
        if (!edit)
            return edit.failure();
        m_before = edit->before;
        m_after = edit->after;
        return {};
    }
    // An edit that found every field as typed changed nothing to take back.
    bool undoable() const override { return !m_before->recipe.sameFields(m_after->recipe); }

    Recipe m_from;
    Recipe m_to;
};

class DeleteRecipe : public RecipeChange
{
public:
    DeleteRecipe(RecipeStore &store, const QString &text, RecipeStore::StoredRow removed) : RecipeChange(store, text)
    {
        m_before = std::move(removed);
    }

private:
    Outcome<void> carryOut() override { return m_store.remove(m_before->recipe.id); }
};

// A version from the history put back as the recipe of its id, or when asked, whole under a new id
// while another recipe holds its own.
class RestoreRecipe : public RecipeChange
{
public:
    RestoreRecipe(RecipeStore &store, const QString &text, RecipeStore::StoredRow version, bool asNewWhenTaken)
        : RecipeChange(store, text), m_version(std::move(version)), m_asNewWhenTaken(asNewWhenTaken)
    {
    }

private:
    Outcome<void> carryOut() override
    {
        const qint64 id = m_version->recipe.id;
        const Outcome<RecipeStore::StoredRow> current = m_store.snapshot(id);
        // A read that stopped on its way says so with a reason; a free id has none.
        if (!current && !(current.failedWith(Failure::NotFound) && current.failure().reason.isEmpty()))
            return current.failure();
        Outcome<qint64> restored = id;
        if (current && m_asNewWhenTaken) {
            restored = m_store.addStored(*m_version);
        } else {
            if (current)
                m_before = *current;
            // Already the recipe as it is: a write would only add a version that changed nothing.
            if (m_before && m_before->sameRow(*m_version)) {
                m_after = m_before;
                return {};
            }
            const Outcome<void> put = m_store.replace(m_before.get(), m_version.get());
            // Another program took the free id meanwhile.
            if (put.failedWith(Failure::Conflict) && !current && m_asNewWhenTaken)
                restored = m_store.addStored(*m_version);
            else if (!put)
                return put;
        }
        if (!restored)
            return restored.failure();
        if (const Outcome<RecipeStore::StoredRow> after = m_store.snapshot(*restored))
            m_after = *after;
        return {};
    }

    // A restore that found the recipe as restored wrote nothing to take back.
    bool undoable() const override { return m_before != m_after; }

    RecipeStore::StoredRow m_version;
    bool m_asNewWhenTaken = false;
};

// Whether the dialog keeps what was typed after the store refused it: the book may be whole again
// soon, the server reached anew or the backup restored that the damage offers, and OK then stores it.
bool keepsTyping(const Outcome<void> &done)
{
    return done.failedWith(Failure::Unreachable) || done.failedWith(Failure::Damaged);
}

} // namespace

RecipeEditing::RecipeEditing(RecipeStore &store, Desktop &desktop, FailureReporter &reporter, QObject *parent)
    : QObject(parent), m_store(store), m_desktop(desktop), m_reporter(reporter), m_history(new QUndoStack(this))
{
    connect(m_history, &QUndoStack::indexChanged, this, &RecipeEditing::followHistory);
}

QAction *RecipeEditing::createUndoAction(QObject *parent) const
{
    // A prefix of our own: Qt's default names the step in Qt's words, not in the program's.
    return m_history->createUndoAction(parent, tr("Undo"));
}

QAction *RecipeEditing::createRedoAction(QObject *parent) const
{
    return m_history->createRedoAction(parent, tr("Redo"));
}

RecipeStore::StoredRow RecipeEditing::open(qint64 id)
{
    const Outcome<RecipeStore::StoredRow> opened = m_store.snapshot(id);
    if (!opened) {
        m_reporter.tell(tr("The expense could not be edited: %1"), opened.failure());
        return nullptr;
    }
    return *opened;
}

bool RecipeEditing::add(const Recipe &recipe)
{
    const Outcome<void> done
        = carryOut(std::make_unique<AddRecipe>(m_store, tr("Add \"%1\"").arg(recipe.name), recipe));
    if (!done)
        m_reporter.tell(tr("Error adding new recipe to database: %1"), done.failure());
    return !keepsTyping(done);
}

bool RecipeEditing::edit(const Recipe &opened, const Recipe &changed)
{
    const QString notEdited = tr("The recipe could not be edited: %1");
    Recipe from = opened;
    Recipe to = changed;
    for (;;) {
        const Outcome<void> done
            = carryOut(std::make_unique<EditRecipe>(m_store, tr("Edit \"%1\"").arg(changed.name), from, to));
        if (done)
            return true;
        if (!done.failedWith(Failure::Conflict)) {
            m_reporter.tell(notEdited, done.failure());
            return !keepsTyping(done);
        }
        const Outcome<Recipe> current = m_store.find(opened.id);
        if (!current && !current.failedWith(Failure::NotFound)) {
            m_reporter.tell(notEdited, current.failure());
            return false;
        }
        if (!current) {
            const int answer = m_desktop.choose(
                tr("The recipe was deleted by another program since you opened it. Nothing was stored."),
                {tr("Save as New Recipe"), tr("Back to the Recipe")}, 1);
            // Back in the dialog nothing is stored, and what the user typed is still there.
            return answer == 0 && add(changed);
        }
        const RecipeMerge merge(opened, changed, *current);
        // What both changed may have changed back since the store refused: then nothing is asked.
        if (!merge.conflicts.isEmpty()) {
            const int answer = m_desktop.choose(conflictQuestion(merge, opened, *current, changed),
                                                {tr("Keep My Version"), tr("Take the Stored Version"),
                                                 tr("Save as New Recipe"), tr("Back to the Recipe")},
                                                3);
            if (answer == 2)
                return add(changed);
            if (answer == 1)
                return true;
            // A hurried Return or Escape loses neither version: the dialog still holds what was typed.
            if (answer != 0)
                return false;
        }
        from = *current;
        to = merge.merged;
    }
}

QString RecipeEditing::conflictQuestion(const RecipeMerge &merge, const Recipe &opened, const Recipe &stored,
                                        const Recipe &changed) const
{
    const QString labels[]{tr("Category"), tr("Name"), tr("Serves"), tr("Ingredients"), tr("Directions")};
    const auto shown = [this](const QString &text) { return text.isEmpty() ? tr("(empty)") : text; };
    QString question = tr("The recipe was changed by another program since you opened it.");
    // Another recipe may have taken the id of one that was deleted: its name says so.
    if (changed.name == opened.name && stored.name != opened.name)
        question += QLatin1Char(' ') + tr("It is stored now under the name \"%1\".").arg(stored.name);
    for (int field : merge.conflicts) {
        question
            += QStringLiteral("\n\n") + tr("%1 stored now:\n%2").arg(labels[field], shown(stored.*RecipeFields[field]));
        question
            += QStringLiteral("\n\n") + tr("%1 you typed:\n%2").arg(labels[field], shown(changed.*RecipeFields[field]));
    }
    return question;
}

void RecipeEditing::remove(qint64 id)
{
    const QString notFound = tr("Couldn't find expense in database: %1");
    const Outcome<RecipeStore::StoredRow> removed = m_store.snapshot(id);
    if (!removed) {
        m_reporter.tell(notFound, removed.failure());
        return;
    }
    const Outcome<void> done
        = carryOut(std::make_unique<DeleteRecipe>(m_store, tr("Delete \"%1\"").arg((*removed)->recipe.name), *removed));
    if (!done)
        m_reporter.tell(done.failedWith(Failure::NotFound) ? notFound : tr("The recipe could not be deleted: %1"),
                        done.failure());
}

std::optional<Recipe> RecipeEditing::restoreVersion(RecipeStore::StoredRow version)
{
    return restore(std::move(version), false);
}

std::optional<Recipe> RecipeEditing::restoreDeleted(RecipeStore::StoredRow deleted)
{
    return restore(std::move(deleted), true);
}

std::optional<Recipe> RecipeEditing::restore(RecipeStore::StoredRow version, bool asNewWhenTaken)
{
    const QString text = tr("Restore \"%1\"").arg(version->recipe.name);
    Recipe restored;
    const Outcome<void> done
        = carryOut(std::make_unique<RestoreRecipe>(m_store, text, std::move(version), asNewWhenTaken), &restored);
    if (!done) {
        m_reporter.tell(tr("The recipe could not be restored: %1"), done.failure());
        return std::nullopt;
    }
    return restored;
}

void RecipeEditing::clear()
{
    m_history->clear();
    m_index = 0;
}

Outcome<void> RecipeEditing::carryOut(std::unique_ptr<RecipeChange> change, Recipe *result)
{
    // Carried out before it is pushed: pushing drops the steps Redo offers even when the change
    // turns out refused, and a refused change leaves the history as it was.
    change->redo();
    if (change->lastStep() == RecipeChange::Step::Refused)
        return change->refusal();
    if (result)
        *result = change->recipe();
    const qint64 changed = change->recipe().id;
    if (!change->isObsolete()) {
        change->skipNextStep();
        m_history->push(change.release());
    }
    emit recipesChanged(changed);
    return {};
}

void RecipeEditing::followHistory(int index)
{
    const bool back = index < m_index;
    m_index = index;
    // The history's own step: pushed here, and never handed out.
    auto *step = static_cast<RecipeChange *>(const_cast<QUndoCommand *>(m_history->command(back ? index : index - 1)));
    if (!step || step->lastStep() == RecipeChange::Step::Skipped)
        return;
    if (step->lastStep() == RecipeChange::Step::Taken) {
        // A copy: whoever shows the step may empty the history, as a restore does.
        const Recipe shown = step->recipe();
        emit changeApplied(shown);
        return;
    }
    // QUndoStack moves past a step whatever the store said. A refused step stays where it was, so
    // that it is still offered: the history moves back over it without asking the store again.
    step->skipNextStep();
    if (back)
        m_history->redo();
    else
        m_history->undo();
    if (step->refusal().kind == Failure::Conflict) {
        // The list still shows the recipe as it was before the other program's change.
        emit recipesChanged(step->recipe().id);
        m_desktop.message(tr("\"%1\" was changed or deleted by another program meanwhile. Nothing was changed.")
                              .arg(step->recipe().name));
    } else {
        m_reporter.tell(back ? tr("The change could not be undone: %1") : tr("The change could not be redone: %1"),
                        step->refusal());
    }
}
