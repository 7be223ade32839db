/*
 * Runs a RecipeSearcher on its own thread and streams what it finds back to the asking thread.
 * start bumps m_search, posts the term and raises m_stop. The thread loop takes the newest term,
 * and keep packs each found recipe into blocks under m_mutex, dropping any from a superseded
 * search. handOver, on the asking thread, takes those blocks and emits them in batches throttled
 * by BatchIntervalMs and HandOverMs. conclude queues the outcome, so finished follows the last
 * batch.
 */
#include "store/backgroundsearch.h"

#include <QThread>

#include <algorithm>
#include <iterator>
#include <utility>

BackgroundSearch::BackgroundSearch(std::unique_ptr<RecipeSearcher> searcher, QObject *parent)
    : QObject(parent), m_searcher(std::move(searcher))
{
    m_nextBatch.setSingleShot(true);
    connect(&m_nextBatch, &QTimer::timeout, this, &BackgroundSearch::handOver);
    // The thread starts at once and sleeps on m_asked until a term is posted.
    m_thread.reset(QThread::create([this] { searchWhileWanted(); }));
    m_thread->start();
}

BackgroundSearch::~BackgroundSearch()
{
    {
        QMutexLocker lock(&m_mutex);
        // m_stop aborts a running search and m_ending ends the loop. The wait keeps members alive
        // until the thread no longer uses them.
        m_ending = true;
        m_stop = true;
        m_asked.wakeOne();
    }
    m_thread->wait();
}

void BackgroundSearch::start(const QString &term)
{
    Batch unwanted;
    std::shared_ptr<FoundRecipes> unwantedFilling;
    {
        QMutexLocker lock(&m_mutex);
        // A new number makes keep and conclude discard anything the old search still delivers,
        // even results already queued.
        ++m_search;
        m_nextTerm = term;
        unwanted.swap(m_filled);
        // Swapped into locals so the old blocks are freed after the lock is released.
        unwantedFilling.swap(m_filling);
        m_lastBlockRows = 0;
        m_stop = true;
        m_asked.wakeOne();
    }
    // Only the asking thread touches these, so no lock is needed. An invalid m_sinceBatch lets the
    // new search's first batch go out at once.
    m_arrived.clear();
    m_outcome.reset();
    m_nextBatch.stop();
    m_sinceBatch.invalidate();
}

void BackgroundSearch::searchWhileWanted()
{
    for (;;) {
        QString term;
        quint64 search = 0;
        {
            QMutexLocker lock(&m_mutex);
            while (!m_nextTerm && !m_ending)
                m_asked.wait(&m_mutex);
            if (m_ending)
                break;
            // Only the newest term is searched: two starts before the thread wakes run just the
            // second.
            term = *std::exchange(m_nextTerm, std::nullopt);
            search = m_search;
            m_stop = false;
        }
        const Outcome<void> searched = m_searcher->search(
            term,
            [this, search](QByteArrayView name, QByteArrayView category, qint64 id) {
                keep(search, name, category, id);
            },
            m_stop);
        // A stopped search never concludes, so no finished is emitted for it.
        if (!m_stop)
            conclude(search, searched);
    }
    // Its connection ends on the thread that used it.
    m_searcher.reset();
}

void BackgroundSearch::keep(quint64 search, QByteArrayView name, QByteArrayView category, qint64 id)
{
    bool first = false;
    {
        QMutexLocker lock(&m_mutex);
        if (search != m_search)
            return;
        // Only the first pending recipe queues a handOver; later ones ride along with it.
        first = m_filled.empty() && !m_filling;
        if (m_filling && !m_filling->fits(name, category))
            m_filled.push_back(takeFilling());
        if (!m_filling)
            m_filling = std::make_shared<FoundRecipes>(std::clamp(2 * m_lastBlockRows, LeastBlockRows, MostBlockRows));
        m_filling->append(name, category, id);
    }
    // Later ones are taken with it: one call on the asking thread for each batch, not each recipe.
    if (first)
        QMetaObject::invokeMethod(this, &BackgroundSearch::handOver, Qt::QueuedConnection);
}

std::shared_ptr<const FoundRecipes> BackgroundSearch::takeFilling()
{
    m_lastBlockRows = m_filling->size();
    return std::exchange(m_filling, nullptr);
}

void BackgroundSearch::conclude(quint64 search, const Outcome<void> &searched)
{
    QMetaObject::invokeMethod(
        this,
        [this, search, searched] {
            // Read on the thread that alone changes it.
            if (search != m_search)
                return;
            m_outcome = searched;
            handOver();
        },
        Qt::QueuedConnection);
}

void BackgroundSearch::handOver()
{
    // Before any batch, the interval counts as already passed. Otherwise, with nothing waiting and
    // a batch 3 ms ago, the timer is set for the remaining 7 ms.
    const qint64 since = m_sinceBatch.isValid() ? m_sinceBatch.elapsed() : BatchIntervalMs;
    if (m_arrived.empty() && since < BatchIntervalMs) {
        if (!m_nextBatch.isActive())
            m_nextBatch.start(int(BatchIntervalMs - since));
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_arrived.insert(m_arrived.end(), std::make_move_iterator(m_filled.begin()),
                         std::make_move_iterator(m_filled.end()));
        m_filled.clear();
        // Recipes found are listed this soon, not once their block is full.
        if (m_filling)
            m_arrived.push_back(takeFilling());
    }
    QElapsedTimer handing;
    handing.start();
    // However many recipes came while this thread was busy, it is back at its events this soon; a
    // new search started meanwhile takes the place of those left.
    while (!m_arrived.empty() && handing.elapsed() < HandOverMs) {
        m_sinceBatch.start();
        emit found(nextBatch());
    }
    // Leftover blocks resume on a zero timer, after pending events. finished waits until every
    // block is handed over.
    if (!m_arrived.empty())
        m_nextBatch.start(0);
    else if (m_outcome)
        emit finished(*std::exchange(m_outcome, std::nullopt));
}

BackgroundSearch::Batch BackgroundSearch::nextBatch()
{
    Batch batch;
    int rows = 0;
    // A batch always takes at least one block and adds more while the total stays within 4096
    // rows: blocks of 64, 128 and 256 go out together as 448.
    while (!m_arrived.empty() && (batch.empty() || rows + m_arrived.front()->size() <= MostBlockRows)) {
        rows += m_arrived.front()->size();
        batch.push_back(std::move(m_arrived.front()));
        m_arrived.pop_front();
    }
    return batch;
}
