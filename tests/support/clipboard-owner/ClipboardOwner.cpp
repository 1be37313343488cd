// quillet-test-clipboard-owner: takes the CLIPBOARD selection and serves files as targets.
//
//   quillet-test-clipboard-owner --target image/png=/path/file.png --target text/plain=/path/text.txt
//                                [--silent] [--serve-count N] [--delay-ms N]
//                                [--chunk-bytes N] [--chunk-delay-ms N]
//   quillet-test-clipboard-owner --burst N --gap-ms MS [--text-prefix P]
//
// Answers TARGETS (the given targets plus TARGETS and TIMESTAMP), TIMESTAMP and each given
// target with the file's bytes, typed with the target's atom. Values larger than the chunk
// size (default 256 KiB) go by the INCR protocol. Any other target is refused.
//
// Prints "ready" on stdout once it owns the selection. Exits with 0 when it loses the
// selection, on SIGTERM or SIGINT, or once it has served N conversions to given targets
// (TARGETS and TIMESTAMP do not count; an INCR transfer counts when its last chunk is out).
//
// --silent           owns the selection but never answers a request
// --delay-ms N       answers each request N ms after it came
// --chunk-bytes N    the INCR chunk size (at most what one request to the server may carry)
// --chunk-delay-ms N writes each INCR chunk N ms after the requestor asked for it
// --burst N          copies N texts "<P><i>" (i from 1, P default "copy-") by taking the
//                    selection with two windows in turn, one every --gap-ms ms, starting at
//                    once; a request to the window that no longer owns it is refused. Prints
//                    "done" after the last copy and serves it until SIGTERM.
// --wait-read        with --burst: each next copy is taken --gap-ms ms after the text of the
//                    one before was first read, instead of at fixed gaps, so a slow reader
//                    misses none
//
// Exit codes: 0 as above, 1 when the display cannot be used, 2 for bad arguments.

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<std::pair<std::string, std::string>> targets; // target name, file path
    bool silent = false;
    long serveCount = -1; // -1: no limit
    long delayMs = 0;
    size_t chunkBytes = 256 * 1024;
    long chunkDelayMs = 0;
    long burst = 0;
    long gapMs = 0;
    bool waitRead = false;
    std::string textPrefix = "copy-";
};

struct Target {
    xcb_atom_t atom = XCB_NONE;
    std::string name;
    std::vector<char> bytes;
};

// An INCR transfer: the requestor deletes the property, we write the next chunk.
struct Transfer {
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    const Target *target = nullptr;
    size_t offset = 0;
};

// Something to do later: a late answer or a late chunk.
struct Delayed {
    Clock::time_point due;
    std::function<void()> action;
};

[[noreturn]] void usage(const char *problem) {
    std::fprintf(stderr,
                 "quillet-test-clipboard-owner: %s\n"
                 "usage: quillet-test-clipboard-owner --target NAME=FILE [--target NAME=FILE ...]\n"
                 "       [--silent] [--serve-count N] [--delay-ms N] [--chunk-bytes N] [--chunk-delay-ms N]\n",
                 problem);
    std::exit(2);
}

long number(const char *text, const char *option) {
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 0) {
        std::string problem = std::string("not a number for ") + option + ": " + text;
        usage(problem.c_str());
    }
    return value;
}

Options parse(int argc, char **argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&]() -> const char * {
            if (i + 1 >= argc) {
                std::string problem = option + " needs a value";
                usage(problem.c_str());
            }
            return argv[++i];
        };
        if (option == "--target") {
            const std::string assignment = value();
            const size_t equals = assignment.find('=');
            if (equals == std::string::npos || equals == 0) usage("--target takes NAME=FILE");
            options.targets.emplace_back(assignment.substr(0, equals), assignment.substr(equals + 1));
        } else if (option == "--silent") {
            options.silent = true;
        } else if (option == "--wait-read") {
            options.waitRead = true;
        } else if (option == "--serve-count") {
            options.serveCount = number(value(), "--serve-count");
        } else if (option == "--delay-ms") {
            options.delayMs = number(value(), "--delay-ms");
        } else if (option == "--chunk-bytes") {
            options.chunkBytes = static_cast<size_t>(std::max(1L, number(value(), "--chunk-bytes")));
        } else if (option == "--chunk-delay-ms") {
            options.chunkDelayMs = number(value(), "--chunk-delay-ms");
        } else if (option == "--burst") {
            options.burst = number(value(), "--burst");
        } else if (option == "--gap-ms") {
            options.gapMs = number(value(), "--gap-ms");
        } else if (option == "--text-prefix") {
            options.textPrefix = value();
        } else {
            std::string problem = "unknown option " + option;
            usage(problem.c_str());
        }
    }
    return options;
}

