#pragma once

#include "store/foundrecipes.h"
#include "store/outcome.h"
#include "store/recipestore.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QThread;

// Searches a book on a thread of its own, so that the thread that asks stays free: a new search
// stops the one under way, and what is found reaches the asking thread through its event loop as
// the search goes on. The search thread keeps what it finds in blocks that never grow, and hands
// over whole blocks: taking in a batch costs the asking thread its blocks, whatever their rows.
class BackgroundSearch : public QObject
{
    Q_OBJECT
public:
    using Batch = std::vector<std::shared_ptr<const FoundRecipes>>;
    // What was found comes at most this often, in batches of at most a block's most rows, for at
    // most this long at a time.
    static constexpr int BatchIntervalMs = 10;
    static constexpr int HandOverMs = 4;
    // A search's first block has room for the least rows, each next one for twice the rows of the
    // one before up to the most: a search that finds few recipes keeps little room unused.
    static constexpr int LeastBlockRows = 64;
    static constexpr int MostBlockRows = 4096;

    explicit BackgroundSearch(std::unique_ptr<RecipeSearcher> searcher, QObject *parent = nullptr);
    // Stops the search under way and waits for its thread to end.
    ~BackgroundSearch() override;

    // Stops the search under way, whose results no longer come, and starts this one.
    void start(const QString &term);

signals:
    // In the order the search found them.
    void found(const BackgroundSearch::Batch &recipes);
    // After the last batch of the search; not for a search that a new one stopped.
    void finished(const Outcome<void> &searched);

private:
    // The search thread's loop: the newest term asked for, until the search is no longer wanted.
    void searchWhileWanted();
    void keep(quint64 search, QByteArrayView name, QByteArrayView category, qint64 id);
    // The block being filled, no longer filled; with m_mutex held.
    std::shared_ptr<const FoundRecipes> takeFilling();
    void conclude(quint64 search, const Outcome<void> &searched);
    // On the asking thread: hands over what was found since the last batch.
    void handOver();
    // The first blocks arrived, as many as make a batch.
    Batch nextBatch();

    std::unique_ptr<RecipeSearcher> m_searcher; // used on the search thread only
    std::atomic<bool> m_stop{false};
    QMutex m_mutex;
    // Guarded by m_mutex:
    QWaitCondition m_asked;
    std::optional<QString> m_nextTerm;
    quint64 m_search = 0; // counts the searches asked for
    bool m_ending = false;
    // Not yet handed over: the blocks filled, and the one being filled.
    Batch m_filled;
    std::shared_ptr<FoundRecipes> m_filling;
    int m_lastBlockRows = 0;
    // On the asking thread:
    std::deque<std::shared_ptr<const FoundRecipes>> m_arrived; // taken over, not yet handed over
    std::optional<Outcome<void>> m_outcome; // of the search, once it ended
    QTimer m_nextBatch;
    QElapsedTimer m_sinceBatch;
    std::unique_ptr<QThread> m_thread;
};
