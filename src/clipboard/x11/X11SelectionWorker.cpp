#include "clipboard/x11/X11SelectionWorker.h"

#include "model/Errors.h"
#include "x11/X11Atoms.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xfixes.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillet::x11 {

namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// Why serving a request, or waiting for one, ends early. Thrown by the waits.
struct StopRequested {};
struct RequestAbandoned {};
struct DeadlinePassed {};
struct ConnectionBroken {
    QString message;
};

// GetProperty reads at most this many 32-bit units per round trip.
constexpr uint32_t kReadUnits = 1u << 20;

uint8_t eventType(const xcb_generic_event_t &event) {
    return event.response_type & 0x7f; // the high bit marks events sent by another client
}

} // namespace

QString noDisplayMessage() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("Cannot read the clipboard: there is no X display (DISPLAY is not set)");
    return QStringLiteral("Cannot read the clipboard: the X display \"%1\" cannot be opened")
        .arg(QString::fromLocal8Bit(display));
}

// The worker thread's side of the X connection: the connection, our invisible window, the
// atoms we use and the conversions themselves. Lives and dies on the worker thread.
class SelectionSession {
public:
    explicit SelectionSession(X11SelectionWorker &worker) : m_worker(worker) {}
    ~SelectionSession() {
        if (m_connection) xcb_disconnect(m_connection); // the server destroys our window with the connection
    }
    SelectionSession(const SelectionSession &) = delete;
    SelectionSession &operator=(const SelectionSession &) = delete;

    // Connects and makes the window; the failure message when there is no display.
    // Throws StopRequested and ConnectionBroken.
    std::optional<QString> open();

    // Answers one request. Throws StopRequested and ConnectionBroken.
    SelectionReply serve(const SelectionRequest &request);

    // Waits until something may have been queued, dropping the events that come meanwhile.
    // Throws StopRequested and ConnectionBroken.
    void idle();

private:
    // What a wait gives up on: the request's deadline and its abandonment. An empty wait
    // only ends on input or stop().
    struct Wait {
        std::atomic<Clock::rep> *deadline = nullptr; // none: no deadline
        const std::atomic_bool *abandoned = nullptr;
        Clock::duration silence{};
        Clock::time_point cap;

        std::optional<Clock::time_point> due() const {
            if (!deadline) return std::nullopt;
            return Clock::time_point(Clock::duration(deadline->load()));
        }
        // Data came: the owner is not silent, and may go on for `silence` more.
        void progressed() const {
            if (deadline) deadline->store(std::min(Clock::now() + silence, cap).time_since_epoch().count());
        }
    };

    struct PropertyValue {
        xcb_atom_t type = XCB_NONE; // XCB_NONE: there was no such property
        uint8_t format = 0;
        QByteArray bytes;
    };

    std::optional<quint64> currentChange(const Wait &wait);
    void listenForChanges();
    // Every event read passes here first: it keeps the latest change of the selection.
    void noteEvent(const xcb_generic_event_t &event);
    QStringList readTargets(const Wait &wait);
    std::optional<QByteArray> readTarget(const QString &target, const Wait &wait);
    std::optional<PropertyValue> convert(xcb_atom_t target, const Wait &wait);
    QByteArray readIncrementally(xcb_atom_t property, const Wait &wait);
    PropertyValue readProperty(xcb_atom_t property, const Wait &wait);
    xcb_timestamp_t serverTime(const Wait &wait);
    void createWindow();
    xcb_atom_t existingAtom(const QString &name);
    QStringList atomNames(const std::vector<xcb_atom_t> &atoms, const Wait &wait);

    template <typename Reply> XcbPtr<Reply> awaitReply(unsigned int sequence, const Wait &wait);
    template <typename Predicate> XcbPtr<xcb_generic_event_t> awaitEvent(Predicate matches, const Wait &wait);
    void waitForInput(const Wait &wait);
    void checkConnection() const;

    X11SelectionWorker &m_worker;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_window = XCB_NONE;

    xcb_atom_t m_clipboard = XCB_NONE;
    xcb_atom_t m_targets = XCB_NONE;
    xcb_atom_t m_incr = XCB_NONE;
    xcb_atom_t m_timestampProperty = XCB_NONE;
    xcb_atom_t m_property = XCB_NONE; // where owners put their answers, on our window
    bool m_windowAsked = false;       // a conversion into m_window was asked for

