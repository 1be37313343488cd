#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <utility>
#include <vector>

namespace quillet {

// A look-up of a type (and tag) that nothing was registered for, or a second registration.
class ServiceLocatorError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The one place where the program's long-lived objects are built and found. Objects are
// registered by type and, where a type is registered more than once, by a name tag
// ("offline", "cloud", "local", "remote", "device_id", ...). Five kinds:
//   factory                 built at every look-up
//   factory with parameter  built at every look-up from the caller's argument
//   lazy singleton          built at the first look-up, then shared
//   singleton               built by the caller at registration
//   awaited singleton       built by an asynchronous step the registration waits for
// Singletons are released in the reverse order of their construction when the locator is
// cleared or destroyed, so an object goes before what it was built from. Main thread only.
class ServiceLocator {
public:
    ServiceLocator() = default;
    ~ServiceLocator() { clear(); }
    ServiceLocator(const ServiceLocator &) = delete;
    ServiceLocator &operator=(const ServiceLocator &) = delete;

    template <class T> void registerFactory(std::function<std::shared_ptr<T>()> make, const QString &tag = {}) {
        add<T>(tag, Entry(Kind::Factory, [make = std::move(make)]() -> std::shared_ptr<void> { return make(); }));
    }

    template <class T, class P>
    void registerFactoryParam(std::function<std::shared_ptr<T>(P)> make, const QString &tag = {}) {
        Entry entry(Kind::FactoryWithParameter);
        entry.makeWith = [make = std::move(make)](const std::any &argument) -> std::shared_ptr<void> {
            const P *p = std::any_cast<P>(&argument);
            if (!p) throw ServiceLocatorError("a factory was given an argument of the wrong type");
            return make(*p);
        };
        add<T>(tag, std::move(entry));
    }

    template <class T> void registerLazySingleton(std::function<std::shared_ptr<T>()> make, const QString &tag = {}) {
        add<T>(tag, Entry(Kind::LazySingleton, [make = std::move(make)]() -> std::shared_ptr<void> { return make(); }));
    }

    template <class T> void registerSingleton(std::shared_ptr<T> instance, const QString &tag = {}) {
        Entry entry(Kind::Singleton);
        entry.instance = std::move(instance);
        add<T>(tag, std::move(entry));
        m_built.push_back(key<T>(tag));
    }

    // Waits for `make`; a failure of it is passed on and nothing is registered.
    template <class T>
    QCoro::Task<void> registerSingletonAsync(std::function<QCoro::Task<std::shared_ptr<T>>()> make, QString tag = {}) {
        auto instance = co_await make();
        registerSingleton<T>(std::move(instance), tag);
    }

    template <class T> std::shared_ptr<T> get(const QString &tag = {}) {
        Entry &entry = find<T>(tag);
        switch (entry.kind) {
        case Kind::Factory:
            return std::static_pointer_cast<T>(entry.make());
        case Kind::FactoryWithParameter:
            throw ServiceLocatorError(describe<T>(tag).toStdString() + " needs an argument");
        case Kind::LazySingleton:
            if (!entry.instance) {
                auto made = entry.make();
                // The factory may have registered or looked up other objects meanwhile.
                Entry &again = find<T>(tag);
                again.instance = std::move(made);
                m_built.push_back(key<T>(tag));
                return std::static_pointer_cast<T>(again.instance);
            }
            return std::static_pointer_cast<T>(entry.instance);
        case Kind::Singleton:
            return std::static_pointer_cast<T>(entry.instance);
        }
        return nullptr;
    }

    template <class T, class P> std::shared_ptr<T> getWith(P argument, const QString &tag = {}) {
        Entry &entry = find<T>(tag);
        if (entry.kind != Kind::FactoryWithParameter)
            throw ServiceLocatorError(describe<T>(tag).toStdString() + " takes no argument");
        return std::static_pointer_cast<T>(entry.makeWith(std::any(std::move(argument))));
    }

    template <class T> bool isRegistered(const QString &tag = {}) const { return m_entries.count(key<T>(tag)) > 0; }
    // True when a singleton of T has been built (a lazy one only after its first look-up).
    template <class T> bool isInstantiated(const QString &tag = {}) const {
        const auto found = m_entries.find(key<T>(tag));
        return found != m_entries.end() && found->second.instance != nullptr;
    }

    // Releases every singleton, newest first, and forgets every registration.
    void clear();

private:
    enum class Kind { Factory, FactoryWithParameter, LazySingleton, Singleton };
    struct Entry {
        explicit Entry(Kind k, std::function<std::shared_ptr<void>()> m = {}) : kind(k), make(std::move(m)) {}
        Kind kind;
        std::function<std::shared_ptr<void>()> make;
        std::function<std::shared_ptr<void>(const std::any &)> makeWith;
        std::shared_ptr<void> instance;
    };
    using Key = std::pair<std::type_index, QString>;

    template <class T> static Key key(const QString &tag) { return Key{std::type_index(typeid(T)), tag}; }
    template <class T> static QString describe(const QString &tag) { return describeKey(key<T>(tag)); }
    static QString describeKey(const Key &key);

    template <class T> void add(const QString &tag, Entry entry) {
        const Key k = key<T>(tag);
        if (m_entries.count(k)) throw ServiceLocatorError(describeKey(k).toStdString() + " is registered already");
        m_entries.emplace(k, std::move(entry));
    }
    template <class T> Entry &find(const QString &tag) {
        auto it = m_entries.find(key<T>(tag));
        if (it == m_entries.end()) throw ServiceLocatorError(notFoundMessage(key<T>(tag)));
        return it->second;
    }
    std::string notFoundMessage(const Key &key) const;

    std::map<Key, Entry> m_entries;
    std::vector<Key> m_built; // singletons in the order they were built
};

// The process-wide locator, filled once during start-up.
ServiceLocator &serviceLocator();

} // namespace quillet
