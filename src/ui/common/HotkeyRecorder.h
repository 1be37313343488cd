#pragma once

#include "model/Field.h"
#include "model/hotkey/Hotkey.h"

#include <QStringList>
#include <QWidget>

class QKeyEvent;

namespace quillet {

// A row of key caps ("Ctrl", "Shift", "A"), centred in the widget. Shows nothing for an
// empty list.
class KeyCapsView : public QWidget {
public:
    explicit KeyCapsView(QWidget *parent = nullptr);

    void setKeys(const QStringList &keys);
    void setHotkey(const Opt<Hotkey> &hotkey);
    const QStringList &keys() const { return m_keys; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kCapHeight = 30;
    static constexpr int kCapPadding = 10;
    static constexpr int kCapGap = 6;
    static constexpr qreal kCapRadius = 6;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int capWidth(const QString &key) const;

    QStringList m_keys;
};

// The area in which the user types a hotkey: 50 high, its key caps centred. While it has
// the focus it takes every key press (plain Tab and Shift+Tab still move the focus, plain
// Escape goes on to the dialog). A press of a key that is not a modifier, with the modifiers
// held, reports a combination of the physical key (by the X keycode on X11, else by Qt's
// key code), a new identifier and the scope "system". While modifiers are held alone they
// are shown; otherwise the area shows the hotkey given by setShownHotkey.
class HotkeyRecorder : public QWidget {
    Q_OBJECT

public:
    explicit HotkeyRecorder(QWidget *parent = nullptr);

    void setShownHotkey(const Opt<Hotkey> &hotkey);
    const Opt<Hotkey> &shownHotkey() const { return m_shown; }
    // The key caps on show now.
    QStringList shownKeyCaps() const;

    static constexpr int kHeight = 50;

signals:
    void hotkeyRecorded(const quillet::Hotkey &hotkey);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Plain Tab, Shift+Tab and plain Escape are left to the focus chain and the dialog.
    static bool isLeftAlone(const QKeyEvent &event);
    void showHeld(const QList<HotkeyModifier> &held);

    KeyCapsView *m_caps;
    Opt<Hotkey> m_shown;
    QList<HotkeyModifier> m_held;
};

} // namespace quillet