    // The XFixes notifications of CLIPBOARD: the owner and the time it took the selection.
    bool m_hasXfixes = false;
    uint8_t m_xfixesNotify = 0; // the event type of a selection notification
    xcb_window_t m_notedOwner = XCB_NONE;
    xcb_timestamp_t m_notedTime = 0;

    // Atoms live as long as the server; their names never change.
    std::unordered_map<xcb_atom_t, QString> m_namesByAtom;
    std::unordered_map<QString, xcb_atom_t> m_atomsByName;
};

std::optional<QString> SelectionSession::open() {
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return noDisplayMessage();
    }

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem <= 0)
        return QStringLiteral("Cannot read the clipboard: the X display has no screen %1").arg(screenNumber);

    m_root = screens.data->root;
    createWindow();

    const QList<xcb_atom_t> atoms =
        internAtoms(m_connection, {"CLIPBOARD", "TARGETS", "INCR", "_QUILLET_TIMESTAMP", "_QUILLET_SELECTION"});
    if (atoms.contains(XCB_ATOM_NONE))
        return QStringLiteral("Cannot read the clipboard: the X server refused to name an atom");
    m_clipboard = atoms[0];
    m_targets = atoms[1];
    m_incr = atoms[2];
    m_timestampProperty = atoms[3];
    m_property = atoms[4];
    listenForChanges();
    return std::nullopt;
}

// Without XFixes every change looks alike: currentChange() then answers none.
void SelectionSession::listenForChanges() {
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_xfixes_id);
    if (!extension || !extension->present) return;
    const xcb_xfixes_query_version_cookie_t cookie = xcb_xfixes_query_version(m_connection, 1, 0);
    if (!awaitReply<xcb_xfixes_query_version_reply_t>(cookie.sequence, Wait{})) return;
    // On the root window: our own window is replaced after a time-out, the root stays.
    xcb_xfixes_select_selection_input(m_connection, m_root, m_clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    m_xfixesNotify = static_cast<uint8_t>(extension->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    m_hasXfixes = true;
}

void SelectionSession::noteEvent(const xcb_generic_event_t &event) {
    if (!m_hasXfixes || eventType(event) != m_xfixesNotify) return;
    const auto &notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t &>(event);
    if (notify.selection != m_clipboard) return;
    m_notedOwner = notify.owner;
    m_notedTime = notify.selection_timestamp;
}

std::optional<quint64> SelectionSession::currentChange(const Wait &wait) {
    if (!m_hasXfixes) return std::nullopt;
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(m_connection, m_clipboard);
    const auto owner = awaitReply<xcb_get_selection_owner_reply_t>(cookie.sequence, wait);
    // The server sent the notification of this owner before this reply: it is read by now.
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) noteEvent(*event);
    if (!owner || owner->owner == XCB_NONE) return 0;
    const quint64 window = quint64(owner->owner) << 32;
    return owner->owner == m_notedOwner ? window | m_notedTime : window;
}

// An input-only window that is never mapped: the requestor of our conversions. Property
// changes on it tell us about incremental transfers and give us server timestamps.
void SelectionSession::createWindow() {
    m_window = xcb_generate_id(m_connection);
    const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
}

SelectionReply SelectionSession::serve(const SelectionRequest &request) {
    SelectionReply reply;
    reply.id = request.id;
    const Wait wait{request.deadline.get(), request.abandoned.get(), request.silence, request.cap};
    try {
        if (Clock::now() >= *wait.due()) throw DeadlinePassed();
        if (request.kind == SelectionRequest::Kind::Targets) {
            reply.targets = readTargets(wait);
            reply.outcome = SelectionReply::Outcome::Answered;
        } else if (request.kind == SelectionRequest::Kind::Change) {
            reply.change = currentChange(wait);
            reply.outcome = SelectionReply::Outcome::Answered;
        } else if (std::optional<QByteArray> data = readTarget(request.target, wait)) {
            reply.data = std::move(*data);
            reply.outcome = SelectionReply::Outcome::Answered;
        } else {
            reply.outcome = SelectionReply::Outcome::Refused;
        }
    } catch (const DeadlinePassed &) {
        reply.outcome = SelectionReply::Outcome::TimedOut;
    } catch (const RequestAbandoned &) {
        // The main thread has already answered it (timed out); this reply only closes it.
        reply.outcome = SelectionReply::Outcome::TimedOut;
    }
    if (reply.outcome == SelectionReply::Outcome::TimedOut && m_windowAsked) {
        // The owner may still answer, or go on with an INCR transfer, into our window. The
        // next request gets a new one: whatever comes late goes nowhere (the owner gets a
        // BadWindow), and no late chunk mixes with the next answer.
        xcb_destroy_window(m_connection, m_window);
        createWindow();
        m_windowAsked = false;
    }
    return reply;
}

