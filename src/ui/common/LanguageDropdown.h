#pragma once

#include "model/state/Subscription.h"

#include "Dropdown.h"

#include <memory>

namespace quillet {

class AppConfigHolder;

// The languages the settings offer, in their order: "en", "es", "fr", "de".
QStringList languageChoices();
// The language's name in the current language ("English", "Spanish", "French", "German").
QString languageLabel(const QString &code);

// A drop-down of the four languages, labelled in the current language, showing the stored
// one ("en" when the stored text is empty); choosing one stores it.
class LanguageDropdown : public Dropdown {
    Q_OBJECT
public:
    explicit LanguageDropdown(std::shared_ptr<AppConfigHolder> config, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showStored();
    void retranslate();

    std::shared_ptr<AppConfigHolder> m_config;
    Subscription m_listener;
};

} // namespace quillet
