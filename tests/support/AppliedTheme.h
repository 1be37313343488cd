#pragma once

// The theme of the application for the life of a test; the palette, style sheet and published
// colours from before come back after it.

#include "base/theme/ColorScheme.h"
#include "base/theme/ThemeStyle.h"

#include <QApplication>
#include <QPalette>
#include <QString>
#include <QVariant>

namespace quillet::testsupport {

class AppliedTheme {
public:
    AppliedTheme() : m_palette(QApplication::palette()), m_styleSheet(qApp->styleSheet()) {}
    ~AppliedTheme() {
        for (theme::ColorRole role : theme::allColorRoles())
            qApp->setProperty(theme::colorPropertyName(role).constData(), QVariant());
        qApp->setStyleSheet(m_styleSheet);
        QApplication::setPalette(m_palette);
    }
    AppliedTheme(const AppliedTheme &) = delete;
    AppliedTheme &operator=(const AppliedTheme &) = delete;

    void apply(const theme::ColorScheme &applied) {
        scheme = applied;
        theme::applyTheme(*qApp, scheme);
    }
    void apply(quint32 seed, theme::Brightness brightness, SchemeVariant variant = SchemeVariant::tonalSpot) {
        apply(theme::ColorScheme::fromSeed(seed, variant, brightness));
    }

    theme::ColorScheme scheme;

private:
    QPalette m_palette;
    QString m_styleSheet;
};

} // namespace quillet::testsupport
