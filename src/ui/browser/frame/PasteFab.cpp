#include "PasteFab.h"

#include "NavigationDestinations.h"

#include <QEvent>

namespace quillet {

PasteFab::PasteFab(std::function<void()> paste, QWidget *parent)
    : FloatingActionButton(Size::regular, IconId::paste, parent), m_paste(std::move(paste)) {
    setObjectName(QStringLiteral("paste-fab"));
    applyTexts();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_paste) m_paste();
    });
}

void PasteFab::applyTexts() {
    const QString name = tr("Paste");
    setAccessibleName(name);
    setToolTip(name + QStringLiteral(" • ") + ctrlShortcutHint(QStringLiteral("V")));
}

void PasteFab::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) applyTexts();
    FloatingActionButton::changeEvent(event);
}

} // namespace quillet