class Owner {
public:
    Owner(xcb_connection_t *connection, Options options) : m_connection(connection), m_options(std::move(options)) {}

    // Loads the files and takes the selection; false (with a message) when that fails.
    bool start();
    // Serves requests until done; answers the exit code.
    int run(int signalFd);

private:
    xcb_atom_t intern(const std::string &name);
    xcb_timestamp_t serverTime();
    void handle(const xcb_generic_event_t &event);
    void answer(const xcb_selection_request_event_t &request);
    void answerBurst(const xcb_selection_request_event_t &request, xcb_atom_t property);
    void notify(const xcb_selection_request_event_t &request, xcb_atom_t property);
    void later(long delayMs, std::function<void()> action);
    void continueTransfer(xcb_window_t window, xcb_atom_t property);
    void served();
    xcb_window_t makeWindow();
    void takeNext(Clock::time_point due);
    void planNext(Clock::time_point next);

    xcb_connection_t *m_connection;
    Options m_options;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_selection = XCB_NONE;
    xcb_atom_t m_targetsAtom = XCB_NONE;
    xcb_atom_t m_timestampAtom = XCB_NONE;
    xcb_atom_t m_incrAtom = XCB_NONE;
    xcb_timestamp_t m_ownedSince = XCB_CURRENT_TIME;
    size_t m_chunkBytes = 0;
    std::vector<Target> m_targets;
    std::vector<Transfer> m_transfers;
    std::vector<Delayed> m_delayed; // by due time
    long m_served = 0;
    bool m_done = false;

    // --burst: the two windows, the one that took the selection last and its copy number.
    xcb_window_t m_burstWindows[2] = {XCB_NONE, XCB_NONE};
    xcb_window_t m_burstOwner = XCB_NONE;
    long m_copied = 0;
    bool m_nextPlanned = false; // --wait-read: the next copy is planned already
};

xcb_window_t Owner::makeWindow() {
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const xcb_window_t window = xcb_generate_id(m_connection);
    const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    return window;
}

// Copies the next text of the burst and plans the one after it at `due` + the gap, so the
// gaps stay exact however long one step took.
void Owner::takeNext(Clock::time_point due) {
    ++m_copied;
    m_burstOwner = m_burstWindows[m_copied % 2];
    xcb_set_selection_owner(m_connection, m_burstOwner, m_selection, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    if (m_copied >= m_options.burst) {
        std::printf("done\n");
        std::fflush(stdout);
        return;
    }
    m_nextPlanned = false;
    if (!m_options.waitRead) planNext(due + std::chrono::milliseconds(m_options.gapMs));
}

void Owner::planNext(Clock::time_point next) {
    m_nextPlanned = true;
    const auto position = std::upper_bound(m_delayed.begin(), m_delayed.end(), next,
                                           [](Clock::time_point time, const Delayed &item) { return time < item.due; });
    m_delayed.insert(position, Delayed{next, [this, next] { takeNext(next); }});
}

xcb_atom_t Owner::intern(const std::string &name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(name.size()), name.c_str());
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

xcb_timestamp_t Owner::serverTime() {
    const xcb_atom_t property = intern("_QUILLET_TEST_OWNER_TIME");
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, property, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(m_connection);
    while (xcb_generic_event_t *event = xcb_wait_for_event(m_connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (notify->window == m_window && notify->atom == property) return notify->time;
        }
    }
    return XCB_CURRENT_TIME;
}

bool Owner::start() {
    for (const auto &[name, path] : m_options.targets) {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "quillet-test-clipboard-owner: cannot read %s\n", path.c_str());
            return false;
        }
        Target target;
        target.name = name;
        target.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        target.atom = intern(name);
        m_targets.push_back(std::move(target));
    }
    m_selection = intern("CLIPBOARD");
    m_targetsAtom = intern("TARGETS");
    m_timestampAtom = intern("TIMESTAMP");
    m_incrAtom = intern("INCR");

    // One ChangeProperty request must fit the server's request limit (in 4-byte units).
    const size_t maximumRequest = static_cast<size_t>(xcb_get_maximum_request_length(m_connection)) * 4;
    m_chunkBytes = std::min(m_options.chunkBytes, maximumRequest - 64);

    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);

    if (m_options.burst > 0) {
        for (const char *name : {"UTF8_STRING", "text/plain;charset=utf-8"}) {
            Target target;
            target.name = name;
            target.atom = intern(name);
            m_targets.push_back(std::move(target));
        }
        m_burstWindows[0] = makeWindow();
        m_burstWindows[1] = makeWindow();
        takeNext(Clock::now());
        return true;
    }

    m_ownedSince = serverTime();
    xcb_set_selection_owner(m_connection, m_window, m_selection, m_ownedSince);
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(m_connection, m_selection);
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(m_connection, cookie, nullptr);
    const bool owned = reply && reply->owner == m_window;
    std::free(reply);
    if (!owned) {
        std::fprintf(stderr, "quillet-test-clipboard-owner: could not take the CLIPBOARD selection\n");
        return false;
    }
    return true;
}