void SelectionSession::idle() {
    while (XcbPtr<xcb_generic_event_t> stale{xcb_poll_for_event(m_connection)}) noteEvent(*stale);
    checkConnection();
    waitForInput(Wait{});
}

QStringList SelectionSession::readTargets(const Wait &wait) {
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(m_connection, m_clipboard);
    const auto owner = awaitReply<xcb_get_selection_owner_reply_t>(cookie.sequence, wait);
    if (!owner || owner->owner == XCB_NONE) return {};
    const std::optional<PropertyValue> value = convert(m_targets, wait);
    // An owner that will not list its targets offers nothing we could ask for by name.
    if (!value || value->format != 32) return {};
    std::vector<xcb_atom_t> atoms(static_cast<size_t>(value->bytes.size()) / sizeof(xcb_atom_t));
    std::memcpy(atoms.data(), value->bytes.constData(), atoms.size() * sizeof(xcb_atom_t));
    return atomNames(atoms, wait);
}

std::optional<QByteArray> SelectionSession::readTarget(const QString &target, const Wait &wait) {
    // An atom nobody has made cannot be among the owner's targets.
    const xcb_atom_t atom = existingAtom(target);
    if (atom == XCB_NONE) return std::nullopt;
    std::optional<PropertyValue> value = convert(atom, wait);
    if (!value) return std::nullopt;
    return std::move(value->bytes);
}

std::optional<SelectionSession::PropertyValue> SelectionSession::convert(xcb_atom_t target, const Wait &wait) {
    const xcb_atom_t property = m_property;
    xcb_delete_property(m_connection, m_window, property);

    // A real timestamp, not CurrentTime: owners check it against the time they took the
    // selection, and the answer carries it back, which tells it from an answer to an
    // earlier request.
    const xcb_timestamp_t time = serverTime(wait);
    xcb_convert_selection(m_connection, m_window, m_clipboard, target, property, time);
    m_windowAsked = true;

    const XcbPtr<xcb_generic_event_t> event = awaitEvent(
        [&](const xcb_generic_event_t &candidate) {
            if (eventType(candidate) != XCB_SELECTION_NOTIFY) return false;
            const auto &notify = reinterpret_cast<const xcb_selection_notify_event_t &>(candidate);
            return notify.requestor == m_window && notify.selection == m_clipboard && notify.target == target &&
                   (notify.property == property || notify.property == XCB_NONE) &&
                   (notify.time == time || notify.time == XCB_CURRENT_TIME);
        },
        wait);
    if (reinterpret_cast<const xcb_selection_notify_event_t *>(event.get())->property == XCB_NONE) return std::nullopt;

    PropertyValue value = readProperty(property, wait);
    if (value.type == XCB_NONE) return std::nullopt; // the owner said it wrote the property, but there is none
    if (value.type == m_incr) {
        // Deleting the INCR property (readProperty did) asks the owner for the first chunk.
        value.bytes = readIncrementally(property, wait);
        value.format = 8;
    }
    return value;
}

QByteArray SelectionSession::readIncrementally(xcb_atom_t property, const Wait &wait) {
    QByteArray data;
    for (;;) {
        awaitEvent(
            [&](const xcb_generic_event_t &candidate) {
                if (eventType(candidate) != XCB_PROPERTY_NOTIFY) return false;
                const auto &notify = reinterpret_cast<const xcb_property_notify_event_t &>(candidate);
                return notify.window == m_window && notify.atom == property && notify.state == XCB_PROPERTY_NEW_VALUE;
            },
            wait);
        const PropertyValue chunk = readProperty(property, wait);
        if (chunk.type == XCB_NONE) continue;   // already read with an earlier chunk
        if (chunk.bytes.isEmpty()) return data; // the owner's zero-length chunk ends the transfer
        data += chunk.bytes;
        wait.progressed();
    }
}

