// Turning many documents into file bytes on worker threads while the caller builds the next
// ones. Qt's documents are reentrant, not thread-safe: a document is read by one worker only,
// after the caller has finished it, and freed on the caller's thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QThreadPool>

#include <future>
#include <memory>
#include <utility>
#include <vector>

class QTextDocument;

namespace tarvik {

class DocumentConversions {
public:
    // Documents are turned into the bytes documentBytes makes for the format. threads 0 takes
    // as many workers as the machine has cores.
    explicit DocumentConversions(const QString& format, int threads = 0);
    DocumentConversions(const DocumentConversions&) = delete;
    DocumentConversions& operator=(const DocumentConversions&) = delete;
    // Waits for the conversions under way; their results are dropped.
    ~DocumentConversions();

    // Takes the finished document over and starts converting it. The future gives its bytes,
    // or raises what the conversion raised. At most a few documents per worker are held at
    // once: beyond that, this waits for the oldest conversion to end.
    std::shared_future<QByteArray> convert(std::unique_ptr<QTextDocument> document);

private:
    using Running = std::pair<std::shared_future<QByteArray>, std::unique_ptr<QTextDocument>>;
    // Frees the documents whose bytes are ready, and waits while more than `keep` are held.
    void release(std::size_t keep);

    QString m_format;
    std::size_t m_limit;
    std::vector<Running> m_running; // oldest first
    QThreadPool m_pool;
};

} // namespace tarvik