int Owner::run(int signalFd) {
    std::printf("ready\n");
    std::fflush(stdout);

    while (!m_done) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            handle(*event);
            std::free(event);
        }
        const Clock::time_point now = Clock::now();
        while (!m_delayed.empty() && m_delayed.front().due <= now) {
            const std::function<void()> action = std::move(m_delayed.front().action);
            m_delayed.erase(m_delayed.begin());
            action();
        }
        xcb_flush(m_connection);
        if (m_done) break;
        if (xcb_connection_has_error(m_connection)) {
            std::fprintf(stderr, "quillet-test-clipboard-owner: the connection to the display broke\n");
            return 1;
        }

        int timeoutMs = -1;
        if (!m_delayed.empty()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_delayed.front().due - Clock::now());
            timeoutMs = static_cast<int>(std::max<long long>(0, left.count()));
        }
        pollfd fds[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {signalFd, POLLIN, 0}};
        if (::poll(fds, 2, timeoutMs) > 0 && (fds[1].revents & POLLIN)) return 0; // SIGTERM or SIGINT
    }
    return 0;
}

void Owner::handle(const xcb_generic_event_t &event) {
    switch (event.response_type & 0x7f) {
    case XCB_SELECTION_REQUEST: {
        const auto &request = reinterpret_cast<const xcb_selection_request_event_t &>(event);
        if (m_options.silent) return;
        later(m_options.delayMs, [this, request] { answer(request); });
        return;
    }
    case XCB_SELECTION_CLEAR: {
        const auto &clear = reinterpret_cast<const xcb_selection_clear_event_t &>(event);
        if (m_options.burst > 0) {
            // Our own windows take it from each other; someone else taking it ends the burst.
            if (clear.selection == m_selection && clear.owner == m_burstOwner) m_done = true;
            return;
        }
        if (clear.owner == m_window && clear.selection == m_selection) m_done = true;
        return;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto &notify = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        if (notify.state == XCB_PROPERTY_DELETE) {
            const xcb_window_t window = notify.window;
            const xcb_atom_t property = notify.atom;
            later(m_options.chunkDelayMs, [this, window, property] { continueTransfer(window, property); });
        }
        return;
    }
    case 0: {
        // An error, most likely a requestor window that is gone: drop its transfers.
        const auto &error = reinterpret_cast<const xcb_generic_error_t &>(event);
        std::erase_if(m_transfers, [&](const Transfer &transfer) { return transfer.requestor == error.resource_id; });
        return;
    }
    default:
        return;
    }
}

void Owner::answer(const xcb_selection_request_event_t &request) {
    // Obsolete requestors name no property: the target's name is used then.
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;

    if (m_options.burst > 0) {
        answerBurst(request, property);
        return;
    }
    if (request.selection != m_selection || (request.time != XCB_CURRENT_TIME && request.time < m_ownedSince)) {
        notify(request, XCB_NONE);
        return;
    }
    if (request.target == m_targetsAtom) {
        std::vector<xcb_atom_t> atoms = {m_targetsAtom, m_timestampAtom};
        for (const Target &target : m_targets) atoms.push_back(target.atom);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(atoms.size()), atoms.data());
        notify(request, property);
        return;
    }
    if (request.target == m_timestampAtom) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER, 32, 1,
                            &m_ownedSince);
        notify(request, property);
        return;
    }
    const auto found = std::find_if(m_targets.begin(), m_targets.end(),
                                    [&](const Target &target) { return target.atom == request.target; });
    if (found == m_targets.end()) {
        notify(request, XCB_NONE);
        return;
    }
    if (found->bytes.size() > m_chunkBytes) {
        // Watch the requestor's window for the deletions that ask for each next chunk.
        const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &eventMask);
        const uint32_t size = static_cast<uint32_t>(found->bytes.size());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, m_incrAtom, 32, 1, &size);
        m_transfers.push_back({request.requestor, property, &*found, 0});
        notify(request, property);
        return;
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, found->atom, 8,
                        static_cast<uint32_t>(found->bytes.size()), found->bytes.data());
    notify(request, property);
    served();
}

