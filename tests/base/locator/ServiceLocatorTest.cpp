/*
 * Registers small local types with a ServiceLocator in different ways and checks what each look-up
 * hands back, how often the builders run and which errors come out. Service carries an int and
 * NamedRepository a string, so a result shows which builder made it. The Recorder types write to a
 * vector outside the locator when they are destroyed, which keeps the release order readable after
 * the objects are gone. Two coroutines finish or fail only after a timer, and awaitTask drives the
 * registrations that wait for them.
 */
#include "base/locator/ServiceLocator.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <vector>

using namespace quillet;
using quillet::testsupport::awaitTask;

namespace {

struct Service {
    explicit Service(int v = 0) : value(v) {}
    int value;
};
struct Repository {
    virtual ~Repository() = default;
    virtual QString name() const = 0;
};
struct NamedRepository : Repository {
    explicit NamedRepository(QString n) : n(std::move(n)) {}
    QString name() const override { return n; }
    QString n;
};

// Records when it is destroyed, to check the release order.
struct Recorder {
    Recorder(std::vector<QString> *log, QString name) : log(log), name(std::move(name)) {}
    ~Recorder() { log->push_back(name); }
    // Not owned: the vector must outlive the locator and every shared_ptr to a recorder, because
    // the destructor writes to it.
    std::vector<QString> *log;
    QString name;
};
// A type of its own for each recorder lets all three be registered without a tag, since type and
// tag together form the key.
struct First : Recorder {
    using Recorder::Recorder;
};
struct Second : Recorder {
    using Recorder::Recorder;
};
struct Third : Recorder {
    using Recorder::Recorder;
};

// Suspends on a 10 ms timer, so the registration really has to wait for its result. The timer
// lives in the coroutine frame and so survives the suspension.
QCoro::Task<std::shared_ptr<Service>> buildLater(int value) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(10);
    co_await timer;
    co_return std::make_shared<Service>(value);
}

// Throws after the suspension, so the error arises while the registration is already waiting. The
// co_await makes this a coroutine, which is why it needs no return statement.
QCoro::Task<std::shared_ptr<Service>> failLater() {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(10);
    co_await timer;
    throw std::runtime_error("the database could not be opened");
}

} // namespace

TEST(ServiceLocator, EachKindBuildsWhenAndHowOftenItShould) {
    ServiceLocator locator;
    int factoryBuilds = 0, lazyBuilds = 0;
    // The four registrations share the type Service and are told apart by their tags alone; this
    // one has none.
    locator.registerFactory<Service>([&] { return std::make_shared<Service>(++factoryBuilds); });
    locator.registerLazySingleton<Service>([&] { return std::make_shared<Service>(++lazyBuilds); }, "lazy");
    auto fixed = std::make_shared<Service>(7);
    locator.registerSingleton<Service>(fixed, "fixed");
    locator.registerFactoryParam<Service, int>([](int v) { return std::make_shared<Service>(v * 10); }, "param");

    EXPECT_EQ(lazyBuilds, 0) << "a lazy singleton waits for its first look-up";
    auto f1 = locator.get<Service>(), f2 = locator.get<Service>();
    EXPECT_NE(f1, f2);
    EXPECT_EQ(factoryBuilds, 2);

    // The first look-up builds and the second gets the stored object, so the count stops at 1.
    auto l1 = locator.get<Service>("lazy"), l2 = locator.get<Service>("lazy");
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(lazyBuilds, 1);

    EXPECT_EQ(locator.get<Service>("fixed"), fixed);

    // The builder turns 3 into 30. Equal arguments still give two objects, so nothing is cached by
    // argument.
    auto p1 = locator.getWith<Service>(3, "param"), p2 = locator.getWith<Service>(3, "param");
    EXPECT_EQ(p1->value, 30);
    EXPECT_NE(p1, p2);
}

TEST(ServiceLocator, AwaitedSingletonIsThereOnceTheRegistrationEnds) {
    ServiceLocator locator;
    std::function<QCoro::Task<std::shared_ptr<Service>>()> make = [] { return buildLater(42); };
    awaitTask(locator.registerSingletonAsync<Service>(std::move(make), "device"));
    ASSERT_TRUE(locator.isRegistered<Service>("device"));
    EXPECT_EQ(locator.get<Service>("device")->value, 42);
    EXPECT_EQ(locator.get<Service>("device"), locator.get<Service>("device"));
}

