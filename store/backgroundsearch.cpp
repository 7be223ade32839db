#include "store/backgroundsearch.h"

#include <QThread>

#include <iterator>
#include <utility>

BackgroundSearch::BackgroundSearch(std::unique_ptr<RecipeSearcher> searcher, QObject *parent)
    : QObject(parent), m_searcher(std::move(searcher))
{
    m_nextBatch.setSingleShot(true);
    connect(&m_nextBatch, &QTimer::timeout, this, &BackgroundSearch::handOver);
    m_thread.reset(QThread::create([this] { searchWhileWanted(); }));
    m_thread->start();
}

BackgroundSearch::~BackgroundSearch()
{
    {
        QMutexLocker lock(&m_mutex);
        m_ending = true;
        m_stop = true;
        m_asked.wakeOne();
    }
    m_thread->wait();
}

void BackgroundSearch::start(const QString &term)
{
    std::vector<Found> unwanted;
    {
        QMutexLocker lock(&m_mutex);
        ++m_search;
        m_nextTerm = term;
        unwanted.swap(m_found);
        m_stop = true;
        m_asked.wakeOne();
    }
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
        if (!m_stop)
            conclude(search, searched);
    }
    // Its connection ends on the thread that used it.
    m_searcher.reset();
}

void BackgroundSearch::keep(quint64 search, QByteArrayView name, QByteArrayView category, qint64 id)
{
    Found recipe{name.toByteArray(), category.toByteArray(), id};
    bool first = false;
    {
        QMutexLocker lock(&m_mutex);
        if (search != m_search)
            return;
        first = m_found.empty();
        m_found.push_back(std::move(recipe));
    }
    // Later ones are taken with it: one call on the asking thread for each batch, not each recipe.
    if (first)
        QMetaObject::invokeMethod(this, &BackgroundSearch::handOver, Qt::QueuedConnection);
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
    const qint64 since = m_sinceBatch.isValid() ? m_sinceBatch.elapsed() : BatchIntervalMs;
    if (since < BatchIntervalMs) {
        if (!m_nextBatch.isActive())
            m_nextBatch.start(int(BatchIntervalMs - since));
        return;
    }
    std::vector<Found> batch;
    bool more = false;
    {
        QMutexLocker lock(&m_mutex);
        if (m_found.size() <= BatchRows) {
            batch.swap(m_found);
        } else {
            const auto end = m_found.begin() + qsizetype(BatchRows);
            batch.assign(std::make_move_iterator(m_found.begin()), std::make_move_iterator(end));
            m_found.erase(m_found.begin(), end);
            more = true;
        }
    }
    if (!batch.empty()) {
        m_sinceBatch.start();
        emit found(batch);
    }
    if (more)
        m_nextBatch.start(BatchIntervalMs);
    else if (m_outcome)
        emit finished(*std::exchange(m_outcome, std::nullopt));
}
