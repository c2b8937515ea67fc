#include "DocumentConversions.h"

#include "DocumentExport.h"
#include "Typefaces.h"

#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <exception>

namespace tarvik {

DocumentConversions::DocumentConversions(const QString& format, int threads)
    : m_format(format.toLower()) {
    const int workers = threads > 0 ? threads : std::max(QThread::idealThreadCount(), 1);
    m_pool.setMaxThreadCount(workers);
    // Enough for every worker to have the next document ready when it ends one.
    m_limit = static_cast<std::size_t>(workers) * 2;
    // The process-wide font table is set up here, before any worker lays a page out.
    if (m_format == QLatin1String("pdf")) {
        useRenderingFaces();
    }
}

DocumentConversions::~DocumentConversions() {
    m_pool.waitForDone();
}

std::shared_future<QByteArray>
DocumentConversions::convert(std::unique_ptr<QTextDocument> document) {
    release(m_limit - 1);
    // A document makes its root frame when first asked, as a child object that must belong to
    // the document's own thread.
    document->rootFrame();
    auto promise = std::make_shared<std::promise<QByteArray>>();
    std::shared_future<QByteArray> bytes = promise->get_future().share();
    const QTextDocument* source = document.get();
    m_running.emplace_back(bytes, std::move(document));
    m_pool.start([promise, source, format = m_format] {
        try {
            promise->set_value(documentBytes(*source, format));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    return bytes;
}

void DocumentConversions::release(std::size_t keep) {
    std::erase_if(m_running, [](const Running& running) {
        return running.first.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    while (m_running.size() > keep) {
        m_running.front().first.wait();
        m_running.erase(m_running.begin());
    }
}

} // namespace tarvik
