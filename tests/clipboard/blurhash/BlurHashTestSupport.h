#pragma once

#include "support/TestFiles.h"

// Fixture images built from known pixels, log capture, and a private home for the blur hash
// tests.

#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quillet::blurhashtest {

using testsupport::awaitTask;

inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);

// The error of type E the task ends with; empty when it succeeded. Other errors pass.
template <typename E, typename T> std::optional<E> awaitFailure(QCoro::Task<T> task) {
    try {
        awaitTask(std::move(task));
    } catch (const E &error) {
        return error;
    }
    return std::nullopt;
}

// ---- Images ----

inline QImage solidImage(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// `left` on the left half (x < width / 2), `right` on the rest.
inline QImage splitImage(int width, int height, QColor left, QColor right) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixelColor(x, y, x < width / 2 ? left : right);
    return image;
}

// Random pixels from a fixed seed: the same image on every run.
inline QImage noiseImage(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, 255);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(level(random), level(random), level(random)));
    return image;
}

// Red rising to the right, blue rising downwards.
inline QImage gradientImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255 * x / std::max(1, width - 1), 90, 255 * y / std::max(1, height - 1)));
    return image;
}

inline double srgbToLinear(int level) {
    const double v = level / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

inline double linearToSrgbLevel(double value) {
    const double v = std::clamp(value, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 * 255 : (1.055 * std::pow(v, 1 / 2.4) - 0.055) * 255;
}

// The mean colour of the pixels in linear light, as sRGB levels (0..255, not rounded).
struct MeanColour {
    double red = 0, green = 0, blue = 0;
};
inline MeanColour meanColour(const QImage &image) {
    double sums[3] = {0, 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sums[0] += srgbToLinear(qRed(pixel));
            sums[1] += srgbToLinear(qGreen(pixel));
            sums[2] += srgbToLinear(qBlue(pixel));
        }
    const double count = static_cast<double>(image.width()) * image.height();
    return {linearToSrgbLevel(sums[0] / count), linearToSrgbLevel(sums[1] / count), linearToSrgbLevel(sums[2] / count)};
}

// A GIF of `width` x `height` pixels, each an index into a palette of up to four colours.
// Qt reads GIF but does not write it, so the test writes its own: every pixel code follows a
// clear code, which keeps the LZW codes three bits wide and the table empty.
inline QByteArray gifBytes(int width, int height, const QList<QRgb> &palette,
                           const std::function<int(int, int)> &index) {
    QByteArray out("GIF89a");
    auto put16 = [&out](int value) {
        out.append(static_cast<char>(value & 0xFF));
        out.append(static_cast<char>((value >> 8) & 0xFF));
    };
    put16(width);
    put16(height);
    out.append(static_cast<char>(0x81)); // global colour table of 2^(1 + 1) = 4 entries
    out.append('\0');                    // background colour index
    out.append('\0');                    // pixel aspect ratio
    for (int i = 0; i < 4; ++i) {
        const QRgb colour = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }
    out.append(',');
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    out.append('\0');                 // no local colour table, not interlaced
    out.append(static_cast<char>(2)); // minimum code size: clear is 4, end is 5

    QByteArray codes;
    quint32 bits = 0;
    int bitCount = 0;
    auto putCode = [&](int code) {
        bits |= static_cast<quint32>(code) << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            codes.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            putCode(4);
            putCode(index(x, y));
        }
    putCode(5);
    if (bitCount > 0) codes.append(static_cast<char>(bits & 0xFF));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(static_cast<char>(block.size()));
        out.append(block);
    }
    out.append('\0'); // end of the image data
    out.append(';');  // trailer
    return out;
}

inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    return ::quillet::testsupport::writeTestFile(dir, name, bytes);
}

inline QString saveImage(const QTemporaryDir &dir, const QString &name, const QImage &image, const char *format) {
    const QString path = dir.filePath(name);
    if (!image.save(path, format))
        ADD_FAILURE() << "could not save the fixture " << name.toStdString() << " as " << format;
    return path;
}

inline QString repeated(const QString &part, int times) {
    QString out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// ---- Hashes that must not be decoded ----

struct BadHashCase {
    std::string name;
    QString hash;
    QString messagePart; // of the error's message
};

inline const std::vector<BadHashCase> &badHashCases() {
    static const std::vector<BadHashCase> cases = {
        {"Empty", "", "too short"},
        {"OneCharacter", "0", "too short"},
        {"FiveCharacters", "00TI:", "too short"},
        {"OneCharacterTooMany", "00TI:j0", "7 characters; 1 x 1 components need 6"},
        {"OneCharacterTooFew", "L00000fQ", "8 characters; 4 x 3 components need 28"},
        {"FourByThreeShortOfOneComponent", "L00000" + repeated("fQ", 10), "26 characters; 4 x 3 components need 28"},
        {"QuoteCharacter", "00TI\"j", "outside its alphabet at position 4"},
        {"Space", " 0TI:j", "outside its alphabet at position 0"},
        {"NonAsciiCharacter", QStringLiteral("00TI:\u00e9"), "outside its alphabet at position 5"},
        {"NulCharacter", QString::fromUtf16(u"00T\0:j", 6), "outside its alphabet at position 3"},
        // The size flag holds 0..82, but 81 and 82 would mean ten rows of components.
        {"TenVerticalComponents", "~0TI:j" + repeated("fQ", 100), "10 vertical components"},
        {"TenVerticalComponentsShort", "}0TI:j", "10 vertical components"},
        {"AverageColourOutOfRange", "00~~~~", "average colour is out of range"},
        {"ComponentOutOfRange", "1~LjfL~~", "component 1 is out of range"},
    };
    return cases;
}

// ---- Log capture ----

struct LogLine {
    QtMsgType type;
    QString category;
    QString text;
};

// Collects every message logged, from any thread, while it exists.
class LogCapture {
public:
    LogCapture() {
        std::lock_guard lock(mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        std::lock_guard lock(mutex());
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<LogLine> lines() const {
        std::lock_guard lock(mutex());
        return m_lines;
    }
    QList<LogLine> linesOf(const QString &category) const {
        QList<LogLine> found;
        for (const LogLine &line : lines())
            if (line.category == category) found << line;
        return found;
    }
    static QString describe(const QList<LogLine> &lines) {
        QStringList texts;
        for (const LogLine &line : lines) texts << line.category + QStringLiteral(": ") + line.text;
        return texts.join(QLatin1Char('\n'));
    }

private:
    static std::mutex &mutex() {
        static std::mutex lock;
        return lock;
    }
    static LogCapture *&current() {
        static LogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        std::lock_guard lock(mutex());
        if (current())
            current()->m_lines.append({type, QString::fromUtf8(context.category ? context.category : ""), text});
    }

    QtMessageHandler m_previous = nullptr;
    QList<LogLine> m_lines;
};

// ---- A private home for the whole test program ----

// Set once, before any worker thread starts, so no thread reads the environment while it
// changes.
class PrivateHomeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        const QDir home(m_home.path());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral(".cache")).toUtf8());
        qputenv("QUILLET_DATA_DIR", home.filePath(QStringLiteral("data")).toUtf8());
    }

private:
    QTemporaryDir m_home;
};

// Names parameterised cases after their `name` member.
struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case> &info) const {
        return info.param.name;
    }
};

} // namespace quillet::blurhashtest