void Owner::answerBurst(const xcb_selection_request_event_t &request, xcb_atom_t property) {
    if (request.selection != m_selection || request.owner != m_burstOwner) {
        notify(request, XCB_NONE); // asked of a copy that is no longer on the clipboard
        return;
    }
    if (request.target == m_targetsAtom) {
        std::vector<xcb_atom_t> atoms = {m_targetsAtom};
        for (const Target &target : m_targets) atoms.push_back(target.atom);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(atoms.size()), atoms.data());
        notify(request, property);
        return;
    }
    const auto found = std::find_if(m_targets.begin(), m_targets.end(),
                                    [&](const Target &target) { return target.atom == request.target; });
    if (found == m_targets.end()) {
        notify(request, XCB_NONE);
        return;
    }
    const std::string text = m_options.textPrefix + std::to_string(m_copied);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, found->atom, 8,
                        static_cast<uint32_t>(text.size()), text.data());
    notify(request, property);
    if (m_options.waitRead && !m_nextPlanned && m_copied < m_options.burst)
        planNext(Clock::now() + std::chrono::milliseconds(m_options.gapMs));
}

void Owner::notify(const xcb_selection_request_event_t &request, xcb_atom_t property) {
    // SendEvent always takes 32 bytes, more than the event structure has.
    char buffer[32] = {};
    auto *event = reinterpret_cast<xcb_selection_notify_event_t *>(buffer);
    event->response_type = XCB_SELECTION_NOTIFY;
    event->time = request.time;
    event->requestor = request.requestor;
    event->selection = request.selection;
    event->target = request.target;
    event->property = property;
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
    xcb_flush(m_connection);
}

void Owner::later(long delayMs, std::function<void()> action) {
    if (delayMs <= 0) {
        action();
        return;
    }
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delayMs);
    const auto position = std::upper_bound(m_delayed.begin(), m_delayed.end(), due,
                                           [](Clock::time_point time, const Delayed &item) { return time < item.due; });
    m_delayed.insert(position, Delayed{due, std::move(action)});
}

void Owner::continueTransfer(xcb_window_t window, xcb_atom_t property) {
    const auto found = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer &transfer) {
        return transfer.requestor == window && transfer.property == property;
    });
    if (found == m_transfers.end()) return;
    const std::vector<char> &bytes = found->target->bytes;
    const size_t length = std::min(m_chunkBytes, bytes.size() - found->offset);
    // The last write is empty: that tells the requestor the value is complete.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, found->target->atom, 8,
                        static_cast<uint32_t>(length), bytes.data() + found->offset);
    xcb_flush(m_connection);
    if (length > 0) {
        found->offset += length;
        return;
    }
    m_transfers.erase(found);
    const bool stillWatched = std::any_of(m_transfers.begin(), m_transfers.end(),
                                          [&](const Transfer &transfer) { return transfer.requestor == window; });
    if (!stillWatched) {
        const uint32_t noEvents = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &noEvents);
    }
    served();
}

void Owner::served() {
    ++m_served;
    if (m_options.serveCount >= 0 && m_served >= m_options.serveCount) m_done = true;
}

} // namespace

int main(int argc, char **argv) {
    Options options = parse(argc, argv);
    if (options.targets.empty() && !options.silent && options.burst == 0) usage("give at least one --target");
    if (options.burst > 0 && options.gapMs == 0) usage("--burst needs --gap-ms");

    // Signals arrive through a descriptor, so the loop ends cleanly between two events.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::perror("quillet-test-clipboard-owner: signalfd");
        return 1;
    }

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "quillet-test-clipboard-owner: cannot open the X display\n");
        xcb_disconnect(connection);
        return 1;
    }
    int status = 1;
    {
        Owner owner(connection, std::move(options));
        if (owner.start()) status = owner.run(signalFd);
    }
    // A round trip before leaving: the server has then carried out every request, the last
    // answer included. Closing a socket with unread events in it resets the connection, and
    // the server may drop the requests it had not read yet.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    ::close(signalFd);
    return status;
}
