#include "LanguageDropdown.h"

#include "store/settings/AppConfigHolder.h"

#include <QAbstractItemView>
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
    : QComboBox(parent), m_config(std::move(config)) {
    setObjectName(QStringLiteral("LanguageDropdown"));
    for (const QString &code : languageChoices()) addItem(languageLabel(code), code);
    showStored();
    connect(this, &QComboBox::activated, this, [this](int index) { m_config->setLocale(itemData(index).toString()); });
    m_listener = m_config->listen([this](const AppConfigState &previous, const AppConfigState &current) {
        if (previous.config().locale != current.config().locale) showStored();
    });
}

void LanguageDropdown::showStored() {
    const QString stored = m_config->config().locale;
    const int index = findData(stored.isEmpty() ? QStringLiteral("en") : stored);
    setCurrentIndex(index);
}

void LanguageDropdown::showPopup() {
    // The list's height as the combo box works it out can come short of its rows once the
    // style sheet is applied: its scroll arrows then show and cover the last language. The
    // list is never shorter than its rows.
    QAbstractItemView *list = view();
    int rows = 0;
    for (int i = 0; i < count(); ++i) rows += list->sizeHintForRow(i);
    list->setMinimumHeight(rows + 2 * list->frameWidth());
    QComboBox::showPopup();
}

void LanguageDropdown::retranslate() {
    for (int i = 0; i < count(); ++i) setItemText(i, languageLabel(itemData(i).toString()));
}

void LanguageDropdown::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QComboBox::changeEvent(event);
}

} // namespace quillet
