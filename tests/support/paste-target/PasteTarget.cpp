// quillet-test-paste-target: a window with one focused line edit, for typing and pasting into.
//
//   quillet-test-paste-target [TITLE]
//
// The window is titled TITLE ("Paste Target" when not given). Prints "ready <window id>" (the
// native window id in decimal) once the window is shown on the screen, and "text <text>" (UTF-8)
// each time the field's text changes. Ends when the window is closed or by a signal.

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

void printLine(const QByteArray &line) {
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Says "ready" at the first expose of the native window: it is mapped then, so it can be
// activated and typed into.
class ReadyReporter : public QObject {
public:
    explicit ReadyReporter(QWidget *window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject *, QEvent *event) override {
        if (!m_reported && event->type() == QEvent::Expose && m_window->windowHandle() &&
            m_window->windowHandle()->isExposed()) {
            m_reported = true;
            printLine("ready " + QByteArray::number(static_cast<qulonglong>(m_window->winId())));
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_reported = false;
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString title = arguments.size() > 1 ? arguments.at(1) : QStringLiteral("Paste Target");

    QWidget window;
    window.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    layout->addWidget(field);
    window.resize(360, 80);
    QObject::connect(field, &QLineEdit::textChanged, [](const QString &text) { printLine("text " + text.toUtf8()); });

    window.winId(); // the native window exists from here on, so the filter sees its first expose
    window.windowHandle()->installEventFilter(new ReadyReporter(&window));
    window.show();
    window.activateWindow();
    field->setFocus();
    return app.exec();
}