TEST(ServiceLocator, FailedAwaitedRegistrationPassesTheErrorOnAndRegistersNothing) {
    ServiceLocator locator;
    std::function<QCoro::Task<std::shared_ptr<Service>>()> make = [] { return failLater(); };
    // The builder's exception reaches the caller through the awaited task, and the key stays free.
    EXPECT_THROW(awaitTask(locator.registerSingletonAsync<Service>(std::move(make))), std::runtime_error);
    EXPECT_FALSE(locator.isRegistered<Service>());
}

TEST(ServiceLocator, TagsKeepRegistrationsOfOneTypeApart) {
    ServiceLocator locator;
    // Registered under the interface, so a look-up has to ask for Repository and not for
    // NamedRepository.
    locator.registerLazySingleton<Repository>([] { return std::make_shared<NamedRepository>("offline"); }, "offline");
    locator.registerLazySingleton<Repository>([] { return std::make_shared<NamedRepository>("cloud"); }, "cloud");

    EXPECT_EQ(locator.get<Repository>("offline")->name(), "offline");
    EXPECT_EQ(locator.get<Repository>("cloud")->name(), "cloud");
    EXPECT_NE(locator.get<Repository>("offline"), locator.get<Repository>("cloud"));

    // EXPECT_THROW would not do here, because the text is checked too: it has to name the type and
    // list the tags that do exist.
    try {
        locator.get<Repository>();
        FAIL() << "a look-up without the tag must fail";
    } catch (const ServiceLocatorError &e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains("Repository")) << message.toStdString();
        EXPECT_TRUE(message.contains("\"offline\"") && message.contains("\"cloud\"")) << message.toStdString();
    }
    EXPECT_THROW(locator.get<Repository>("remote"), ServiceLocatorError);
    EXPECT_THROW(locator.get<Service>(), ServiceLocatorError);
}

TEST(ServiceLocator, MisuseIsRefusedWithAClearError) {
    ServiceLocator locator;
    locator.registerFactory<Service>([] { return std::make_shared<Service>(); });
    EXPECT_THROW(locator.registerFactory<Service>([] { return std::make_shared<Service>(); }), ServiceLocatorError)
        << "a second registration of the same type and tag";
    EXPECT_THROW(locator.getWith<Service>(1), ServiceLocatorError) << "a plain factory takes no argument";

    // Needs a tag, since the untagged Service key is already taken by the plain factory above.
    locator.registerFactoryParam<Service, int>([](int v) { return std::make_shared<Service>(v); }, "param");
    EXPECT_THROW(locator.get<Service>("param"), ServiceLocatorError) << "the factory needs its argument";
    // The argument type is checked at run time: this call compiles although the factory was
    // registered for int.
    EXPECT_THROW(locator.getWith<Service>(QString("text"), "param"), ServiceLocatorError)
        << "an argument of the wrong type";
}

TEST(ServiceLocator, LazySingletonMayLookUpWhatItIsBuiltFrom) {
    ServiceLocator locator;
    locator.registerLazySingleton<Service>([] { return std::make_shared<Service>(5); }, "base");
    // The builder calls get while the look-up of "derived" is still running, so nested look-ups
    // must work. "base" gives 5 and the added 1 makes 6.
    locator.registerLazySingleton<Service>(
        [&locator] { return std::make_shared<Service>(locator.get<Service>("base")->value + 1); }, "derived");
    EXPECT_EQ(locator.get<Service>("derived")->value, 6);
}

TEST(ServiceLocator, ClearReleasesSingletonsNewestFirst) {
    std::vector<QString> released;
    {
        ServiceLocator locator;
        // The test keeps no shared_ptr of its own, so the release by the locator is what destroys
        // the object.
        locator.registerSingleton<First>(std::make_shared<First>(&released, "first"));
        // Registered second but built last. Going by registration order, the release would be
        // second, third, first; going by creation it is third, second, first.
        locator.registerLazySingleton<Third>([&] { return std::make_shared<Third>(&released, "third"); });
        locator.registerSingleton<Second>(std::make_shared<Second>(&released, "second"));
        locator.get<Third>(); // built last, so released first
        locator.clear();
        EXPECT_FALSE(locator.isRegistered<First>());
    }
    EXPECT_EQ(released, (std::vector<QString>{"third", "second", "first"}));
}
