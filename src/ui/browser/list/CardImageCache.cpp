#include "CardImageCache.h"

#include "clipboard/blurhash/BlurHashWorker.h"
#include "store/worker/Background.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QThread>

#include <cmath>
#include <exception>

namespace quillet {

namespace {

// About 60 MB of pixels: several screens full of 240-pixel thumbnails.
constexpr qsizetype kCacheCostKilobytes = 60 * 1024;

qsizetype costOf(const QImage &image) { return std::max<qsizetype>(1, image.sizeInBytes() / 1024); }

QImage decodeAtWidth(const QString &path, int maxWidth) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > 0 && (size.width() > maxWidth || reader.format() == "svg")) {
        // Vector images are drawn at the width asked for; raster images only ever shrink.
        const int height = std::max(1, int(std::lround(double(size.height()) * maxWidth / size.width())));
        reader.setScaledSize(QSize(maxWidth, height));
    }
    return reader.read();
}

} // namespace

CardImageCache::CardImageCache(QObject *parent) : QObject(parent), m_cache(kCacheCostKilobytes) {
    m_pool.setMaxThreadCount(2);
    m_pool.setObjectName(QStringLiteral("CardImageDecode"));
}

CardImageCache::~CardImageCache() { m_pool.waitForDone(); }

void CardImageCache::waitForDecodes() { m_pool.waitForDone(); }

QString CardImageCache::fileKey(const QString &path, int maxWidth) {
    return QStringLiteral("file:%1@%2").arg(maxWidth).arg(path);
}

QString CardImageCache::blurHashKey(const QString &hash) { return QStringLiteral("blurhash:") + hash; }

CardImageCache::Lookup CardImageCache::fileImage(const QString &path, int maxWidth) {
    const QString key = fileKey(path, maxWidth);
    if (const QImage *image = m_cache.object(key)) return {Status::ready, *image};
    if (m_failed.contains(key)) return {Status::failed, {}};
    if (!m_pending.contains(key)) startFileDecode(key, path, maxWidth);
    return {Status::pending, {}};
}

CardImageCache::Lookup CardImageCache::blurHashImage(const QString &hash) {
    const QString key = blurHashKey(hash);
    if (const QImage *image = m_cache.object(key)) return {Status::ready, *image};
    if (m_failed.contains(key)) return {Status::failed, {}};
    if (!m_pending.contains(key)) startBlurHashDecode(key, hash);
    return {Status::pending, {}};
}

void CardImageCache::startFileDecode(const QString &key, const QString &path, int maxWidth) {
    m_pending.insert(key);
    ++m_jobCount;
    // The pool is waited for before this object goes, so the counter outlives the job; the
    // result is dropped if the object is gone by the time it arrives.
    QThread *mainThread = thread();
    std::atomic<int> *mainThreadDecodes = &m_mainThreadDecodes;
    [](QPointer<CardImageCache> self, QString key, QString path, int maxWidth, QThread *mainThread,
       std::atomic<int> *mainThreadDecodes) -> QCoro::Task<void> {
        auto decode = [path, maxWidth, mainThread, mainThreadDecodes] {
            if (QThread::currentThread() == mainThread) ++*mainThreadDecodes;
            return decodeAtWidth(path, maxWidth);
        };
        QCoro::Task<QImage> decoding = runInBackground(std::move(decode), &self->m_pool);
        const QImage image = co_await std::move(decoding);
        if (self) self->finish(key, image);
    }(QPointer<CardImageCache>(this), key, path, maxWidth, mainThread, mainThreadDecodes);
}

void CardImageCache::startBlurHashDecode(const QString &key, const QString &hash) {
    m_pending.insert(key);
    ++m_jobCount;
    QPointer<CardImageCache> self(this);
    // Runs until its first wait on the worker, then resumes on the main thread.
    [](QPointer<CardImageCache> self, QString key, QString hash) -> QCoro::Task<void> {
        QByteArray jpeg;
        try {
            jpeg = co_await decodeBlurHashInWorker(hash);
        } catch (const std::exception &) {
            jpeg.clear();
        }
        if (!self) co_return;
        // A 35 x 20 JPEG: reading it back costs next to nothing.
        self->finish(key, QImage::fromData(jpeg, "JPEG"));
    }(self, key, hash);
}

void CardImageCache::finish(const QString &key, const QImage &image) {
    m_pending.remove(key);
    if (image.isNull()) {
        m_failed.insert(key);
    } else {
        m_cache.insert(key, new QImage(image), costOf(image));
    }
    Q_EMIT imageReady(key);
}

} // namespace quillet
