#pragma once

#include "model/ClipboardItem.h"
#include "store/worker/RequestWorker.h"
#include "store/worker/RequestWorkerEntry.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace quillet {

// Blur hashes of image items are computed and drawn on one background thread, so decoding a
// large image never stalls the user interface.
//
// Messages to the worker are pairs of texts: ("encode", path of an image file) or ("decode",
// a blur hash). Replies are pairs (placeholder bytes or none, hash or none): an encode gets
// (none, the hash or none), a decode gets (the placeholder's JPEG bytes, none). A request the
// worker cannot answer (a bad hash, an unknown command) gets a WorkerFailure instead, which
// the caller's side throws again; the worker itself keeps running.

inline const QString kBlurHashWorkerName = QStringLiteral("BlurHash Enc/Dec");
inline const QString kBlurHashEncodeCommand = QStringLiteral("encode");
inline const QString kBlurHashDecodeCommand = QStringLiteral("decode");

// The placeholder drawn from a hash: tiny, so drawing it costs nothing.
inline constexpr int kBlurHashPlaceholderWidth = 35;
inline constexpr int kBlurHashPlaceholderHeight = 20;
// Images are hashed at most this many pixels on their long side.
inline constexpr int kBlurHashMaxImageSide = 100;

// ---- Worker side: these run on the worker thread (and are plain functions for tests) ----

// The size an image of `size` is hashed at: itself when its long side is within
// kBlurHashMaxImageSide, otherwise scaled down to that with the aspect ratio kept (at least
// one pixel each way).
QSize blurHashImageSize(QSize size);

// Decodes `data` as the image format `format` ("gif", "jpeg", "png", "webp", "tiff") and
// nothing else, with its stored orientation applied, at blurHashImageSize. Throws FormatError
// when it cannot be decoded.
QImage loadImageForBlurHash(const QByteArray &data, const QByteArray &format);

// The blur hash, with 4 x 3 components, of the GIF, JPEG, PNG, WebP or TIFF image in the file
// at `path`; the type is found from the file's name and its first 100 bytes. Any other type
// gives none and logs nothing. A file that cannot be read or decoded gives none and logs
// "Couldn't get blur hash from the image!" at error level with the error.
//
// Large images are scaled down (loadImageForBlurHash) before they are hashed, which keeps
// hashing fast; the hash of such an image is the hash of its scaled-down pixels.
Opt<QString> blurHashOfImageFile(const QString &path);

// The placeholder of `hash`, kBlurHashPlaceholderWidth x kBlurHashPlaceholderHeight pixels,
// as JPEG with the writer's default quality. Throws FormatError for a bad hash.
QByteArray blurHashPlaceholderJpeg(const QString &hash);

// The worker's answer to one request: a reply pair, or a WorkerFailure. Never throws.
QVariant answerBlurHashRequest(const QVariant &request);

// What the worker thread runs.
RequestWorkerEntry blurHashWorkerEntry();

// ---- Main side ----

// The main thread's handle on the blur hash worker. The worker thread is started by the first
// request and kept from then on. Several requests may be outstanding; the worker answers them
// one at a time. Main thread only.
class BlurHashWorker : public QObject {
    Q_OBJECT

public:
    explicit BlurHashWorker(QObject *parent = nullptr);
    ~BlurHashWorker() override;

    // Starts the worker when it has not been, waits until it is ready, sends (command,
    // argument) and answers the reply pair. Throws the error of a failure reply again
    // (FormatError, ArgumentError, otherwise WorkerTaskError), WorkerEndedError when the
    // worker has ended.
    QCoro::Task<QVariantList> request(QString command, QString argument);

    // Whether the worker thread has been started.
    bool isStarted() const { return m_worker != nullptr; }
    // The requests made so far.
    int requestCount() const { return m_requestCount; }

private:
    RequestWorker *startedWorker();

    QPointer<RequestWorker> m_worker; // a child; made by the first request
    int m_requestCount = 0;
};

// The process's blur hash worker, a child of the application object, made at first use.
// Throws WorkerError when there is no application object.
BlurHashWorker &blurHashWorker();

// The blur hash of an image item that has its file on this device: the stored imgBlurHash
// when the item has one (the worker is not asked), otherwise the hash of its local file. None
// for every other item: text, links, files that are not images ("image/" MIME type), and
// images without a local path.
QCoro::Task<Opt<QString>> blurHashForItem(ClipboardItem item);

// Sends ("encode", path) to the worker and answers the hash of the reply.
QCoro::Task<Opt<QString>> encodeBlurHashInWorker(QString path);

// Sends ("decode", hash) to the worker and answers the placeholder's JPEG bytes. A hash that
// does not check out (see checkBlurHash) throws FormatError.
QCoro::Task<QByteArray> decodeBlurHashInWorker(QString hash);

} // namespace quillet