// Reads the whole property and deletes it (the server deletes it with the read that reaches
// its end).
SelectionSession::PropertyValue SelectionSession::readProperty(xcb_atom_t property, const Wait &wait) {
    PropertyValue value;
    uint32_t offset = 0;
    for (;;) {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(m_connection, 1, m_window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, kReadUnits);
        const auto reply = awaitReply<xcb_get_property_reply_t>(cookie.sequence, wait);
        if (!reply || reply->type == XCB_NONE) return value;
        value.type = reply->type;
        value.format = reply->format;
        const int length = xcb_get_property_value_length(reply.get());
        value.bytes.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
        if (reply->bytes_after == 0) return value;
        offset += static_cast<uint32_t>(length) / 4;
    }
}

xcb_timestamp_t SelectionSession::serverTime(const Wait &wait) {
    // Appending nothing changes nothing, yet the server reports it with its current time.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, m_timestampProperty, XCB_ATOM_INTEGER, 32, 0,
                        nullptr);
    const XcbPtr<xcb_generic_event_t> event = awaitEvent(
        [&](const xcb_generic_event_t &candidate) {
            if (eventType(candidate) != XCB_PROPERTY_NOTIFY) return false;
            const auto &notify = reinterpret_cast<const xcb_property_notify_event_t &>(candidate);
            return notify.window == m_window && notify.atom == m_timestampProperty;
        },
        wait);
    return reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->time;
}

xcb_atom_t SelectionSession::existingAtom(const QString &name) {
    if (const auto known = m_atomsByName.find(name); known != m_atomsByName.end()) return known->second;
    // The server answers this itself at once: no owner to wait for.
    const xcb_atom_t atom = internAtom(m_connection, name.toLatin1(), true);
    checkConnection();
    if (atom == XCB_NONE) return XCB_NONE; // not remembered: someone may make it later
    m_atomsByName.emplace(name, atom);
    m_namesByAtom.emplace(atom, name);
    return atom;
}

QStringList SelectionSession::atomNames(const std::vector<xcb_atom_t> &atoms, const Wait &wait) {
    // One round trip for all the names we do not know yet.
    std::vector<std::pair<xcb_atom_t, unsigned int>> asked;
    for (const xcb_atom_t atom : atoms) {
        if (atom == XCB_NONE || m_namesByAtom.contains(atom)) continue;
        bool already = false;
        for (const auto &entry : asked) already = already || entry.first == atom;
        if (!already) asked.emplace_back(atom, xcb_get_atom_name(m_connection, atom).sequence);
    }
    size_t next = 0;
    try {
        for (; next < asked.size(); ++next) {
            const auto reply = awaitReply<xcb_get_atom_name_reply_t>(asked[next].second, wait);
            if (!reply) continue;
            const QString name =
                QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
            m_namesByAtom.emplace(asked[next].first, name);
            m_atomsByName.emplace(name, asked[next].first);
        }
    } catch (...) {
        // The replies nobody will collect would stay with the connection for good.
        for (++next; next < asked.size(); ++next) xcb_discard_reply(m_connection, asked[next].second);
        throw;
    }

    QStringList names;
    for (const xcb_atom_t atom : atoms) {
        if (const auto known = m_namesByAtom.find(atom); known != m_namesByAtom.end()) names << known->second;
    }
    return names;
}

// The reply to the request with `sequence`, or null when the server answered with an error.
template <typename Reply> XcbPtr<Reply> SelectionSession::awaitReply(unsigned int sequence, const Wait &wait) {
    struct DiscardUnlessTaken {
        xcb_connection_t *connection;
        unsigned int sequence;
        bool taken = false;
        ~DiscardUnlessTaken() {
            if (!taken) xcb_discard_reply(connection, sequence);
        }
    } guard{m_connection, sequence};

    xcb_flush(m_connection);
    for (;;) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (xcb_poll_for_reply(m_connection, sequence, &reply, &error)) {
            guard.taken = true;
            std::free(error);
            if (!reply) checkConnection(); // a broken connection also "answers" this way
            return XcbPtr<Reply>(static_cast<Reply *>(reply));
        }
        checkConnection();
        waitForInput(wait);
    }
}

template <typename Predicate>
XcbPtr<xcb_generic_event_t> SelectionSession::awaitEvent(Predicate matches, const Wait &wait) {
    xcb_flush(m_connection);
    for (;;) {
        // Events that come before the awaited one belong to nothing we still wait for.
        while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
            noteEvent(*event);
            if (matches(*event)) return event;
        }
        checkConnection();
        waitForInput(wait);
    }
}

