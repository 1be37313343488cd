// The encryptor worker under a burst: 10,000 texts of 1 KB encrypted, then decrypted, all in
// flight at once, through the real "Encryptor Worker" and its replies on the main thread's
// event loop. items_per_second is the figure to watch; the bare cipher shows what the thread
// hop and the messages cost on top.

#include "cloud/vault/EncryptorService.h"
#include "cloud/vault/TextCipher.h"
#include "support/AwaitTask.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <vector>

using namespace quillet;

namespace {

constexpr int kTexts = 10000;
const QString kSecret = QStringLiteral("Zy0(aB1)cD2_eF3=gH4?iJ5:kL6;mN7~-+-//79/Pv6+fj39vX08/Lx8A==");

QStringList kilobyteTexts() {
    QStringList texts;
    for (int i = 0; i < kTexts; ++i) {
        QString text = QStringLiteral("%1 ").arg(i);
        while (text.size() < 1024) text += QStringLiteral("the quick brown fox jumps over the lazy dog ");
        texts << text.left(1024);
    }
    return texts;
}

QCoro::Task<void> runAll(std::vector<QCoro::Task<QString>> running, QStringList *out) {
    for (auto &task : running) *out << co_await task;
}

void BM_EncryptThroughWorker(benchmark::State &state) {
    const QStringList texts = kilobyteTexts();
    EncryptorService encryptor;
    testsupport::awaitTask(encryptor.startEncryptor(kSecret));
    encryptor.setActive(true);
    for (auto _ : state) {
        std::vector<QCoro::Task<QString>> running;
        running.reserve(kTexts);
        for (const QString &text : texts) running.push_back(encryptor.encryptText(text));
        QStringList results;
        testsupport::awaitTask(runAll(std::move(running), &results), std::chrono::minutes(5));
        benchmark::DoNotOptimize(results);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
    encryptor.stopEncryptor();
}

void BM_DecryptThroughWorker(benchmark::State &state) {
    const QStringList texts = kilobyteTexts();
    TextCipher cipher(parseVaultSecret(kSecret));
    QStringList encrypted;
    for (const QString &text : texts) encrypted << cipher.encryptWithVault(text);
    EncryptorService encryptor;
    testsupport::awaitTask(encryptor.startEncryptor(kSecret));
    for (auto _ : state) {
        std::vector<QCoro::Task<QString>> running;
        running.reserve(kTexts);
        for (const QString &text : encrypted) running.push_back(encryptor.decryptText(text));
        QStringList results;
        testsupport::awaitTask(runAll(std::move(running), &results), std::chrono::minutes(5));
        benchmark::DoNotOptimize(results);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
    encryptor.stopEncryptor();
}

void BM_EncryptBareCipher(benchmark::State &state) {
    const QStringList texts = kilobyteTexts();
    TextCipher cipher(parseVaultSecret(kSecret));
    for (auto _ : state)
        for (const QString &text : texts) benchmark::DoNotOptimize(cipher.encryptWithVault(text));
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_DecryptBareCipher(benchmark::State &state) {
    TextCipher cipher(parseVaultSecret(kSecret));
    QStringList encrypted;
    for (const QString &text : kilobyteTexts()) encrypted << cipher.encryptWithVault(text);
    for (auto _ : state)
        for (const QString &text : encrypted) benchmark::DoNotOptimize(cipher.decryptWithVault(text));
    state.SetItemsProcessed(state.iterations() * kTexts);
}

} // namespace

// Wall time: the work is on the worker's thread, which the main thread's CPU time does not count.
BENCHMARK(BM_EncryptThroughWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecryptThroughWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncryptBareCipher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecryptBareCipher)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
