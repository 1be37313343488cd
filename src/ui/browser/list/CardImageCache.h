#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <atomic>

namespace quillet {

// The pictures of the media cards: local images decoded at the width they are shown at and
// blur-hash placeholders, made off the main thread and kept in a cache keyed by what was
// decoded and at which size. Painting only asks; an image that is not there yet is decoded in
// the background once, and imageReady() tells the view to paint again. Main thread only.
class CardImageCache : public QObject {
    Q_OBJECT
public:
    enum class Status { pending, ready, failed };
    struct Lookup {
        Status status = Status::pending;
        QImage image;
    };

    explicit CardImageCache(QObject *parent = nullptr);
    ~CardImageCache() override;

    // The local image at `path`, decoded at most `maxWidth` pixels wide (never scaled up).
    Lookup fileImage(const QString &path, int maxWidth);
    // The placeholder drawn from a blur hash, decoded by the blur hash worker.
    Lookup blurHashImage(const QString &hash);

    static QString fileKey(const QString &path, int maxWidth);
    static QString blurHashKey(const QString &hash);

    // Decodes started and those that ran on the main thread (there should be none).
    int decodeJobCount() const { return m_jobCount; }
    int mainThreadDecodeCount() const { return m_mainThreadDecodes.load(); }
    bool isCached(const QString &key) const { return m_cache.contains(key); }
    // Waits for the running decodes (tests and shutdown).
    void waitForDecodes();

signals:
    void imageReady(const QString &key);

private:
    void startFileDecode(const QString &key, const QString &path, int maxWidth);
    void startBlurHashDecode(const QString &key, const QString &hash);
    void finish(const QString &key, const QImage &image);

    QThreadPool m_pool;
    QCache<QString, QImage> m_cache;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
    int m_jobCount = 0;
    std::atomic<int> m_mainThreadDecodes{0};
};

} // namespace quillet