// Returns once the connection may have something to read or the worker was woken; throws
// when the wait is over for good.
void SelectionSession::waitForInput(const Wait &wait) {
    if (m_worker.stopRequested()) throw StopRequested();
    if (wait.abandoned && wait.abandoned->load()) throw RequestAbandoned();
    int timeoutMs = -1;
    if (const std::optional<Clock::time_point> due = wait.due()) {
        const Clock::duration left = *due - Clock::now();
        if (left <= Clock::duration::zero()) throw DeadlinePassed();
        timeoutMs =
            static_cast<int>(std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), INT_MAX));
    }

    pollfd fds[2] = {
        {xcb_get_file_descriptor(m_connection), POLLIN, 0},
        {m_worker.m_wakeFd, POLLIN, 0},
    };
    if (::poll(fds, 2, timeoutMs) < 0 && errno != EINTR)
        throw ConnectionBroken{QStringLiteral("Cannot read the clipboard: poll() failed: %1")
                                   .arg(QString::fromLocal8Bit(std::strerror(errno)))};
    if (fds[1].revents & POLLIN) {
        uint64_t count = 0;
        if (::read(m_worker.m_wakeFd, &count, sizeof count) < 0) {
            // EAGAIN: someone else drained it first; nothing to do either way
        }
    }
    if (m_worker.stopRequested()) throw StopRequested();
    if (wait.abandoned && wait.abandoned->load()) throw RequestAbandoned();
}

void SelectionSession::checkConnection() const {
    if (const int error = xcb_connection_has_error(m_connection))
        throw ConnectionBroken{
            QStringLiteral("Cannot read the clipboard: the connection to the X display broke (xcb error %1)")
                .arg(error)};
}

// ---------------------------------------------------------------------------------------

X11SelectionWorker::X11SelectionWorker(Deliver deliver) : m_deliver(std::move(deliver)) {
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0)
        throw Error(QStringLiteral("Cannot read the clipboard: eventfd() failed: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
}

X11SelectionWorker::~X11SelectionWorker() {
    stop();
    wait();
    ::close(m_wakeFd);
}

void X11SelectionWorker::start(const Launch &launch) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_running) return;
        m_running = true;
    }
    launch([this] {
        run();
        // The last touch of this object: wait() may destroy it as soon as the lock is free.
        const std::lock_guard lock(m_mutex);
        m_running = false;
        m_returned.notify_all();
    });
}

void X11SelectionWorker::wait() {
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [this] { return !m_running; });
}

bool X11SelectionWorker::submit(SelectionRequest request) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_ended || m_stop.load()) return false;
        m_queue.push_back(std::move(request));
    }
    wakeUp();
    return true;
}

void X11SelectionWorker::wakeUp() {
    const uint64_t one = 1;
    if (::write(m_wakeFd, &one, sizeof one) < 0) {
        // EAGAIN: the counter is already far from zero, so the worker wakes anyway
    }
}

void X11SelectionWorker::stop() {
    m_stop.store(true);
    wakeUp();
}

std::optional<SelectionRequest> X11SelectionWorker::takeRequest() {
    const std::lock_guard lock(m_mutex);
    if (m_queue.empty()) return std::nullopt;
    SelectionRequest request = std::move(m_queue.front());
    m_queue.pop_front();
    return request;
}

void X11SelectionWorker::endWithFailure(const QString &message, std::optional<SelectionRequest> current) {
    std::deque<SelectionRequest> unanswered;
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        unanswered.swap(m_queue);
    }
    if (current) unanswered.push_front(std::move(*current));
    for (const SelectionRequest &request : unanswered) {
        SelectionReply reply;
        reply.id = request.id;
        reply.outcome = SelectionReply::Outcome::Failed;
        reply.message = message;
        deliver(std::move(reply));
    }
}

void X11SelectionWorker::deliver(SelectionReply reply) {
    if (!m_stop.load()) m_deliver(std::move(reply));
}

void X11SelectionWorker::run() {
    SelectionSession session(*this);
    std::optional<SelectionRequest> current;
    try {
        if (const std::optional<QString> failure = session.open()) {
            endWithFailure(*failure, std::nullopt);
            return;
        }
        for (;;) {
            current = takeRequest();
            if (!current) {
                session.idle();
                continue;
            }
            SelectionReply reply = session.serve(*current);
            current.reset();
            deliver(std::move(reply));
        }
    } catch (const StopRequested &) {
        // The reader answers whatever is still pending.
    } catch (const ConnectionBroken &broken) {
        endWithFailure(broken.message, std::move(current));
    }
}

} // namespace quillet::x11
