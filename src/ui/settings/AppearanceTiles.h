#pragma once

#include "SettingsServices.h"
#include "SettingsTile.h"
#include "ui/common/DialogFrame.h"
#include "ui/common/TimeField.h"

#include <QColor>

class QColorDialog;
class QPushButton;
class QScrollArea;

namespace quillet {

class LanguageDropdown;

// The colour the settings hold: `themeColor`, or 0xFF7469B6 for a negative one.
QColor shownThemeColor(const AppConfig &config);

// "Theme": system, light or dark.
ChoiceTile *makeThemeModeTile(const SettingsServices &services);
// "Color Mode": the nine colour-scheme variants in their order.
ChoiceTile *makeColorModeTile(const SettingsServices &services);

// "Theme Color" with its "Change" button, which opens the colour picker at the shown colour
// and stores what it answers.
class ThemeColorTile : public SettingsTile {
    Q_OBJECT
public:
    explicit ThemeColorTile(const SettingsServices &services, QWidget *parent = nullptr);
    QPushButton *changeButton() const { return m_change; }

protected:
    void refresh(const AppConfig &config) override;

private:
    QCoro::Task<void> pickThemeColor();

    SettingsServices m_services;
    QPushButton *m_change;
};

// "Language" with the language drop-down.
class LanguageTile : public SettingsTile {
    Q_OBJECT
public:
    explicit LanguageTile(const SettingsServices &services, QWidget *parent = nullptr);
    LanguageDropdown *dropdown() const { return m_dropdown; }

protected:
    void refresh(const AppConfig &) override {}

private:
    LanguageDropdown *m_dropdown;
};

// The colour picker: the toolkit's colour dialog embedded without its own buttons, in a box
// as large as the colour dialog wants where the window has the room (scrolling only in a
// window too small for it), over "Cancel" and "Done". "Done" answers the last colour picked,
// none when the picker was never moved; "Cancel" answers none.
class ThemeColorPickerDialog : public DialogFrame {
    Q_OBJECT
public:
    // `room`: the size the dialog may take up in its window.
    ThemeColorPickerDialog(QColor initial, QSize room, QWidget *parent = nullptr);

    // The box for a picker that wants `picker` within a dialog that may take up `room`: the
    // picker's own size, with room for a scroll bar of `scrollBarExtent` beside it when it is
    // too tall, bounded by what the dialog's margins and buttons leave of the room.
    static QSize boxSize(QSize room, QSize picker, int scrollBarExtent);
    // True when a picker that wants `picker` side by side fits the room's width; otherwise its
    // halves are shown one above the other.
    static bool fitsSideBySide(QSize room, QSize picker);

    QColorDialog *picker() const { return m_picker; }
    QScrollArea *box() const { return m_box; }
    const std::optional<QColor> &lastPicked() const { return m_last; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *doneButton() const { return m_done; }

private:
    QColorDialog *m_picker;
    QScrollArea *m_box;
    QPushButton *m_cancel;
    QPushButton *m_done;
    std::optional<QColor> m_last;
};

// Opens the colour picker over the window of `context` and answers its colour.
QCoro::Task<std::optional<QColor>> showThemeColorPicker(QWidget *context, QColor initial);

// The time picker: hours and minutes over "Cancel" and "OK".
class TimePickerDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit TimePickerDialog(QTime initial, QWidget *parent = nullptr);
    TimeField *timeEdit() const { return m_edit; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *okButton() const { return m_ok; }

private:
    TimeField *m_edit;
    QPushButton *m_cancel;
    QPushButton *m_ok;
};

// Opens the time picker over the window of `context`; none when cancelled or dismissed.
QCoro::Task<std::optional<QTime>> showTimePicker(QWidget *context, QTime initial);

} // namespace quillet
