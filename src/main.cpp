#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet Clipboard"));
    QApplication::setOrganizationName(QStringLiteral("Quillet"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quillet Clipboard"));
    window.resize(1280, 720);
    auto *layout = new QVBoxLayout(&window);
    auto *empty = new QLabel(QObject::tr("Your clipboard history is empty. Copy something to see it here."));
    empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty);
    window.show();
    return app.exec();
}
