#pragma once

#include "store/outcome.h"
#include "store/recipestore.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QThread;

// Searches a book on a thread of its own, so that the thread that asks stays free: a new search
// stops the one under way, and what is found reaches the asking thread through its event loop as
// the search goes on, in batches small enough to take in at once.
class BackgroundSearch : public QObject
{
    Q_OBJECT
public:
    struct Found
    {
        QByteArray nameUtf8;
        QByteArray categoryUtf8;
        qint64 id = 0;
    };
    // At most this many recipes are handed over at once, and batches come at most this often:
    // the asking thread takes each in without being kept busy.
    static constexpr size_t BatchRows = 20000;
    static constexpr int BatchIntervalMs = 10;

    explicit BackgroundSearch(std::unique_ptr<RecipeSearcher> searcher, QObject *parent = nullptr);
    // Stops the search under way and waits for its thread to end.
    ~BackgroundSearch() override;

    // Stops the search under way, whose results no longer come, and starts this one.
    void start(const QString &term);

signals:
    // In the order the search found them.
    void found(const std::vector<BackgroundSearch::Found> &recipes);
    // After the last batch of the search; not for a search that a new one stopped.
    void finished(const Outcome<void> &searched);

private:
    // The search thread's loop: the newest term asked for, until the search is no longer wanted.
    void searchWhileWanted();
    void keep(quint64 search, QByteArrayView name, QByteArrayView category, qint64 id);
    void conclude(quint64 search, const Outcome<void> &searched);
    // On the asking thread: hands over what was found since the last batch.
    void handOver();

    std::unique_ptr<RecipeSearcher> m_searcher; // used on the search thread only
    std::atomic<bool> m_stop{false};
    QMutex m_mutex;
    // Guarded by m_mutex:
    QWaitCondition m_asked;
    std::optional<QString> m_nextTerm;
    quint64 m_search = 0; // counts the searches asked for
    bool m_ending = false;
    std::vector<Found> m_found; // not yet handed over
    // On the asking thread:
    std::optional<Outcome<void>> m_outcome; // of the search, once it ended
    QTimer m_nextBatch;
    QElapsedTimer m_sinceBatch;
    std::unique_ptr<QThread> m_thread;
};
