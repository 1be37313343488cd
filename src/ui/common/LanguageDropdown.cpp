/*
 * Keeps a combo box and the configured locale in step, in both directions. The constructor fills
 * the rows with the code as item data and the translated name as text, selects the stored one and
 * then listens. A user's pick goes to setLocale(), and a changed locale comes back through the
 * listener to showStored(). A language change replaces the row texts alone.
 */
#include "LanguageDropdown.h"

#include "store/settings/AppConfigHolder.h"

#include <QCoreApplication>
#include <QEvent>

namespace quillet {

QStringList languageChoices() {
    return {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("de")};
}

QString languageLabel(const QString &code) {
    if (code == QLatin1String("es")) return QCoreApplication::translate("Language", "Spanish");
    if (code == QLatin1String("fr")) return QCoreApplication::translate("Language", "French");
    if (code == QLatin1String("de")) return QCoreApplication::translate("Language", "German");
    return QCoreApplication::translate("Language", "English");
}

LanguageDropdown::LanguageDropdown(std::shared_ptr<AppConfigHolder> config, QWidget *parent)
    : Dropdown(parent), m_config(std::move(config)) {
    setObjectName(QStringLiteral("LanguageDropdown"));
    for (const QString &code : languageChoices()) addItem(languageLabel(code), code);
    showStored();
    // activated reports the user's picks but not setCurrentIndex(), so the selection made by
    // showStored() is not written back as a new choice.
    connect(this, &QComboBox::activated, this, [this](int index) { m_config->setLocale(itemData(index).toString()); });
    m_listener = m_config->listen([this](const AppConfigState &previous, const AppConfigState &current) {
        if (previous.config().locale != current.config().locale) showStored();
    });
}

void LanguageDropdown::showStored() {
    const QString stored = m_config->config().locale;
    // A stored code that has no row gives -1, which leaves the box without a selection.
    const int index = findData(stored.isEmpty() ? QStringLiteral("en") : stored);
    setCurrentIndex(index);
}

void LanguageDropdown::retranslate() {
    // The code in the item data is independent of the language, so rows are renamed in place and
    // the selection survives.
    for (int i = 0; i < count(); ++i) setItemText(i, languageLabel(itemData(i).toString()));
}

void LanguageDropdown::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    Dropdown::changeEvent(event);
}

} // namespace quillet
